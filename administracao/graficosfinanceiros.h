#pragma once
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace administracao {

// A point of a chart: its label, its value (a count, or centavos in a money
// chart) and its colour.
struct PontoGrafico {
    QString rotulo;
    qint64 valor = 0;
    QColor cor;
    bool operator==(const PontoGrafico &) const = default;
};

struct SerieGrafico {
    QString nome;
    QList<PontoGrafico> pontos;
};

struct Grafico {
    QString titulo;
    bool dinheiro = false; // values in centavos
    QList<SerieGrafico> series;
};

// The figures of the finance monitor: closed stays (`movaptos`) and archived
// expenses (`tbdespesa`) grouped as its charts show them. Only reads. Money is
// summed in centavos; the per-day charts run by date, in date order.
class GraficosFinanceiros {
public:
    explicit GraficosFinanceiros(const QSqlDatabase &db) : m_db(db) {}

    // The colour cursor: it moves on from chart to chart and from one drawing to
    // the next, back to the first colour after the twelfth.
    int cursorCor = 0;
    QColor ProximaCor();

    // "Gráficos 01" of "Ocupações", stays by entry time: per room, per room
    // class, per day, per hour.
    QList<Grafico> GraficosOcupacoes(const QDateTime &dini, const QDateTime &dfim);
    // "Gráficos 02" of "Ocupações": hours of stay, time from exit to the bill's
    // closing, average revenue per room and per class.
    QList<Grafico> GraficosPermanencia(const QDateTime &dini, const QDateTime &dfim);
    // "Receitas", stays by exit time: per day, per weekday, per room, lodging
    // against consumption per room.
    QList<Grafico> GraficosReceitas(const QDateTime &dini, const QDateTime &dfim);
    // Archived expenses due in the period, per group, and per subgroup of `grupo`
    // (none without a group).
    QList<Grafico> GraficosDespesasGrupo(const QDateTime &dini, const QDateTime &dfim, std::optional<int> grupo);
    // Archived expenses of each month of the year typed in `ano`, twelve points.
    Grafico GraficoDespesasMensais(const QString &ano);

    // "Domingo", "Segunda" .. "Sábado" for 1 .. 7 (the server's dayofweek).
    static QString NomeDiaSemana(int dia);
    // "hh:mm" as minutes: "1 minuto", "90 minutos"; "Antes" when it does not read.
    static QString TextoMinutos(const QString &t);

private:
    QSqlDatabase m_db;
};

} // namespace administracao
