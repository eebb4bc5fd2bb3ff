#pragma once
#include "formats.h"
#include "report.h"
#include "reportform.h"

#include <QDate>
#include <QSqlDatabase>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// What the management reports share: the business day, money sums and the
// rows of spSomasemana.
namespace Gerencial {

// Runs a dialog's action under the handlers' guard: a failure rolls back what
// the action wrote and shows its box, and the dialog stays usable.
void protege(const QSqlDatabase &db, const std::function<void()> &acao);

// A select item summing a FLOAT money column to the centavo: each value is
// rounded to centavos before it is added, so a sum of many stays never drifts.
QString somaDinheiro(const QString &column, const QString &alias);

// parametr.horaencerradia as an hour; nullopt (after the conversion error box)
// when it is not a whole number.
std::optional<int> horaEncerraDia(const QSqlDatabase &db);

// The look every prompt of the reports shares: the program's title, the title
// band, the button icons, and "&Cancelar" closing it.
void preparaDialogo(QDialog &dialogo, QWidget *painel, QLabel *titulo, QPushButton *ok, QPushButton *cancelar);
// A period edit pair preset to the `dias` days up to now, as "dd/mm/yyyy hh:nn".
void periodoAteAgora(QLineEdit *inicio, QLineEdit *fim, int dias);

// Opens the report's rows; without any, shows the warning "Sem Dados a Exibir"
// (caption "AVISO") and returns false.
bool temDados(Reports::BandSource &fonte);

// "Período:" before the period text at the top right of the header; sets the text.
void rotuloPeriodo(Reports::ReportForm &form, const QString &texto);

// The two period texts of a dialog ("dd/mm/yyyy hh:nn") as date and time;
// nullopt (after the conversion error box) when one does not read.
std::optional<std::pair<QDateTime, QDateTime>> lePeriodo(const QString &inicio, const QString &fim);

// A money value as the forms read it: rounded to centavos; NULL is zero.
inline Dinheiro dinheiro(const QVariant &v) { return Dinheiro::fromReais(v.toDouble()); }

// One day of spSomasemana.
struct Dia {
    QDate dia;
    QString diaDaSemana;
    int qtdUsuario = 0;
    int totalAcumulado = 0;
    Dinheiro valorHospe;
    Dinheiro totalSoConsumo;
    Dinheiro totalDia;
    Dinheiro totalAcumulado1;
};

// Calls the procedure. A prepared CALL loses its rows with this client, so the
// dates travel in session variables set by a prepared SET.
QList<Dia> somaSemana(const QSqlDatabase &db, const QDateTime &dini, const QDateTime &dfim);

// The procedure's rows as report data, read again on every pass.
class SomasemanaSource : public Reports::BandSource {
public:
    SomasemanaSource(const QSqlDatabase &db) : m_db(db) {}
    QDateTime dini, dfim;
    QList<Dia> dias; // as last read

    void open() override;
    bool next() override { return ++m_pos < dias.size(); }
    QVariant value(const QString &field) const override;
    const Dia &atual() const { return dias.at(m_pos); }

private:
    QSqlDatabase m_db;
    qsizetype m_pos = -1;
};

} // namespace Gerencial
