/*
 * Month and year dialog that computes the month's figures, prints them and, once the report has
 * been shown, logs and commits an event naming the month and year chosen.
 */
#include "fmrelmensal.h"
#include "ui_fmmesano.h"

#include "dados.h"
#include "database.h"
#include "fmrelmensalq.h"
#include "gerencial.h"

#include <QApplication>

TfmRelMensal::TfmRelMensal(const QSqlDatabase &db, QWidget *parent)
    : TfmMesAno(db, QStringLiteral("Relatório mensal"), parent)
{
}

void TfmRelMensal::executa(int mes, int ano)
{
    const std::optional<int> hora = Gerencial::horaEncerraDia(m_db);
    // Without a closing hour, nothing is computed or shown.
    if (!hora)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Mensal valores;
    try {
        valores = Mensal::calcula(m_db, mes, ano, *hora);
    } catch (...) {
        // The wait cursor is restored before the error goes on to the caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    bool mostrado = false;
    {
        // The inner scope destroys the form before the event is written.
        TfmRelMensalq form(valores, Reports::HeaderData::fromDatabase(m_db));
        mostrado = Reports::run(form.QuickRep1, this);
    }
    // A run cancelled before its last page leaves no event.
    if (mostrado && dmDados) {
        dmDados->GravaAnormal(QStringLiteral("Relatório mensal ") + ui->ComboBox1->currentText() + QLatin1Char('/')
                                  + ui->edAno->text(),
                              dmDados->NomeOperador, QStringLiteral("O"), QStringLiteral("009"));
        // The logged event is committed here, only after a report that was actually shown.
        Db::commit(m_db);
    }
}
