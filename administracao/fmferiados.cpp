/*
 * Edits the holidays, one day and description each, with a calendar whose weeks begin on Sunday.
 * Its generate button asks for a year, inserts that year's fixed national holidays and commits
 * them in one unit, and then reopens the list inside that year. A day that already has a holiday
 * keeps its row and name.
 */
#include "fmferiados.h"
#include "fano.h"
#include "ui_fmferiados.h"
#include "ui_fpai.h"

#include "clock.h"
#include "dados.h"
#include "database.h"
#include "datasets.h"
#include "datasource.h"
#include "dialogs.h"
#include "formats.h"
#include "record.h"

#include <QCalendarWidget>

namespace administracao {

TfmFeriados::TfmFeriados(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmFeriados>())
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Feriados"));
    form->DBDateEdit1->calendarWidget()->setFirstDayOfWeek(Qt::Sunday);
    tbFeriado = Datasets::create(Datasets::tbFeriado(), this);
    setDataset(tbFeriado);
    DtsPadrao->bind(form->DBDateEdit1, "dia");
    DtsPadrao->bind(form->DBEdit1, "descricao");
    setPesquisa(Pesquisas::feriados, 0);
    connect(form->btGerar, &QPushButton::clicked, this, &TfmFeriados::btGerarClick);
}

TfmFeriados::~TfmFeriados() = default;

void TfmFeriados::GravaFeriado(const QSqlDatabase &db, const QString &descricao, const QDate &dia)
{
    // ON DUPLICATE KEY UPDATE dia = dia turns a repeated day into an update that changes nothing,
    // so generating the same year twice adds no rows and never overwrites a name already given.
    Db::exec(db, "INSERT INTO feriados (dia, descricao) VALUES (:d, :n) ON DUPLICATE KEY UPDATE dia = dia",
             {{"d", dia}, {"n", descricao}});
}

void TfmFeriados::geraNacionais(const QSqlDatabase &db, int ano)
{
    static const struct {
        int dia, mes;
        const char *nome;
    } nacionais[] = {
        {1, 1, "Dia Mundial da Paz"}, {21, 4, "Tiradentes"}, {1, 5, "Dia do Trabalho"}, {7, 9, "Independência"},
        {12, 10, "C. N. S. Aparecida"}, {2, 11, "Finados"}, {15, 11, "Proc. República"}, {25, 12, "Natal"},
    };
    // Each entry gives the day before the month, and the year is the one asked for.
    for (const auto &f : nacionais)
        GravaFeriado(db, QString::fromUtf8(f.nome), QDate(ano, f.mes, f.dia));
}

void TfmFeriados::btGerarClick()
{
    int ano = 0;
    {
        // The prompt lives in its own block, so the dialog is gone before the database work
        // starts.
        TfAno prompt(this);
        if (prompt.exec() != QDialog::Accepted)
            return;
        ano = prompt.ano();
    }
    const QSqlDatabase db = dmDados->ConexaoBD();
    // All eight inserts and the commit form one unit; when it fails, executaUnidade returns false
    // and the list is not reopened.
    if (!executaUnidade(
            [&] {
                geraNacionais(db, ano);
                dmDados->Commit();
            },
            QStringLiteral("Não foi possível executar a operação. Mensagem do sistema:\n")))
        return;
    // Opened on Christmas of the chosen year, the last generated holiday, so the list lands on the
    // new rows.
    executaLeitura([&] { tbFeriado->open(QDate(ano, 12, 25)); });
}

} // namespace administracao
