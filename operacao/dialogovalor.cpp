/*
 * Shared helpers of the amount dialogs: fixing a dialog's frame, size and place, and checking a
 * typed amount.
 */
#include "dialogovalor.h"

#include "caixa.h"
#include "dialogs.h"

#include <QGuiApplication>
#include <QScreen>

namespace operacao {

void fixaDialogo(QDialog *d)
{
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Fixed at the size it has now, so it must be called once the dialog has its final size.
    d->setFixedSize(d->size());
    if (QScreen *s = QGuiApplication::primaryScreen())
        d->move(s->availableGeometry().center() - d->rect().center());
}

bool DialogoValor::aceitaValor(const QString &texto)
{
    const auto v = Caixa::valor(texto);
    if (!v) {
        const auto n = Formats::paraNumero(texto);
        // Only a positive number that Dinheiro::limitado rejects gets the limit message; text that
        // is no number, zero or a negative amount gets the invalid one.
        const bool acima = n && *n > 0 && !Dinheiro::limitado(*n);
        Dialogs::error(acima ? Formats::valorAcimaDoLimite() : QStringLiteral("Valor digitado inválido!"));
        return false;
    }
    m_valor = *v;
    return true;
}

} // namespace operacao
