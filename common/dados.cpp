#include "dados.h"

#include "database.h"
#include "dialogs.h"
#include "fmconfigconexao.h"
#include "fmlogin.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QTranslator>
#include <list>
#include <optional>

namespace {

class Janelas : public JanelasDados {
public:
    // The service in place at each box, so a test's scripted boxes answer.
    OperatorPrompt &mensagens() override { return Dialogs::get(); }
    bool configuraConexao(IniFile &ini, const QSqlDatabase &db) override
    {
        TfmConfigConexao dialog(ini, db);
        return dialog.exec() == QDialog::Accepted;
    }
    std::unique_ptr<PasswordPrompt> janelaLogin() override { return std::make_unique<TfmLogin>(); }
};

Janelas janelas;

} // namespace

void preparaAplicacao(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    else
        delete qt;
}

TdmDados::TdmDados(Login::Program program, QObject *parent, const QString &connection)
    : ModuloDados(janelas, program, parent, connection)
{
}

namespace {

// A unit that wrote nothing ends here, so its reads hold no metadata locks while the
// program sits idle; writes wait for their own handler's (or the periodic) commit.
// Only once `depoisDe` ms have passed since the connection's unit last ended, when
// given. The work is done: a failure here undoes nothing, and a lost connection is
// met by the next unit that needs the server.
void encerraLeitura(qint64 depoisDe = 0)
{
    if (!dmDados)
        return;
    const QSqlDatabase db = dmDados->ConexaoBD();
    if (!db.isOpen() || Db::pendingWork(db) || (depoisDe > 0 && Db::sinceUnitEnded(db) < depoisDe))
        return;
    try {
        Db::commit(db);
    } catch (const DbError &) {
    }
}

// Ticks whose work is running: a unit nested in one (a list's handler that a
// tick's refresh sets off) is part of that tick and reports as a tick does.
int tiquesEmCurso = 0;

// How long the reads of ticks may stay open: the front desk's heartbeat. While they
// are open no other program can change the structure of the tables they read (an
// upgrade's ALTER, a LOCK TABLES), and every station's read of those tables queues
// behind the waiting change; ending them once a heartbeat costs at most one command.
constexpr qint64 leituraDosTiques = 10000;

// Wake-ups of the event loop: the units run between two are steps of one operator's
// action (a handler reading one list after another, a window's show), which says
// once that the server is away. The next action comes with a later wake-up.
quint64 passos = 0;
std::optional<quint64> perdaDitaNoPasso;
// Boxes that said the loss: one said by a unit nested in another (a window the
// action opened) says it for the outer unit too.
int perdasDitas = 0;

// The boxes of failed ticks, shown one at a time: the first is open (or about to be),
// the others wait for it. A tick that meets a fault already waiting joins its box,
// and is released when that box is answered.
struct CaixaDeTique {
    QString falha;
    std::function<void()> caixa;
    QPointer<QObject> contexto;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> fins;
};
std::list<CaixaDeTique> caixasDeTique;

void mostraCaixaDeTique()
{
    if (caixasDeTique.empty())
        return;
    // It stays first while open, so a tick failing meanwhile for the same reason joins it.
    if (caixasDeTique.front().contexto)
        caixasDeTique.front().caixa();
    const CaixaDeTique feita = std::move(caixasDeTique.front());
    caixasDeTique.pop_front();
    for (const auto &[contexto, fim] : feita.fins)
        if (contexto && fim)
            fim();
    if (!caixasDeTique.empty())
        QTimer::singleShot(0, qApp, mostraCaixaDeTique);
}

void esperaCaixa(QObject *contexto, const QString &falha, const std::function<void()> &caixa,
                 const std::function<void()> &fim)
{
    for (CaixaDeTique &c : caixasDeTique) {
        if (c.falha == falha) {
            c.fins.append({contexto, fim});
            return;
        }
    }
    caixasDeTique.push_back({falha, caixa, contexto, {{contexto, fim}}});
    if (caixasDeTique.size() == 1)
        QTimer::singleShot(0, qApp, mostraCaixaDeTique);
}

QString textoDa(const std::exception &e)
{
    const auto *erro = dynamic_cast<const DbError *>(&e);
    return erro ? erro->text() : QString::fromUtf8(e.what());
}

quint64 passoAtual()
{
    static bool contando = false;
    if (!std::exchange(contando, true))
        if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
            QObject::connect(d, &QAbstractEventDispatcher::awake, [] { ++passos; });
    return passos;
}

} // namespace

JanelaDoOperador::JanelaDoOperador() : m_tiques(std::exchange(tiquesEmCurso, 0)) {}

JanelaDoOperador::~JanelaDoOperador() { tiquesEmCurso += m_tiques; }

bool executaTique(QObject *contexto, const std::function<void()> &work, const std::function<void()> &fim)
{
    std::function<void()> caixa;
    QString falha;
    if (!dmDados || dmDados->reconecta()) {
        try {
            {
                ++tiquesEmCurso;
                const auto fora = qScopeGuard([] { --tiquesEmCurso; });
                work();
            }
            // A polling tick stays one question to the server: its reads end with the
            // first tick a heartbeat after the last end of the connection's unit.
            if (tiquesEmCurso == 0)
                encerraLeitura(leituraDosTiques);
            if (fim)
                fim();
            return true;
        } catch (const std::exception &e) {
            falha = textoDa(e);
            caixa = dmDados ? dmDados->desfazTique(e)
                            : [texto = QString::fromUtf8(e.what())] { Dialogs::error(texto); };
        } catch (...) {
            if (dmDados)
                Db::rollbackQuietly(dmDados->ConexaoBD());
            falha = QStringLiteral("Erro inesperado");
            caixa = [] { Dialogs::error(QStringLiteral("Erro inesperado")); };
        }
    }
    if (!caixa) {
        if (fim)
            fim();
        return false;
    }
    if (!contexto)
        contexto = dmDados ? static_cast<QObject *>(dmDados) : qApp;
    esperaCaixa(contexto, falha, caixa, fim);
    return false;
}

bool executaUnidade(const std::function<void()> &work, const QString &prefixo,
                    const std::function<void()> &largaUnidade)
{
    if (tiquesEmCurso > 0)
        return executaTique(nullptr, work, {});
    // Whether the loss is still to be said in this step; noted once its box is answered,
    // as the rest of the action goes on in the same step.
    const int ditasAntes = perdasDitas;
    const auto dizPerda = [ditasAntes] { return perdaDitaNoPasso != passoAtual() && perdasDitas == ditasAntes; };
    const auto disse = [] {
        ++perdasDitas;
        perdaDitaNoPasso = passoAtual();
    };
    // While the server is away nothing runs, and each action of the operator says so.
    if (dmDados && !dmDados->reconecta()) {
        if (dizPerda()) {
            Dialogs::error(ModuloDados::TextoSemConexao);
            disse();
        }
        return false;
    }
    // A loss met from here on is a new one.
    perdaDitaNoPasso.reset();
    try {
        work();
        encerraLeitura();
        return true;
    } catch (const std::exception &e) {
        if (dmDados) {
            const bool diz = dizPerda();
            dmDados->desfaz(e, prefixo, largaUnidade, diz);
            if (diz && dmDados->servidorAusente())
                disse();
        } else {
            Dialogs::error(prefixo + QString::fromUtf8(e.what()));
        }
    } catch (...) {
        if (dmDados)
            Db::rollbackQuietly(dmDados->ConexaoBD());
        Dialogs::error(QStringLiteral("Erro inesperado"));
    }
    return false;
}

const QString TextoLeituraSemConexao = QStringLiteral(
    "Não foi possível ler a lista: sem conexão com o servidor de banco de dados. O sistema volta a funcionar "
    "sozinho quando o servidor responder.");

TrocaTextos::TrocaTextos(const QStringList &textos, const QString &por)
    : m_antes(Dialogs::get()), m_textos(textos), m_por(por)
{
    Dialogs::set(this);
}

TrocaTextos::~TrocaTextos() { Dialogs::set(&m_antes); }

int TrocaTextos::show(const Message &m)
{
    Message texto = m;
    if (m_textos.contains(texto.text))
        texto.text = m_por;
    return m_antes.show(texto);
}

std::optional<QString> TrocaTextos::input(const QString &caption, const QString &prompt, const QString &value,
                                          bool password, int maxLength)
{
    return m_antes.input(caption, prompt, value, password, maxLength);
}

bool executaLeitura(const std::function<void()> &leitura)
{
    // A server known away was said already, by the unit that met the loss.
    if (dmDados && !dmDados->reconecta())
        return false;
    // The lost connection is said in the read's words.
    TrocaTextos caixas({ModuloDados::TextoSemConexao}, TextoLeituraSemConexao);
    return executaUnidade(leitura, QStringLiteral("Não foi possível ler a lista. Mensagem: \n"));
}
