#include "lancadores.h"

#include "fmdata.h"
#include "fmfatur.h"
#include "fmreldiarioq.h"
#include "fmrelmensal.h"
#include "fmrelsemanaq.h"
#include "gerencial.h"

#include <QLabel>

using namespace Reports;

namespace Lancadores {

namespace {
// A report per date of the one-date prompt, until it is cancelled.
void porData(const QSqlDatabase &db, QWidget *parent, const QString &nome,
             const std::function<void(const QDate &, QWidget *)> &relatorio)
{
    TfmData dialog(parent);
    dialog.findChild<QLabel *>(QStringLiteral("Label2"))->setText(nome);
    promptLoop(dialog, [&] { Gerencial::protege(db, [&] { relatorio(dialog.date(), &dialog); }); });
}
} // namespace

void Dirio1Click(const QSqlDatabase &db, QWidget *parent)
{
    porData(db, parent, QStringLiteral("Relatório Diário"), [&db](const QDate &dia, QWidget *w) {
        if (const std::optional<int> hora = Gerencial::horaEncerraDia(db))
            TfmRelDiarioQ::executa(db, HeaderData::fromDatabase(db), dia, *hora, w);
    });
}

void Semanal1Click(const QSqlDatabase &db, QWidget *parent)
{
    porData(db, parent, QStringLiteral("Relatório Semanal"), [&db](const QDate &dia, QWidget *w) {
        TfmRelSemanaq::executa(db, HeaderData::fromDatabase(db), dia, w);
    });
}

void Mensal1Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmRelMensal dialog(db, parent);
    dialog.exec();
}

void Faturamento1Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmFatur dialog(db, parent);
    dialog.exec();
}

} // namespace Lancadores
