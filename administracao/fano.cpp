/*
 * Year prompt built on TfPergunta. It offers four digits preset to the current year and refuses
 * any text that is not four digits forming a year of at least 1.
 */
#include "fano.h"
#include "ui_fpergunta.h"

#include "clock.h"
#include "dialogs.h"
#include "formats.h"

namespace administracao {

TfAno::TfAno(QWidget *parent) : TfPergunta(QStringLiteral("Informe o ano"), QStringLiteral("Ano a gerar"), parent)
{
    // The mask allows exactly four digit positions and shows an empty one as '_'.
    ui->Edit1->setInputMask(QStringLiteral("0000;_"));
    ui->Edit1->setToolTip(QStringLiteral("Informe o ano para gerar os feriados nacionais automaticamente"));
    ui->Edit1->setText(QString::number(Clock::get().now().date().year()));
}

// A text that does not parse as an integer gives 0, which aceita then refuses.
int TfAno::ano() const { return Formats::paraInteiro(texto()).value_or(0); }

bool TfAno::aceita()
{
    // Year 0 has no calendar dates.
    if (texto().trimmed().size() == 4 && ano() >= 1)
        return true;
    Dialogs::error(QStringLiteral("Informe uma data válida!"));
    return false;
}

} // namespace administracao
