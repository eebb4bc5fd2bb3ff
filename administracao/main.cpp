/*
 * Starts the administration program with TfmMain as its main window, through executaPrograma.
 */
#include "fmmain.h"
#include "programa.h"

int main(int argc, char *argv[])
{
    return executaPrograma<administracao::TfmMain>(argc, argv, QStringLiteral("administracao"),
                                                   Login::Program::Administracao);
}
