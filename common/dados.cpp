#include "dados.h"

#include "database.h"
#include "dialogs.h"
#include "fmconfigconexao.h"
#include "fmlogin.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

bool executaUnidade(const std::function<void()> &work, const QString &prefixo,
                    const std::function<void()> &largaUnidade)
{
    // While the server is away nothing runs; the loss was said once already.
    if (dmDados && !dmDados->reconecta())
        return false;
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        if (dmDados)
            dmDados->desfaz(e, prefixo, largaUnidade);
        else
            Dialogs::error(prefixo + QString::fromUtf8(e.what()));
    } catch (...) {
        if (dmDados)
            Db::rollbackQuietly(dmDados->ConexaoBD());
        Dialogs::error(QStringLiteral("Erro inesperado"));
    }
    return false;
}
