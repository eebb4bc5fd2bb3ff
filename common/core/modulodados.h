#pragma once
#include "formats.h"
#include "inifile.h"
#include "login.h"
#include "operatorprompt.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <array>
#include <exception>
#include <functional>
#include <memory>

// "a.b.d" of the file version "a.b.c.d" compiled into the program; empty when
// the program has none or it is not four numbers.
QString VersaoPrograma();
QString VersaoPrograma(const QString &fileVersion);

// A text cut to the width of its column (characters, as the server counts them),
// so a long text is shortened instead of refused.
QString cortaTexto(const QString &text, int chars);

// What the data module shows and asks through windows: the boxes, the
// connection dialog and the login window. The programs' data module (TdmDados)
// hands in the real ones; this part opens none itself.
class JanelasDados {
public:
    virtual ~JanelasDados() = default;
    // The boxes of the start-up and of the guard.
    virtual OperatorPrompt &mensagens() = 0;
    // The connection dialog, for settings that name no server; false when cancelled.
    virtual bool configuraConexao(IniFile &ini, const QSqlDatabase &db) = 0;
    // The login window.
    virtual std::unique_ptr<PasswordPrompt> janelaLogin() = 0;
};

// The data module of the two main programs without its windows: start-up,
// connection, login, the operator's name and rights, the cached parameter values,
// the log writers and the rollback of a failed unit of work. One instance per
// program, reachable as dmDados while it lives.
class ModuloDados : public QObject {
    Q_OBJECT
public:
    // `connection` names the connection; another name lets a second station run
    // in the same process (tests).
    ModuloDados(JanelasDados &janelas, Login::Program program, QObject *parent = nullptr,
                const QString &connection = QStringLiteral("ConexaoBD"));
    // Commits what is pending, then disconnects.
    ~ModuloDados() override;

    // The start-up: settings, connection (through the connection dialog when the
    // settings name no server), login and parameter values. False when the
    // program must end; exitCode() then says with which code. `prompt` replaces
    // the login window (tests).
    bool DataModule1Create(PasswordPrompt *prompt = nullptr);
    int exitCode() const { return m_exitCode; }

    // Steps of the start-up, in its order.
    void abreConfiguracao();        // version, station folder, sistema.ini, AnormalAtivo, decimal comma
    bool configuraConexao();        // the connection dialog when [BANCO] HOSTNAME is empty
    bool conecta();                 // from [BANCO]; brings the database up to date; a failure is shown
    Login::Result entra(PasswordPrompt &prompt);
    // Makes `op` the operator of this run: name and every right. The start-up's
    // login and the front desk's operator switch both come through here.
    void adotaOperador(const Operator &op);
    void leParametros();            // cached parameter values; a bad one is shown and the start goes on

    // Commit, then disconnect. Safe to call twice.
    void DataModuleDestroy();

    QSqlDatabase ConexaoBD() const;
    void Commit();

    // A lost connection (2002, 2003, 2006, 2013) took the unit in flight with it: it is
    // closed, never reused, and the server counts as away until reconecta() opens a new one.
    bool servidorAusente() const { return m_ausente; }
    // While the server is away, opens a new connection (at most one attempt per
    // IntervaloReconexao ms). True when the connection is up.
    bool reconecta();
    int IntervaloReconexao = 2000;
    // An operator's action failed with `e`: rolled back and given up, then reported in the
    // error box (a refusal in its own box), its text after `prefixo` (the window's own words
    // for the failure). A lost connection, or any failure while the server is away, is
    // reported in words of its own every time, the driver's text on stderr only.
    // `largaUnidade` runs before that box: the handler lets go of what it holds. Without
    // `avisaPerda` the loss is not said again (the action said it already).
    void desfaz(const std::exception &e, const QString &prefixo = {},
                const std::function<void()> &largaUnidade = {}, bool avisaPerda = true);
    // A timer's tick failed with `e`: rolled back and given up. A lost connection, or any
    // failure while the server is away, is said only through servidorMudou (the status
    // line); any other failure comes back as the box to show once the tick has returned.
    std::function<void()> desfazTique(const std::exception &e);
    static const QString TextoSemConexao;
    // A COMMIT sent whose answer never came: the server may have made the work durable
    // or not, so it is never called undone. A window that checks, before a repeat, whether
    // such a save stands tells the operator with TextoGravacaoFeita when it does.
    static const QString TextoGravacaoIncerta;
    static const QString TextoGravacaoFeita;
    // "Chamar daqui 5 minutos" that the server did not take: kept, and written when it answers.
    static const QString TextoAdiamentoGuardado;

    // Event log; writes nothing when AnormalAtivo is off. Does not commit. The
    // first form writes on ConexaoBD, the second on the connection of the unit of work.
    void GravaAnormal(const QString &descricao, const QString &operador, const QString &tipo, const QString &codigo);
    void GravaAnormal(const QSqlDatabase &db, const QString &descricao, const QString &operador, const QString &tipo,
                      const QString &codigo);
    // Audit log of the registration windows, with the logged-in operator. Does not commit.
    void GravaLogSistema(const QString &formulario, const QString &mensagem);
    // A counter sale. Does not commit.
    void GravaMovSoCon(const QString &operador, const QString &observacao, const QDateTime &datahora_e,
                       double perc_desc, Dinheiro v_desconto, Dinheiro v_consumo, Dinheiro v_fiado,
                       Dinheiro total_conta, Dinheiro dinheiro, Dinheiro cheque, Dinheiro cartao, Dinheiro fiado,
                       Dinheiro troco);
    // A product sale line. Does not commit.
    void GravaMovEst(const QString &numero, int idproduto, const QDateTime &datahora_e, const QString &descricao,
                     int quantidade, Dinheiro unitario, Dinheiro valortot, const QString &operador,
                     const QString &prato);
    struct MovEst {
        QString numero;
        int idproduto = 0;
        QDateTime datahora_e;
        QString descricao;
        int quantidade = 0;
        Dinheiro unitario, valortot;
        QString operador, prato;
    };
    // The sale lines of one sale, in their order, as one insert. Does not commit.
    void GravaMovEst(const QList<MovEst> &linhas);

    Login::Program programa() const { return m_program; }

    QString VersaoSistema;
    QString PastaPrograma;                 // ends in "/"
    std::unique_ptr<IniFile> ArquivoIni;   // sistema.ini of the station
    bool AnormalAtivo = true;
    QString NomeOperador;                  // at most 25 characters
    bool DireitoCaixa = false;
    bool DireitoFaxina = false;
    QDateTime DataHoraAtual;               // the front desk's current time; invalid until set
    int TempoArrumacao = 0;
    int TempoCancelamento = 0;
    QString TabelaPrecos;
    int HoraEncerramentoDia = 0;
    int TempoTolerancia = 0;
    QString NomeEmpresa;
    std::array<QVariant, 6> ResultadoPesquisa;
    QList<int> IdsDigitais;
    QString UsuarioAtual;
    QString EmpresaAtual;
    // The logged-in operator's row (rights), as read at login.
    Operator operador;

signals:
    // The server went away (false) or answers again (true).
    void servidorMudou(bool presente);

private:
    // True when `e` is the lost connection, or came while the server is away; a loss
    // closes the connection and marks the server away.
    bool perdeuConexao(const std::exception &e);
    // The box that reports `e`, its text after `prefixo`.
    std::function<void()> caixaDe(const std::exception &e, const QString &prefixo) const;

    JanelasDados &m_janelas;
    Login::Program m_program;
    QString m_connection;
    int m_exitCode = 0;
    bool m_ausente = false;
    QElapsedTimer m_tentativa;
};

extern ModuloDados *dmDados;
