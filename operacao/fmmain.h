#pragma once
#include "caixa.h"
#include "conta.h"
#include "despertador.h"
#include "diapreco.h"
#include "estadia.h"
#include "formats.h"
#include "gridquery.h"
#include "moduloexterno.h"
#include "quadroquartos.h"
#include "stationsettings.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QDateTime>
#include <QTime>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QMenu;
class QAction;
class QPrinter;
class TfmRelTicketq;
class TfmRecibo;
class QTimer;
class QLabel;

namespace operacao {
class Associacao;
class Tfmaviso;
}

namespace operacao {

namespace Ui {
class TfmMain;
}
struct PecaRecibo;

// The front desk's main window: the room board, the pages of consumption and
// bill, external module and cash book, the timers that keep the desk alive, and
// the handlers that the operator's actions reach. Handlers collect what was
// chosen and hand the work to the classes that a test can drive alone.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    // Runs FormCreate; the data module must be connected.
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    std::unique_ptr<Ui::TfmMain> ui;

    StationSettings &config() { return *m_config; }
    QuadroQuartos &board() { return *m_board; }
    // The bill of the page "Consumo/S&aída" (its handlers live in fmmain_conta.cpp).
    Conta &conta() { return *m_conta; }

    // The lists of the board, by the names the handlers use.
    GridQuery &qyDesocupados() { return m_board->qyDesocupados; }
    GridQuery &qyOcupados() { return m_board->qyOcupados; }
    GridQuery &qyArrumando() { return m_board->qyArrumando; }
    GridQuery &qyConsumo() { return m_board->qyConsumo; }
    GridQuery &qyLocaisAcesso() { return m_board->qyLocaisAcesso; }
    GridQuery &qyPrecosDesocupados() { return m_board->qyPrecosDesocupados; }
    GridQuery qyCaixa{QStringLiteral("qyCaixa")};

    // State kept by the window.
    QVariant tempoencerra;           // parametr.tempoencerra, read at creation
    int ContadorTimer2 = 0;
    bool DespertadorAtivo = false;   // [CONFIG] DESP
    QString ArquivoDespertador;      // [CONFIG] DESPERTA

    // Timers, by their names.
    QTimer *tDataHora, *Timer1, *Timer2, *Timer3, *Timer4, *Timer6, *TmFaxina, *tmencerraconta, *tmAPAGAR;
    QList<QTimer *> timers() const;

    // Menus.
    QMenu *pmDesperta, *PopupMenu1, *PopupMenu2;
    QAction *Despertar1, *Despertador21, *Cancelar1, *Limpezadoquarto1, *Ticket2, *Observaodehospedagem1,
        *Desassociarquarto1, *Adiantamento1;
    QAction *Despertar2, *Transferir1, *Ticket1, *Faxina1;
    QAction *Cancelar2, *TransferirparaoutraUHJ1;
    // The two door pictures: open, then closed.
    QList<QIcon> ImageList1;

    // The reminder window the program keeps; each reminder shows one of its own.
    Tfmaviso *fmaviso = nullptr;

    // Where the sibling programs are looked for (the programs' folder).
    QString PastaProgramas;

    // The product and the dish picked last, until they are posted; the `Tag` of
    // `edDescricao` and of `Edit2` is 1 for an item the kitchen gets a voucher for.
    Dinheiro PrecoProduto, PrecoPrato;
    int CodigoProduto = 0, CodigoPrato = 0;
    // "Só Consumo" chosen in `rgTipoSaida`: consumption goes to the counter sale.
    bool soConsumo() const;
    // Prints the graphic entry ticket; a test puts its own printer here.
    std::function<void(TfmRelTicketq &)> imprimeTicket;
    // [CONFIG] TIPORELATORIO as "Rec&ibo" read it last.
    int TipoRelatorio = 0;
    // Prints the graphic receipt with "Impressora" chosen; a test puts its own printer here.
    std::function<void(TfmRecibo &)> imprimeRecibo;
    // The text receipt of the bill on screen; the preview's pieces when that is the layout.
    QList<PecaRecibo> ImprimeReciboTexto();

    // Refresh and count routines (the board's), for the handlers of the window.
    void AtualizaDesocupados() { m_board->AtualizaDesocupados(); }
    void AtualizaOcupados() { m_board->AtualizaOcupados(); }
    void AtualizaArrumando() { m_board->AtualizaArrumando(); }
    void AtualizaListas() { m_board->AtualizaListas(); }
    void AtualizaConsumo() { m_board->AtualizaConsumo(); }
    int ContaOcupados() { return m_board->ContaOcupados(); }
    int ContaDesocupados() { return m_board->ContaDesocupados(); }
    int ContaConsumo() { return m_board->ContaConsumo(); }

    // The door string, as the door poll and the room commands read it.
    QString LeStatusPortas();
    // The line alarm, modal; the door poll starts again when it closes.
    void MostraAlarmePortas();

    // Handles a key before the focused control; true when it was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Cell colour of the cash grid.
    static QVariant DBGrid6DrawColumnCell(const QString &descricao, double saldo, const QString &campo);

    // One handler or timer tick as a unit of work, not entered again while it runs
    // (its own box included). Any exception rolls the unit back, starts again the timers
    // it stopped and is reported: an operator's action in its box, also while the server
    // is away; a tick never inside the tick (executaTique). False when `f` did not run
    // to its end.
    bool guarda(bool &emCurso, const std::function<void()> &f);

public slots:
    void FormCreate();
    void FormShow();
    void FechaTudo();
    void CalculaDiaPreco();
    void MostraDataTela();

    // Timers.
    void tDataHoraTimer();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer6Timer();
    void TmFaxinaTimer();
    void tmencerracontaTimer();
    void tmAPAGARTimer();

    // Menus.
    void Operao1Click();
    void Sobre1Click();
    void Sair1Click();

    // Board reactions.
    void dsqyOcupadosDataChange();
    void TabbedNotebook1Change();

    // Filled by the room, bill and cash handlers as they come.
    void Button1Click();
    void DBGrid1DblClick();
    void DBGrid3DblClick();
    void dbgArrumandoDblClick();
    void DBGrid5DblClick();
    // Consumption page.
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void TransferirparaoutraUHJ1Click();
    void Ticket1Click();
    void Ticket2Click();
    void Limpezadoquarto1Click();
    void PopupMenu2Popup();
    void Faxina1Click();
    void Despertar1Click();
    void Despertador21Click();
    void Despertar2Click();
    void BitBtn3Click();
    void CarregaQuartosAssociar();
    void button6Click();
    void Desassociarquarto1Click();
    void Observaodehospedagem1Click();
    void VerificaPontuacao();
    void LimpaConta();
    void buFecharcontaClick();
    void buSairClick();
    void buImprecClick();
    void Button7Click();
    void Button8Click();
    // Cash entries: "Sangria", "Reforço" (fmmain_lancamentos.cpp) and the advance of the selected room.
    void Button9Click();
    void Button10Click();
    void Adiantamento1Click();
    void edAdiantamentoExit();
    // F9: the desk waits for the next operator's password (fmmain_operador.cpp).
    void TrocaOperador();
    void btCortesiaClick();
    void rgTipoSaidaClick();
    void edFiadoDblClick();
    void pagamentoDblClick(Conta::Pagamento p);
    void pagamentoExit(Conta::Pagamento p);
    void edPercDescExit();
    void Edit1Exit();
    void CarregaDigitais();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The server answers again: every list is read afresh.
    void recarregaListas();
    QTimer *criaTimer(const char *nome, int intervalo, void (TfmMain::*slot)());
    void criaMenus();
    void ligaControles();
    // The bill page: its controls, and the panel to and from the bill.
    void ligaConta();
    void ligaCaixa();
    void imprimeCaixa();
    void ligaTransfere();
    // An association command on the selected occupied room: `acao`, then `feito` said, committed.
    void associacao(const std::function<bool(Associacao &, const Quarto &)> &acao, const QString &feito);
    // The external-module page (fmmain_externo.cpp) and the wake-up calls (fmmain_despertador.cpp).
    void ligaExterno();
    void mostraMonitor(const EstadoMonitor &e);
    void Despertadores();
    void marcaDespertar(Chamada c);
    void ligaLancamentos();
    // "Sangria" (true) or "Reforço" (false): supervisor, question, description and amount, then the row.
    void lancamentoAutorizado(bool sangria);
    // The actions that book money or a consumption line. One whose COMMIT got no answer
    // keeps what it wrote, and the same action repeated looks for it before booking it again.
    enum class TipoLancamento { Sangria, Reforco, Adiantamento, Encerramento, Produto, Prato };
    // What such an action wrote: how to find it once the server answers, and how the box names it.
    struct Gravacao {
        std::function<bool(const QSqlDatabase &)> consta;
        QString nome;
    };
    // Commits the action's unit, keeping `g` until the answer comes.
    void gravaLancamento(TipoLancamento tipo, const std::optional<Gravacao> &g);
    // The same for the entry `caixa` wrote, named `nome` (else by its text and amount).
    void gravaLancamento(const Caixa &caixa, TipoLancamento tipo, const QString &nome = {});
    // True when what the action of `tipo` wrote under a COMMIT that got no answer stands
    // after all: the operator is told, and the action books nothing again.
    bool lancamentoJaGravado(TipoLancamento tipo);
    // The logged-in operator's name and rights on the window: status bar, cleaning item, cash page.
    void mostraOperador();
    bool eventoConta(QObject *watched, QEvent *event);
    void leConta();
    void mostraConta();
    // A bill whose stay left the occupied list (its door, another station) is cleared,
    // and so is what was typed for the room chosen when its stay left the list.
    void verificaEstadiaDaConta();
    // The number of the room chosen in the occupied list, until its stay leaves the list.
    QString m_numeroEscolhido;

    // The room the operator chose in `lista`, read fresh: the row a menu of that list
    // was opened on while its item runs, else the current row. Its stay (entry time,
    // or exit and start of its cleaning) is the one that row shows, so a stay begun
    // since is refused when written. nullopt when none is selected or it is gone.
    std::optional<Quarto> quartoSelecionado(GridQuery &lista);
    // The refusal for a choice `lista` lost (its row left the list, or holds another
    // stay or cleaning): said as such, never as an empty list, never passed to another room.
    std::optional<Recusa> escolhaPerdida(GridQuery &lista);
    // quartoSelecionado for a command on `lista`: a lost choice is said, and nullopt.
    std::optional<Quarto> quartoEscolhido(GridQuery &lista);
    struct Escolha {
        const GridQuery *lista = nullptr;
        int codigo = 0;
        QDateTime entrada, saida;
        QDateTime inicioFaxina = {}; // of the cleaning chosen
        bool perdida = false;        // the list had lost the choice
    };
    static Escolha escolha(GridQuery &lista);
    Escolha escolhida(GridQuery &lista) const;
    // The row the open menu (or the one whose item is running) was opened on.
    std::optional<Escolha> m_escolhaMenu;
    // The door string when the room follows its door, else empty.
    QString portasDe(const Quarto &q);
    void atualizaQuartos();
    // While a bill stands ready to close on the external-module page the occupied
    // list stays as it is; the change is picked up afterwards.
    bool contaProntaParaFechar() const;
    // A command on an occupied room: its checks on the time and the door, the
    // operator's yes, then `passo` at the time checked, committed. The lists are
    // refreshed unless a check refused it; a stay no longer there (`passo` false) is said.
    using Verificacao = std::optional<Recusa> (*)(const Quarto &, const QDateTime &, int, const QString &, bool);
    void comandoNoOcupado(const Quarto &q, Verificacao verifica, const QString &pergunta,
                          const std::function<bool(const QDateTime &)> &passo);
    // A refusal's box, with the normal cursor.
    static void mostra(const Recusa &r);
    // Posts the product (or dish) row of the consumption page.
    void lancaConsumo(bool prato);
    // The entry ticket of the selected occupied room; `tracos` is the rule of the text ticket.
    void imprimeTicketEntrada(int tracos);

    IniFile *m_ini = nullptr;
    std::unique_ptr<StationSettings> m_config;
    std::unique_ptr<QuadroQuartos> m_board;
    // The holidays of the day code and the date labels, kept while the board's mark of them holds.
    DiaPreco::Calendario m_calendario;
    std::unique_ptr<Conta> m_conta;
    bool m_mostrado = false;
    bool m_fechado = false;
    bool m_recarregar = false;
    // Handlers in progress.
    bool m_emCriacao = false, m_emExibicao = false, m_emDataHora = false, m_emTimer1 = false, m_emTimer2 = false,
         m_emTimer4 = false, m_emTimer6 = false, m_emFaxina = false, m_emEncerra = false, m_emTecla = false,
         m_emLista = false, m_emPagina = false, m_emComando = false, m_emConta = false, m_emCaixa = false;
    bool m_emOperador = false;
    // Set while a timer's tick calls its handler, until the handler's unit takes it.
    bool m_tique = false;
    // Wake-up calls raised here whose answer the server has not taken yet.
    QList<RespostaDevida> m_respostasDevidas;
    std::map<TipoLancamento, Gravacao> m_lancamentosIncertos;
    QDateTime agora() const;
};

} // namespace operacao
