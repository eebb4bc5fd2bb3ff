#include "modulodados.h"

#include "base64.h"
#include "clock.h"
#include "database.h"
#include "dbcredentials.h"
#include "paths.h"
#include "recusa.h"
#include "schema.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <cstdio>

ModuloDados *dmDados = nullptr;

QString VersaoPrograma(const QString &fileVersion)
{
    const QStringList parts = fileVersion.split('.');
    if (parts.size() != 4)
        return {};
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts[i].toInt(&ok);
        if (!ok || n[i] < 0)
            return {};
    }
    return QStringLiteral("%1.%2.%3").arg(n[0]).arg(n[1]).arg(n[3]);
}

QString VersaoPrograma() { return VersaoPrograma(QCoreApplication::applicationVersion()); }

QString cortaTexto(const QString &text, int chars)
{
    if (text.size() <= chars)
        return text;
    // Count characters, not UTF-16 units, and never split a surrogate pair.
    qsizetype i = 0;
    for (int n = 0; n < chars && i < text.size(); ++n)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return text.left(i);
}

ModuloDados::ModuloDados(JanelasDados &janelas, Login::Program program, QObject *parent, const QString &connection)
    : QObject(parent), m_janelas(janelas), m_program(program), m_connection(connection)
{
    setObjectName(QStringLiteral("dmDados"));
    Db::prepare(m_connection, {}, Db::Mode::Main);
    if (!dmDados)
        dmDados = this;
}

ModuloDados::~ModuloDados()
{
    DataModuleDestroy();
    QSqlDatabase::removeDatabase(m_connection);
    if (dmDados == this)
        dmDados = nullptr;
}

QSqlDatabase ModuloDados::ConexaoBD() const { return QSqlDatabase::database(m_connection, false); }

void ModuloDados::Commit() { Db::commit(ConexaoBD()); }

bool ModuloDados::reconecta()
{
    if (!m_ausente)
        return true;
    if (m_tentativa.isValid() && m_tentativa.elapsed() < IntervaloReconexao)
        return false;
    m_tentativa.start();
    // A fresh connection, never the driver's own reconnect, which would carry on
    // as if the lost unit had not been dropped.
    QSqlDatabase db = ConexaoBD();
    db.close();
    try {
        Db::open(db, Db::Mode::Main);
    } catch (const DbError &) {
        return false;
    }
    m_ausente = false;
    emit servidorMudou(true);
    return true;
}

const QString ModuloDados::TextoSemConexao = QStringLiteral(
    "Sem conexão com o servidor de banco de dados. A operação em andamento foi desfeita; o sistema volta a "
    "funcionar sozinho quando o servidor responder.");

const QString ModuloDados::TextoGravacaoIncerta = QStringLiteral(
    "Sem conexão com o servidor de banco de dados ao confirmar a gravação. A gravação pode ter sido feita: confira "
    "antes de repetir a operação; o sistema volta a funcionar sozinho quando o servidor responder.");

const QString ModuloDados::TextoGravacaoFeita = QStringLiteral(
    "A gravação interrompida pela falta de conexão com o servidor foi feita; nada foi gravado de novo.");

const QString ModuloDados::TextoAdiamentoGuardado = QStringLiteral(
    "Sem conexão com o servidor de banco de dados. A chamada daqui 5 minutos fica guardada e será gravada quando o "
    "servidor responder.");

bool ModuloDados::perdeuConexao(const std::exception &e)
{
    // While the server is away every failure is that one.
    if (m_ausente)
        return true;
    const auto *erro = dynamic_cast<const DbError *>(&e);
    if (!erro || !erro->isConnectionError())
        return false;
    ConexaoBD().close();
    m_ausente = true;
    m_tentativa.invalidate(); // a server that restarted is back at the next attempt
    std::fprintf(stderr, "connection lost: %d %s\n", erro->number(), qPrintable(erro->text()));
    emit servidorMudou(false);
    return true;
}

void ModuloDados::desfaz(const std::exception &e, const QString &prefixo, const std::function<void()> &largaUnidade,
                         bool avisaPerda)
{
    if (perdeuConexao(e)) {
        if (largaUnidade)
            largaUnidade();
        // A save that may stand is said even after the loss was: the operator must not repeat it blindly.
        const bool incerta = dynamic_cast<const UnansweredCommit *>(&e) != nullptr;
        if (avisaPerda || incerta)
            m_janelas.mensagens().error(incerta ? TextoGravacaoIncerta : TextoSemConexao);
        return;
    }
    Db::rollbackQuietly(ConexaoBD());
    caixaDe(e, prefixo)();
}

std::function<void()> ModuloDados::desfazTique(const std::exception &e)
{
    if (perdeuConexao(e))
        return {};
    Db::rollbackQuietly(ConexaoBD());
    return caixaDe(e, {});
}

std::function<void()> ModuloDados::caixaDe(const std::exception &e, const QString &prefixo) const
{
    // The boxes in place when it is shown answer it.
    JanelasDados *janelas = &m_janelas;
    if (const auto *recusada = dynamic_cast<const Recusada *>(&e))
        return [janelas, prefixo, r = recusada->recusa()] { r.mostra(janelas->mensagens(), prefixo); };
    const auto *erro = dynamic_cast<const DbError *>(&e);
    return [janelas, texto = prefixo + (erro ? erro->text() : QString::fromUtf8(e.what()))] {
        janelas->mensagens().error(texto);
    };
}

bool ModuloDados::DataModule1Create(PasswordPrompt *prompt)
{
    abreConfiguracao();
    if (!configuraConexao()) {
        m_exitCode = 0;
        return false;
    }
    if (!conecta()) {
        m_exitCode = 1;
        return false;
    }
    Login::Result r;
    try {
        if (prompt) {
            r = entra(*prompt);
        } else {
            const std::unique_ptr<PasswordPrompt> fmLogin = m_janelas.janelaLogin();
            r = entra(*fmLogin);
        }
    } catch (const DbError &e) {
        m_janelas.mensagens().error(e.text());
        r = Login::Result::TooManyAttempts;
    }
    if (r != Login::Result::LoggedIn) {
        DataModuleDestroy();
        m_exitCode = r == Login::Result::Cancelled ? 0 : 1;
        return false;
    }
    leParametros();
    return true;
}

void ModuloDados::abreConfiguracao()
{
    VersaoSistema = VersaoPrograma();
    PastaPrograma = Paths::stationFolder();
    if (!PastaPrograma.endsWith('/'))
        PastaPrograma += '/';
    ArquivoIni = std::make_unique<IniFile>(PastaPrograma + QStringLiteral("sistema.ini"));
    AnormalAtivo = ArquivoIni->readBool(QStringLiteral("config"), QStringLiteral("geraanormal"), true);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

bool ModuloDados::configuraConexao()
{
    if (!ArquivoIni->readString(QStringLiteral("BANCO"), QStringLiteral("HOSTNAME")).isEmpty())
        return true;
    return m_janelas.configuraConexao(*ArquivoIni, ConexaoBD());
}

bool ModuloDados::conecta()
{
    const QString banco = QStringLiteral("BANCO");
    Db::Settings s;
    s.host = ArquivoIni->readString(banco, QStringLiteral("HOSTNAME"));
    s.database = ArquivoIni->readString(banco, QStringLiteral("DATABASE"));
    s.port = ArquivoIni->readInteger(banco, QStringLiteral("PORTA"), 0);
    try {
        readDbCredentials(*ArquivoIni, s);
    } catch (const CredentialsError &e) {
        m_janelas.mensagens().error(QStringLiteral("Erro ao conectar ao servidor\n") + e.text());
        return false;
    }
    ConexaoBD().close();
    QSqlDatabase db = Db::prepare(m_connection, s, Db::Mode::Main);
    try {
        Db::open(db, Db::Mode::Main);
    } catch (const DbError &e) {
        m_janelas.mensagens().error(QStringLiteral("Erro ao conectar ao servidor\n") + e.text());
        return false;
    }
    try {
        // An older database gets the wider password column and what else is missing.
        Schema::upgrade(db);
        Db::commit(db);
    } catch (const DbError &e) {
        m_janelas.mensagens().error(e.text());
        db.close();
        return false;
    }
    return true;
}

Login::Result ModuloDados::entra(PasswordPrompt &prompt)
{
    DireitoFaxina = false;
    Login login(ConexaoBD(), m_program);
    const Login::Result r = login.run(prompt, m_janelas.mensagens());
    if (r == Login::Result::LoggedIn)
        adotaOperador(login.operatorLoggedIn());
    return r;
}

void ModuloDados::adotaOperador(const Operator &op)
{
    operador = op;
    NomeOperador = op.login.left(25);
    DireitoCaixa = op.granted(QStringLiteral("caixa"));
    DireitoFaxina = op.granted(QStringLiteral("faxina"));
}

void ModuloDados::leParametros()
{
    try {
        QSqlQuery q = Db::exec(ConexaoBD(),
            "select tmparrumando, tmpcancela, tabprecos, horaencerradia, tmptolera, nome_empresa "
            "from parametr order by idparametro limit 1");
        const bool row = q.next();
        TempoArrumacao = row ? q.value(0).toInt() : 0;
        TempoCancelamento = row ? q.value(1).toInt() : 0;
        TabelaPrecos = row ? q.value(2).toString() : QString();
        const QString hora = row ? q.value(3).toString() : QString();
        const std::optional<int> h = Formats::paraInteiro(hora);
        if (!h) {
            // As the old start-up did: the values after the bad one stay unset.
            m_janelas.mensagens().error(QStringLiteral("'%1' não é um valor inteiro válido").arg(hora));
            return;
        }
        HoraEncerramentoDia = *h;
        TempoTolerancia = q.value(4).toInt();
        NomeEmpresa = q.value(5).toString();
    } catch (const DbError &e) {
        m_janelas.mensagens().error(e.text());
    }
}

void ModuloDados::DataModuleDestroy()
{
    QSqlDatabase db = ConexaoBD();
    if (!db.isOpen())
        return;
    // An orderly end keeps what was written since the last commit.
    try {
        Db::commit(db);
    } catch (const DbError &e) {
        std::fprintf(stderr, "commit at exit failed: %d %s\n", e.number(), qPrintable(e.text()));
    }
    db.close();
}

void ModuloDados::GravaAnormal(const QString &descricao, const QString &operador, const QString &tipo,
                            const QString &codigo)
{
    GravaAnormal(ConexaoBD(), descricao, operador, tipo, codigo);
}

void ModuloDados::GravaAnormal(const QSqlDatabase &db, const QString &descricao, const QString &operador,
                            const QString &tipo, const QString &codigo)
{
    if (!AnormalAtivo)
        return;
    Db::exec(db,
             "insert into anormal (datahora,codigo,tipo,descricao,operador) "
             "values (:Sdatahora,:Scodigo,:Stipo,:Sdescricao,:Soperador)",
             {{"Sdatahora", Clock::get().now()},
              {"Scodigo", cortaTexto(codigo, 3)},
              {"Stipo", cortaTexto(tipo, 1)},
              {"Sdescricao", cortaTexto(descricao, 250)},
              {"Soperador", cortaTexto(operador, 25)}});
}

void ModuloDados::GravaLogSistema(const QString &formulario, const QString &mensagem)
{
    Db::exec(ConexaoBD(),
             "insert into logsistema (datahora, usuario, formulario, mensagem) values "
             "(now(), :pidusuario, :pformulario, :pmensagem)",
             {{"pidusuario", cortaTexto(NomeOperador, 40)},
              {"pformulario", cortaTexto(formulario, 200)},
              {"pmensagem", cortaTexto(mensagem, 200)}});
}

void ModuloDados::GravaMovSoCon(const QString &operador, const QString &observacao, const QDateTime &datahora_e,
                             double perc_desc, Dinheiro v_desconto, Dinheiro v_consumo, Dinheiro v_fiado,
                             Dinheiro total_conta, Dinheiro dinheiro, Dinheiro cheque, Dinheiro cartao,
                             Dinheiro fiado, Dinheiro troco)
{
    Db::exec(ConexaoBD(),
             "insert into movsocon (datahora_e, v_consumo, perc_desc, v_desconto, v_fiado, total_conta, dinheiro, "
             "cheque, cartao, fiado, troco, operador, observacao) values (:datahora_e, :v_consumo, :perc_desc, "
             ":v_desconto, :v_fiado, :total_conta, :dinheiro, :cheque, :cartao, :fiado, :troco, :operador, "
             ":observacao)",
             {{"datahora_e", datahora_e},
              {"v_consumo", v_consumo.reais()},
              {"perc_desc", perc_desc},
              {"v_desconto", v_desconto.reais()},
              {"v_fiado", v_fiado.reais()},
              {"total_conta", total_conta.reais()},
              {"dinheiro", dinheiro.reais()},
              {"cheque", cheque.reais()},
              {"cartao", cartao.reais()},
              {"fiado", fiado.reais()},
              {"troco", troco.reais()},
              {"operador", cortaTexto(operador, 25)},
              {"observacao", cortaTexto(observacao, 250)}});
}

void ModuloDados::GravaMovEst(const QString &numero, int idproduto, const QDateTime &datahora_e,
                           const QString &descricao, int quantidade, Dinheiro unitario, Dinheiro valortot,
                           const QString &operador, const QString &prato)
{
    GravaMovEst({MovEst{numero, idproduto, datahora_e, descricao, quantidade, unitario, valortot, operador, prato}});
}

void ModuloDados::GravaMovEst(const QList<MovEst> &linhas)
{
    // Rows per statement, well under the protocol's 65535 placeholders.
    constexpr qsizetype porInsert = 500;
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += porInsert) {
        QString sql = QStringLiteral("insert into movest (numero, datahora_e, idproduto, descricao, quantidade, "
                                     "unitario, valortot, operador, prato) values ");
        QVariantMap binds;
        const qsizetype fim = qMin(linhas.size(), inicio + porInsert);
        for (qsizetype i = inicio; i < fim; ++i) {
            const MovEst &l = linhas[i];
            const QString n = QString::number(i - inicio);
            if (i > inicio)
                sql += QStringLiteral(", ");
            sql += QStringLiteral("(:numero%1, :datahora_e%1, :idproduto%1, :descricao%1, :quantidade%1, :unitario%1, "
                                  ":valortot%1, :operador%1, :prato%1)")
                       .arg(n);
            binds.insert(QStringLiteral("numero") + n, cortaTexto(l.numero, 5));
            binds.insert(QStringLiteral("datahora_e") + n, l.datahora_e);
            binds.insert(QStringLiteral("idproduto") + n, l.idproduto);
            binds.insert(QStringLiteral("descricao") + n, cortaTexto(l.descricao, 80));
            binds.insert(QStringLiteral("quantidade") + n, l.quantidade);
            binds.insert(QStringLiteral("unitario") + n, l.unitario.reais());
            binds.insert(QStringLiteral("valortot") + n, l.valortot.reais());
            binds.insert(QStringLiteral("operador") + n, cortaTexto(l.operador, 25));
            binds.insert(QStringLiteral("prato") + n, cortaTexto(l.prato, 1));
        }
        Db::exec(ConexaoBD(), sql, binds);
    }
}
