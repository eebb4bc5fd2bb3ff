/*
 * Fills and drives the receipt preview. mostra appends the receipt pieces in order at the caret,
 * adding a carriage return after each piece marked quebra, and AdicionaTexto turns every carriage
 * return into a line break. Button1 closes the preview; Button2 runs imprime when one was set.
 */
#include "frichrecibo.h"
#include "ui_frichrecibo.h"

#include <QTextCharFormat>
#include <QTextCursor>

namespace operacao {

TfRichRecibo::TfRichRecibo(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfRichRecibo>())
{
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TfRichRecibo::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfRichRecibo::Button2Click);
}

TfRichRecibo::~TfRichRecibo() = default;

void TfRichRecibo::AdicionaTexto(const QString &texto, const QString &fonte, int tamanho, bool negrito)
{
    QTextCharFormat formato;
    formato.setFontFamilies({fonte});
    formato.setFontPointSize(tamanho);
    formato.setFontWeight(negrito ? QFont::Bold : QFont::Normal);
    formato.setForeground(Qt::black);
    QTextCursor cursor = ui->RichEdit1->textCursor();
    cursor.insertText(QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')), formato);
    // The moved cursor is set back, so the next piece is appended after this one.
    ui->RichEdit1->setTextCursor(cursor);
}

void TfRichRecibo::mostra(const QList<PecaRecibo> &pecas)
{
    for (const PecaRecibo &p : pecas)
        AdicionaTexto(p.quebra ? p.texto + QLatin1Char('\r') : p.texto, p.fonte, p.tamanho, p.negrito);
}

void TfRichRecibo::Button1Click() { close(); }

void TfRichRecibo::Button2Click()
{
    if (imprime)
        imprime();
}

} // namespace operacao
