#include "loggedin.h"
#include "scripteddialogs.h"

std::unique_ptr<TdmDados> loggedIn(Login::Program program, const QString &operador, const QString &connection)
{
    auto dm = std::make_unique<TdmDados>(program, nullptr, connection);
    dm->abreConfiguracao();
    ScriptedDialogs noBox;
    if (!dm->conecta())
        qFatal("data module did not connect: %s", qPrintable(noBox.report()));
    dm->NomeOperador = operador;
    return dm;
}
