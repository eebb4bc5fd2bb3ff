#include "deskfixture.h"

#include "database.h"
#include "doorboard.h"
#include "firetimer.h"

#include <QSqlDatabase>
#include <QtTest>

void DeskFixture::openStation(const char *name)
{
    QVERIFY(m_home.isValid());
    qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
    qputenv("MOTEL_DRIVE_C", m_home.path().toLocal8Bit());
    m_db = std::make_unique<TestDb>(name);
}

void DeskFixture::gravaEmOutraEstacao(const QString &sql, Db::Binds binds, QTimer *tique)
{
    Db::exec(m_db->second(), sql, binds);
    Db::commit(m_db->second());
    if (tique)
        fireOnce(tique);
}

void DeskFixture::startTest(const QStringList &tables, bool standardClass)
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    Db::commit(m_db->second());
    m_db->truncate(tables);
    if (standardClass)
        Db::exec(m_db->db(),
                 "insert into classif (codigo, descricao, pontuacaoporvisita) values ('00001', 'Standard', 0)");
    Db::commit(m_db->db());
}

void DeskFixture::endTest()
{
    m_dm.reset();
    Doors::setBoard(nullptr);
    m_clock.reset();
    const auto dialogs = std::move(m_dialogs);
    QVERIFY_DIALOGS(*dialogs);
}

namespace {
// Names as the guest registration keeps them, the longest first.
const QStringList hospedes{"BEATRIZ CAVALCANTI DE ALBUQUERQUE", "CARLOS EDUARDO MAGALHÃES PINTO",
                           "MARIA APARECIDA DOS SANTOS OLIVEIRA", "JOÃO BATISTA FIGUEIREDO NETO",
                           "ANA PAULA RODRIGUES DE MENEZES", "FRANCISCO DE ASSIS VASCONCELOS"};
// "Sangria: " or "Reforço: ", the text and the authorisation, 100 characters in all.
QString lancamento(const QString &tipo, const QString &texto)
{
    const QString fim = QStringLiteral(" - Autorizado por ADMINISTRADOR");
    return tipo + texto.left(100 - tipo.size() - fim.size()) + fim;
}
} // namespace

QStringList DeskFixture::lancamentosDaNoite()
{
    return {QStringLiteral("Abertura do caixa"),
            lancamento(QStringLiteral("Sangria: "),
                       QStringLiteral("Pagamento do fornecedor de bebidas, gelo e carvão da semana inteira")),
            lancamento(QStringLiteral("Reforço: "),
                       QStringLiteral("Troco para a madrugada trazido do cofre da gerência pelo proprietário")),
            QStringLiteral("Ocupação de quarto 07")};
}

void DeskFixture::noiteMovimentada(const QDateTime &agora)
{
    QSqlDatabase db = m_db->db();
    Db::exec(db, "insert into classif (codigo, descricao, pontuacaoporvisita) values "
                 "('00002', 'Suíte Master Hidromassagem', 0)");
    const QString dia = agora.toString("yyyy/MM/dd");
    for (int n = 1; n <= 14; ++n) {
        const QString numero = QString::asprintf("%02d", n);
        const QDateTime entrada = agora.addSecs(-3600 * (n % 5 + 1) - 60 * n);
        // A raised call, a call to come, a guest who asked not to be called.
        const QString chamar = n % 3 == 0   ? "*" + dia + " 23:45"
                               : n % 3 == 1 ? dia + " 23:50"
                                            : QStringLiteral("* Não chamar");
        Db::exec(db, "insert into aptos (numero, descricao, classificacao, situacao, datahora_e, datahora_s, chamar, "
                     "hospede, tipohosp, usarporta, porta, descricaoparaportas, situacaodaporta) values "
                     "(:n, :d, '00002', '1', :e, :s, :c, :h, :t, -2, :p, :n, 'F')",
                 {{"n", numero},
                  {"d", "Suíte Master Hidromassagem " + numero},
                  {"e", entrada},
                  {"s", n % 2 ? QVariant(agora.addSecs(-60 * n)) : QVariant()},
                  {"c", chamar},
                  {"h", hospedes.at(n % hospedes.size())},
                  {"t", n % 4 ? QStringLiteral("10") : QStringLiteral("100")},
                  {"p", n}});
    }
    for (int n = 15; n <= 17; ++n)
        Db::exec(db, "insert into aptos (numero, descricao, classificacao, situacao, data_rodizio, chamar, usarporta, "
                     "porta, descricaoparaportas, situacaodaporta) values "
                     "(:n, :d, '00002', '0', :r, :c, -2, :p, :n, 'A')",
                 {{"n", QString::number(n)},
                  {"d", "Suíte Master Hidromassagem " + QString::number(n)},
                  {"r", agora.addSecs(-60 * n)},
                  {"c", n == 15 ? "&" + dia + " 23:55" : QStringLiteral("&$02:00")},
                  {"p", n}});
    for (int n = 18; n <= 19; ++n)
        Db::exec(db, "insert into aptos (numero, descricao, classificacao, situacao, datahora_s, iniciofaxina, "
                     "usarporta, porta, descricaoparaportas, situacaodaporta) values "
                     "(:n, :d, '00002', '2', :s, :s, -2, :p, :n, 'A')",
                 {{"n", QString::number(n)},
                  {"d", "Suíte Master Hidromassagem " + QString::number(n)},
                  {"s", agora.addSecs(-60 * n)},
                  {"p", n}});
    // The book: the opening, a withdrawal, a reinforcement and a stay, each with its running balance.
    const QStringList textos = lancamentosDaNoite();
    const double entradas[] = {0, 0, 300, 12345.67};
    const double saidas[] = {0, 250, 0, 0};
    double saldo = 0;
    for (int i = 0; i < textos.size(); ++i) {
        saldo += entradas[i] - saidas[i];
        Db::exec(db, "insert into caixa (datahora, descricao, observacao, entrada, saida, saldo, login) values "
                     "(:d, :t, '', :e, :s, :b, 'ADMINISTRADOR')",
                 {{"d", agora.addSecs(-600 * (textos.size() - i))},
                  {"t", textos.at(i)},
                  {"e", entradas[i]},
                  {"s", saidas[i]},
                  {"b", saldo}});
    }
    Db::commit(db);
}
