/*
 * Prompt for the name of a new expense subgroup. It starts empty, takes at most 50 characters and
 * refuses a text that is blank after trimming.
 */
#include "fdescricao.h"
#include "ui_fpergunta.h"

#include "dialogs.h"

namespace administracao {

TfDescricao::TfDescricao(QWidget *parent)
    : TfPergunta(QStringLiteral("Subgrupos de Despesas"), QStringLiteral("Descrição"), parent)
{
    ui->Edit1->clear();
    ui->Edit1->setMaxLength(50);
}

bool TfDescricao::aceita()
{
    if (!texto().trimmed().isEmpty())
        return true;
    Dialogs::warning(QStringLiteral("Informe a descrição!"));
    return false;
}

} // namespace administracao
