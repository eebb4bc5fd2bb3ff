/*
 * Holds the groundwork shared by the management report dialogs. It guards a handler so that a
 * failure rolls back and the dialog stays open, sets up and presets the period prompts, reads
 * their texts back as dates, labels the period on the report, and refuses a run that has no rows.
 * On the SQL side it builds centavo-exact money sums and reads the day-closing hour from parametr.
 * It also calls spSomasemana, whose rows become Dia values that SomasemanaSource re-reads on every
 * open and serves to report bands by field name.
 */
#include "gerencial.h"
#include "apptitle.h"
#include "database.h"
#include "clock.h"
#include "dados.h"
#include "dialogs.h"
#include "titleband.h"
#include "fmperiodo.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QStyle>

namespace Gerencial {

// db is rolled back here only when the action did not succeed and db is not the connection dmDados
// holds, with connections compared by name.
void protege(const QSqlDatabase &db, const std::function<void()> &acao)
{
    // The handlers' guard; a form handed a connection of its own rolls that one
    // back as well.
    if (!executaUnidade(acao) && !(dmDados && dmDados->ConexaoBD().connectionName() == db.connectionName()))
        Db::rollbackQuietly(db);
}

void preparaDialogo(QDialog &dialogo, QWidget *painel, QLabel *titulo, QPushButton *ok, QPushButton *cancelar)
{
    dialogo.setWindowTitle(AppTitle::get());
    TitleBand::apply(painel, titulo);
    ok->setIcon(dialogo.style()->standardIcon(QStyle::SP_DialogOkButton));
    cancelar->setIcon(dialogo.style()->standardIcon(QStyle::SP_DialogCancelButton));
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
}

void periodoAteAgora(QLineEdit *inicio, QLineEdit *fim, int dias)
{
    // Both ends come from one reading of the station clock, so with dias = 1 the period runs from
    // this minute yesterday to this minute today.
    const QDateTime agora = Clock::get().now();
    inicio->setText(Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), agora.addDays(-dias)));
    fim->setText(Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), agora));
}

bool temDados(Reports::BandSource &fonte)
{
    // On success the source is left on its first row; a report run reopens its source before
    // printing.
    fonte.open();
    if (fonte.next())
        return true;
    Dialogs::get().show({Dialogs::Warning, QStringLiteral("AVISO"), QStringLiteral("Sem Dados a Exibir"), Dialogs::Ok});
    return false;
}

void rotuloPeriodo(Reports::ReportForm &f, const QString &texto)
{
    // Printed with the right-aligned text, "Período:" stands just before it
    // however long it is, and clear of a long title.
    f.qrPeriodo.onPrint = [](QString &t) { t.prepend(QStringLiteral("Período: ")); };
    f.qrPeriodo.text = texto;
}

std::optional<std::pair<QDateTime, QDateTime>> lePeriodo(const QString &inicio, const QString &fim)
{
    const QDateTime i = TfmPeriodo::readDateTime(inicio), f = TfmPeriodo::readDateTime(fim);
    if (!i.isValid() || !f.isValid()) {
        // The message names the first text that failed, inicio when both did, with ":00" added as
        // the seconds the texts do not carry.
        Dialogs::error(QStringLiteral("'%1:00' não é uma data e hora válida").arg(i.isValid() ? fim : inicio));
        return std::nullopt;
    }
    return std::make_pair(i, f);
}

QString somaDinheiro(const QString &column, const QString &alias)
{
    // For column valor and alias total this yields coalesce(sum(cast(cast(valor as double) as
    // decimal(14,2))), 0) as total; a sum over no rows gives 0 instead of NULL.
    return QStringLiteral("coalesce(sum(cast(cast(%1 as double) as decimal(14,2))), 0) as %2").arg(column, alias);
}

std::optional<int> horaEncerraDia(const QSqlDatabase &db)
{
    const QString hora =
        Db::scalar(db, QStringLiteral("select horaencerradia from parametr order by idparametro limit 1")).toString();
    const std::optional<int> h = Formats::paraInteiro(hora);
    if (!h)
        Dialogs::error(QStringLiteral("'%1' não é um valor inteiro válido").arg(hora));
    return h;
}

QList<Dia> somaSemana(const QSqlDatabase &db, const QDateTime &dini, const QDateTime &dfim)
{
    Db::exec(db, QStringLiteral("set @dini = :dini, @dfim = :dfim"), {{"dini", dini}, {"dfim", dfim}});
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("call spSomasemana(@dini, @dfim)")))
        throw DbError::from(q.lastError());
    QList<Dia> out;
    while (q.next()) {
        Dia d;
        d.dia = q.value(0).toDate();
        d.diaDaSemana = q.value(1).toString();
        d.qtdUsuario = q.value(2).toInt();
        d.totalAcumulado = q.value(3).toInt();
        d.valorHospe = dinheiro(q.value(4));
        d.totalSoConsumo = dinheiro(q.value(5));
        d.totalDia = dinheiro(q.value(6));
        d.totalAcumulado1 = dinheiro(q.value(7));
        out << d;
    }
    // The call's status result must be read before the next statement.
    while (q.nextResult()) {
    }
    return out;
}

void SomasemanaSource::open()
{
    // Each open runs the procedure again with the current dini and dfim, and the position restarts
    // before the first row.
    dias = somaSemana(m_db, dini, dfim);
    m_pos = -1;
}

QVariant SomasemanaSource::value(const QString &field) const
{
    if (m_pos < 0 || m_pos >= dias.size())
        return {};
    const Dia &d = dias.at(m_pos);
    if (field == QLatin1String("dia"))
        return d.dia;
    if (field == QLatin1String("dia_da_semana"))
        return d.diaDaSemana;
    if (field == QLatin1String("qtd_usuario"))
        return d.qtdUsuario;
    if (field == QLatin1String("total_acumulado"))
        return d.totalAcumulado;
    if (field == QLatin1String("valor_hospe"))
        return d.valorHospe.reais();
    if (field == QLatin1String("total_so_consumo"))
        return d.totalSoConsumo.reais();
    if (field == QLatin1String("total_dia"))
        return d.totalDia.reais();
    if (field == QLatin1String("total_acumulado_1"))
        return d.totalAcumulado1.reais();
    return {};
}

} // namespace Gerencial
