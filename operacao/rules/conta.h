#pragma once
#include "consumo.h"
#include "estadia.h"
#include "formats.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class OperatorPrompt;
class StationSettings;

namespace operacao {

// A money control of the bill panel: the amount the rules read and the text it
// shows, formatted from the amount (a payment or the advance may show nothing).
struct CampoDinheiro {
    CampoDinheiro() = default;
    explicit CampoDinheiro(const QString &vazio) : texto(vazio) {}

    Dinheiro valor;
    QString texto;

    void mostra(Dinheiro v)
    {
        valor = v;
        texto = Formats::numero(v);
    }
    void limpa(const QString &vazio = {})
    {
        valor = Dinheiro();
        texto = vazio;
        m_erro.clear();
    }
    // What the operator typed, with the amount it reads as. A text that reads as
    // no amount keeps its conversion error, which reading the amount throws.
    void digita(const QString &t);
    Dinheiro lido() const;

private:
    QString m_erro;
};

// The texts and switches of the bill panel (groups "CONTA" and "RECIBO", the
// two buttons and the occupied-room group), as the window shows them. The
// window copies the operator's typing in before a rule runs and shows the
// result after it.
struct PainelConta {
    QString edHorasGastas = QStringLiteral("0"), edPercDesc = QStringLiteral("0"), edValDesc = QStringLiteral("0,00"),
            Edit1;
    CampoDinheiro edValHosp{QStringLiteral("0,00")}, edConsumo{QStringLiteral("0,00")}, edFiado{QStringLiteral("0,00")},
        edTotal{QStringLiteral("0,00")};
    CampoDinheiro edDinheiro, edCheque, edCartao, edFiadorec, edTroco, edAdiantamento;
    bool buImprec = false, buSair = false, GroupBox5 = true;
};


// The bill of the front desk: what "&Fechar Conta" computes for the selected
// room or for the counter sale, the discounts and payments the operator enters
// afterwards, and the copy handed to the bill monitor. It keeps the billed stay
// itself, so what comes after the bill (receipt, closing) works on that room
// and not on whatever row is selected by then.
class Conta {
public:
    // `prompt` asks the operator the bill's questions.
    Conta(const QSqlDatabase &db, StationSettings &config, OperatorPrompt &prompt);

    // What "&Fechar Conta" is asked for: the selection and the desk's settings.
    struct Pedido {
        int codigo = 0;         // the room selected in the occupied list (0: none)
        QDateTime entrada;      // the stay the list showed in it: the bill is for that stay only
        bool soConsumo = false; // the counter sale instead of a room
        QString tabelaPrecos;   // the charging mode
        int horaEncerramento = 0;
        int tolerancia = 0;     // minutes
        QDateTime agora;        // the desk's current time
    };

    // "&Fechar Conta". Every question comes before the first write; the renewed
    // exit time and the monitor's copy are written and committed together at the
    // end. True when the click committed; false when it was refused or is a
    // counter sale (which writes nothing). On an exception the bill is as it was.
    bool FecharConta(const Pedido &p);

    // The panel reset.
    void LimpaConta();

    // Handlers of the discount and payment controls, with what the operator
    // typed. A text that is not a number, or a refused discount, throws, and the
    // bill and its panel stay as they were.
    void edPercDescExit(const QString &perc, const QString &valor);
    void edValDescExit(const QString &perc, const QString &valor) { edPercDescExit(perc, valor); }
    void Edit1Exit(const QString &texto);
    enum class Pagamento { Dinheiro, Cheque, Cartao, Fiado };
    // Double click: the amount due goes into one edit, the others are emptied.
    void pagamentoDblClick(Pagamento p);
    // Enter or exit: the edit's amount is read and the change worked out.
    void pagamentoExit(Pagamento p, const QString &texto);
    // Adds the guest's open balance to the bill, or takes it off again.
    void edFiadoDblClick();
    // Courtesy by VIP points for the room `codigo` and its stay begun at `entrada`:
    // no lodging, no lodging discount.
    void btCortesiaClick(int codigo, const QDateTime &entrada);

    // A money text: digits and the decimal comma ("R$ 1.234,50" is 1234,50;
    // "12.50" is 12,50). Throws Recusada with the conversion error.
    static Dinheiro ExtraiValor(const QString &texto);
    // A typed percent or amount; empty is 0. Throws the conversion error.
    static double numero(const QString &texto);

    // Shows the stay's observation without waiting (the window opens TfmObservacao).
    std::function<void(const QString &)> mostraObservacao;

    PainelConta painel;

    // The billed stay: the room as read for the bill (nullopt for a counter sale
    // or when no bill stands), the exit time the bill used and the lines it counted.
    std::optional<Quarto> quarto;
    QDateTime saida;
    bool soConsumo = false;
    QList<LinhaConsumo> consumo;
    bool contaPronta() const { return painel.buSair; }

    // The bill state.
    int IdHospedeConta = 0;
    bool CortesiaVisita = false;
    double HorasCortesia = 0;
    bool CalculandoConta = false;
    bool PromocaoAplicada = false;
    double HorasUso = 0;
    Dinheiro ValorHospedagem;
    Dinheiro PernoiteAntes, PernoiteDepois;
    Dinheiro ValorTabela;
    int QtdHoraTabela = 0;
    std::array<int, 9> HorasPorDia{};
    double PercDescHospedagem = 0;
    Dinheiro ValorDesconto;
    double PercDescConsumo = 0;
    Dinheiro ValorDescConsumo, ValorConsumo, ValorFiado, ValorTotal;
    Dinheiro ValorDinheiro, ValorCheque, ValorCartao, ValorFiadoRec, ValorTroco;
    // Courtesy by VIP points, chosen for one room; the last guest the courtesy panel saw.
    bool CortesiaPontos = false;
    int CodigoCortesiaPontos = 0;
    QDateTime EntradaCortesiaPontos;
    int UltimoHospedeVip = 0;

    // The advance the change counts with: the billed room's, none for a counter sale.
    Dinheiro adiantamento() const { return quarto ? quarto->adiantamento : Dinheiro(); }

private:
    // The exit time a bill uses, and whether the bill writes it to the room.
    struct Saida {
        QDateTime hora;
        bool renova = true;
    };

    bool calculaConta(const Pedido &p);
    void cortesiaEDescontoDoHospede(int idhospede);
    std::optional<Saida> horaDeSaida(Estadia &estadia, const Pedido &p, std::optional<Quarto> &q);
    void cobraHospedagem(const Pedido &p);
    void descontosEConsumo();
    bool entregaAoMonitor(bool renovaSaida);
    bool contaSoConsumo();
    void leConsumo(int numero);
    void descontoHospedagem();
    void descontoConsumo();
    void totaliza();
    void gravaConta(bool renovaSaida);
    // Runs `f`; on any exception the bill goes back to what it was and the exception goes on.
    template <class F>
    void inteiro(F &&f);

    QSqlDatabase m_db;
    StationSettings *m_config;
    OperatorPrompt *m_prompt; // a pointer, as a failed bill is undone by assigning the copy taken before
};

} // namespace operacao
