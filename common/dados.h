#pragma once
#include "modulodados.h"

class QApplication;

// Portuguese texts for the toolkit's own buttons, and the decimal comma.
void preparaAplicacao(QApplication &app);

// The data module of the two main programs with its windows: the message boxes,
// the connection dialog and the login window.
class TdmDados : public ModuloDados {
    Q_OBJECT
public:
    explicit TdmDados(Login::Program program, QObject *parent = nullptr,
                      const QString &connection = QStringLiteral("ConexaoBD"));
};

// Runs one handler's unit of work: any failure rolls the data module's connection
// back and shows the error box, its text after `prefixo`. False when it failed.
// `largaUnidade` runs before the box of a lost connection, so the handler lets go
// of its re-entry flag and a timer goes on ticking while the box waits.
bool executaUnidade(const std::function<void()> &work, const QString &prefixo = {},
                    const std::function<void()> &largaUnidade = {});
