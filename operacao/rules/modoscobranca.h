#pragma once
#include "formats.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

class OperatorPrompt;
class StationSettings;

namespace operacao {

// One row of a class's price table for one day code.
struct LinhaPreco {
    int qtdhora = 0;
    Dinheiro valor;
};

// What the charging modes read: the price rows of the billed room's class, its
// extra-hour values, the holidays and the room's own courtesy switch.
class FontePrecos {
public:
    virtual ~FontePrecos() = default;
    // Rows of the class for a day code, by ascending `qtdhora`.
    virtual QList<LinhaPreco> precos(const QString &diaCodigo) = 0;
    virtual Dinheiro valhextra() = 0;
    virtual Dinheiro valhextra1() = 0;
    virtual bool feriado(const QDate &dia) = 0;
    // `aptos.cortesia` of the room ("S" on).
    virtual QString cortesiaQuarto() = 0;
};

// The price source of one bill over the database. Each table is read at most
// once, whatever the length of the stay: the price rows of every day code of
// the class, the class row, the holidays of the stay's days and the room's switch.
class PrecosBanco : public FontePrecos {
public:
    // `de`..`ate`: the calendar days the bill may ask about (one day either side is added).
    PrecosBanco(const QSqlDatabase &db, const QString &classificacao, int codigoQuarto, const QDate &de,
                const QDate &ate);

    QList<LinhaPreco> precos(const QString &diaCodigo) override;
    Dinheiro valhextra() override;
    Dinheiro valhextra1() override;
    bool feriado(const QDate &dia) override;
    QString cortesiaQuarto() override;

private:
    void leClasse();
    QSqlDatabase m_db;
    QString m_classificacao;
    int m_codigo;
    QDate m_de, m_ate;
    std::optional<QMap<QString, QList<LinhaPreco>>> m_precos;
    std::optional<std::pair<Dinheiro, Dinheiro>> m_extras;
    std::optional<QSet<QDate>> m_feriados;
    std::optional<QString> m_cortesia;
};

// The six ways the owner can turn a stay into hours and a lodging charge
// (`parametr.tabprecos`): "01" hour/minute, "02" hour/extra, "03" circular,
// "04" half-hour fractions, "06" circular with overnight, "07" courtesy. Any
// other code charges nothing. The only question is the overnight one.
class ModosCobranca {
public:
    // The station's keys the modes read, taken once per bill.
    struct Regras {
        int horasPernoite = 3;
        bool promocao = false;
        // Courtesy of mode "07" per day: Sunday .. Saturday, then holidays.
        std::array<int, 8> cortesiaHoras{3, 4, 4, 4, 3, 3, 0, 3};
        std::array<bool, 8> cortesiaTem{true, true, true, true, true, true, false, true};
        static Regras de(const StationSettings &s);
    };

    struct Entrada {
        QString modo;
        QDateTime entrada, saida;
        int horaEncerramento = 0;
        QString diaCodigo;       // the bill's price-day code
        bool cortesiaVisita = false;
        double horasCortesia = 0;
        int tolerancia = 0;      // minutes
        QDate hoje;              // the station's date (Sunday promotion)
    };

    struct Resultado {
        double HorasUso = 0;
        Dinheiro ValorHospedagem;
        bool PromocaoAplicada = false;
        Dinheiro PernoiteAntes, PernoiteDepois;
        std::array<int, 9> HorasPorDia{};
        Dinheiro ValorTabela;
        int QtdHoraTabela = 0;
        // Only mode "03" takes the visits' courtesy hours off the stay.
        bool cortesiaVisitaAplicada = false;
        QString edHorasGastas = QStringLiteral("0");
        QString edValHosp = QStringLiteral("0,00");
    };

    ModosCobranca(FontePrecos &fonte, const Regras &regras, OperatorPrompt &prompt)
        : m_fonte(fonte), m_regras(regras), m_prompt(prompt)
    {
    }

    // The lodging charge of a stay; may ask "Cobrar como pernoite?".
    Resultado calcula(const Entrada &e);

    // Started hours of a stay, counted per day code; the walk day moves on each
    // time the hour reaches the closing hour.
    struct Caminhada {
        std::array<int, 9> horasPorDia{};
        int horas = 0;
        QString ultimoCodigo; // the day code the walk reached last
    };
    Caminhada anda(const QDateTime &entrada, const QDateTime &saida, int horaEncerramento, const QDate &dia,
                   bool garantia, int tolerancia);

    // Packages of hours: the covering row as many times as it fits, plus the row
    // that covers the rest. Fills ValorTabela and QtdHoraTabela.
    static Dinheiro circular(double horas, const QList<LinhaPreco> &precos, Resultado &r);

    // "hh:mm" of an amount of hours, rounded to the minute first.
    static QString horasTexto(double horas);
    // An amount of hours in whole hours, half up: the bill monitor and the stay's
    // history both store it so.
    static int horasInteiras(double horas);

    // Price-day code of a calendar day with the source's holidays.
    QString codigoDoDia(const QDate &d);

private:
    bool perguntaPernoite(qint64 segundos);
    void horaMinuto(const Entrada &e, Resultado &r);
    void horaExtra(const Entrada &e, Resultado &r);
    void circularComum(const Entrada &e, Resultado &r);
    void fracao(const Entrada &e, Resultado &r);
    void circularDiferenciado(const Entrada &e, Resultado &r);
    void cortesia(const Entrada &e, Resultado &r);
    FontePrecos &m_fonte;
    Regras m_regras;
    OperatorPrompt &m_prompt;
};

} // namespace operacao
