// One front desk of the idle-stations benchmark: the program's own start-up and
// main window with its timers, logged in through the same login code as the
// login window. The password comes on standard input, so the benchmark needs
// no way into the shipped program. Prints "pronto" once the window is up.
#include "dados.h"
#include "fmmain.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// The operator's typing: one line of standard input per attempt.
class SenhaDaEntrada : public PasswordPrompt {
public:
    std::optional<QString> ask() override
    {
        std::string linha;
        if (!std::getline(std::cin, linha))
            return std::nullopt;
        return QString::fromStdString(linha);
    }
    void clear() override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("operacao"));
    app.setApplicationVersion(QStringLiteral(MOTEL_FILE_VERSION));
    preparaAplicacao(app);

    TdmDados dm(Login::Program::Operacao);
    SenhaDaEntrada senha;
    if (!dm.DataModule1Create(&senha))
        return dm.exitCode() ? dm.exitCode() : 1;
    operacao::TfmMain window;
    window.show();
    QTimer::singleShot(0, [] {
        std::puts("pronto");
        std::fflush(stdout);
    });
    return app.exec();
}
