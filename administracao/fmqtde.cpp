/*
 * Asks for a whole-number quantity, starting from 1. aceita refuses text that doesn't parse and
 * shows an error, and quantidade gives 0 for such text.
 */
#include "fmqtde.h"
#include "ui_fpergunta.h"

#include "dialogs.h"
#include "formats.h"

namespace administracao {

TfmQtde::TfmQtde(QWidget *parent) : TfPergunta(QStringLiteral("Quantidade"), QStringLiteral("Informe a quantidade:"), parent)
{
    ui->Edit1->setObjectName(QStringLiteral("edQtde"));
    ui->Edit1->setText(QStringLiteral("1"));
}

int TfmQtde::quantidade() const { return Formats::paraInteiro(texto()).value_or(0); }

bool TfmQtde::aceita()
{
    if (Formats::paraInteiro(texto()))
        return true;
    Dialogs::error(QStringLiteral("Valor inválido!"));
    return false;
}

} // namespace administracao
