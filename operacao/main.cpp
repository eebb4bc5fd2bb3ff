/*
 * Starts the operation program with TfmMain as its main window.
 */
#include "fmmain.h"
#include "programa.h"

int main(int argc, char *argv[])
{
    return executaPrograma<operacao::TfmMain>(argc, argv, QStringLiteral("operacao"), Login::Program::Operacao);
}
