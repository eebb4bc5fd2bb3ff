#pragma once
#include <QFontMetrics>
#include <QLabel>

// The part of a one-line label's text that its width cuts, as the label draws
// it: empty when the text reads whole.
inline QString textoCortado(const QLabel *label)
{
    const QString texto = label->text();
    const int largura = label->contentsRect().width() - 2 * label->margin() - 2 * qMax(0, label->indent());
    const QFontMetrics m(label->font());
    return m.horizontalAdvance(texto) <= largura ? QString() : texto;
}
