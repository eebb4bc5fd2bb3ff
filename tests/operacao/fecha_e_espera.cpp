// Closes room argv[1] as the front desk does and stops after the step argv[2]
// ("fim": after the commit), saying "parado" and waiting to be killed, or to
// read "segue" on its input and go on.
#include "caixa.h"
#include "contapronta.h"
#include "dados.h"
#include "database.h"
#include "fechamento.h"
#include "loggedin.h"
#include "scripteddialogs.h"
#include "stationsettings.h"

#include <QApplication>
#include <cstdio>
#include <unistd.h>

using namespace operacao;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const int codigo = QByteArray(argv[1]).toInt();
    const QByteArray passo = argv[2];
    const QDateTime saida(QDate(2026, 5, 4), QTime(23, 0));
    const QDateTime agora(QDate(2026, 5, 4), QTime(23, 1, 7));
    ScriptedDialogs semCaixas;
    auto dm = loggedIn(Login::Program::Operacao, "ANA");
    dm->leParametros();
    StationSettings config(*dm->ArquivoIni);
    auto conta = contaPronta(dm->ConexaoBD(), config, codigo, saida, Dinheiro::centavos(5000));
    Caixa caixa(dm->ConexaoBD());
    Fechamento f(dm->ConexaoBD(), config, *conta, caixa);
    f.pedeTexto = [](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("obs")); };
    const auto espera = [] {
        std::puts("parado");
        std::fflush(stdout);
        char linha[16];
        if (std::fgets(linha, sizeof linha, stdin) && QByteArray(linha).trimmed() == "segue")
            return;
        for (;;)
            pause();
    };
    f.depoisDe = [&](const char *n) {
        if (passo == n)
            espera();
    };
    try {
        if (!f.buSairClick(QStringLiteral("ANA"), agora).gravou || !semCaixas.done())
            return 1;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%d %s\n", e.number(), qPrintable(e.text()));
        return 3;
    }
    if (passo == "fim")
        espera();
    return 0;
}
