/*
 * Deletes movement records dated between two moments from the tables picked by nine check boxes.
 * The proposed period is 360 to 300 days before the main window's date. After confirmation both
 * edits are parsed, the checked indices are gathered, and ExclusaoMovimentos::exclui runs with a
 * commit inside one unit, under a wait cursor.
 */
#include "fmdelmov.h"
#include "apptitle.h"
#include "ui_fmdelmov.h"

#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "formats.h"
#include "titleband.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStringList>

namespace administracao {

TfmDelMov::TfmDelMov(const QDateTime &dataAtual, QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmDelMov>())
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    TitleBand::apply(ui->Panel1, ui->Label1);
    // The pattern is given in Formats::formataData's own notation, with "nn" as minutes.
    const QString padrao = QStringLiteral("dd/mm/yyyy hh:nn");
    // This proposes a 60-day span ending 300 days before dataAtual.
    ui->edIni->setText(Formats::formataData(padrao, dataAtual.addDays(-360)));
    ui->edfim->setText(Formats::formataData(padrao, dataAtual.addDays(-300)));
    connect(ui->actOK, &QPushButton::clicked, this, &TfmDelMov::actOKExecute);
    connect(ui->actCancelar, &QPushButton::clicked, this, &TfmDelMov::actCancelarExecute);
}

TfmDelMov::~TfmDelMov() = default;

QList<QCheckBox *> TfmDelMov::caixas() const
{
    return {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5,
            ui->CheckBox6, ui->CheckBox7, ui->CheckBox8, ui->CheckBox9};
}

void TfmDelMov::actOKExecute()
{
    if (!Dialogs::yesNo(QStringLiteral("Excluir Movimentos ?")))
        return;
    const QDateTime inicio = Formats::paraDataHora(ui->edIni->text());
    const QDateTime fim = Formats::paraDataHora(ui->edfim->text());
    // Both dates are checked before anything is deleted. The first invalid one is reported with
    // its text, and the method stops.
    for (const auto &[data, edit] : {std::pair{inicio, ui->edIni}, std::pair{fim, ui->edfim}})
        if (!data.isValid()) {
            Dialogs::error(QStringLiteral("'%1' não é uma data e hora válida").arg(edit->text()));
            return;
        }
    QList<int> marcadas;
    // The checked positions are passed as indices into caixas(). With none checked, an empty list
    // is passed.
    for (int i = 0; i < caixas().size(); ++i)
        if (caixas()[i]->isChecked())
            marcadas << i;
    const QSqlDatabase db = dmDados->ConexaoBD();
    // All or nothing: a failure keeps every table as it was.
    const bool ok = executaUnidade([&] {
        // Set inside the unit, so the guard below undoes it however the lambda ends.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The error box comes with the normal cursor.
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        ExclusaoMovimentos::exclui(db, marcadas, inicio, fim);
        Db::commit(db);
    });
    // The final message appears only when the unit succeeded.
    if (ok)
        Dialogs::plain(QStringLiteral("Fim de Processamento"));
}

// Closes without a result; nothing has been written by this window unless OK ran.
void TfmDelMov::actCancelarExecute() { close(); }

} // namespace administracao
