#pragma once
#include "dialogs.h"
#include "modulodados.h"

#include <QStringList>

class QApplication;
class QObject;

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

// Runs one timer tick's unit of work. No box is shown inside the tick (Qt does not
// fire a timer again while its tick is on the stack): a lost or away server is said
// by the status line only (servidorMudou); any other failure is rolled back and its
// box shown once the tick has returned, from the event loop, while `contexto` lives.
// `fim` runs when the unit is over: at once, or once that box is answered, so the
// timer's re-entry flag it releases holds back its next ticks meanwhile and a
// repeated failure never stacks a box per tick. One fault met by several ticks (a
// table gone that two timers read) is one box, whose answer releases them all; a
// box of another fault waits until the open one is answered. A unit run inside the
// tick's work (a handler its refresh sets off) reports as the tick does. False when
// it failed or did not run. What the ticks only read is ended by the first tick
// that ends a heartbeat (10 s) or more after the connection's unit last ended.
bool executaTique(QObject *contexto, const std::function<void()> &work, const std::function<void()> &fim);

// While it lives, a window that a tick opened (a wake-up alarm, a closing reminder,
// the door-line alarm) waits for the operator: what its answer runs, inside the
// window or after it closes, is the operator's action (executaUnidade says a failure
// in its box), never the tick's. The ticks that fire meanwhile are ticks of their own.
class JanelaDoOperador {
public:
    JanelaDoOperador();
    ~JanelaDoOperador();
    JanelaDoOperador(const JanelaDoOperador &) = delete;
    JanelaDoOperador &operator=(const JanelaDoOperador &) = delete;

private:
    int m_tiques;
};

// Runs one operator's action as a unit of work: any failure rolls the data module's
// connection back and shows the error box, its text after `prefixo`; an action that
// could not run because the server is away says so every time. False when it failed.
// `largaUnidade` runs before the box of a lost connection, so the handler lets go
// of its re-entry flag. A unit that wrote nothing is ended when it ends, so no read
// keeps a transaction (and its tables' metadata locks) open.
bool executaUnidade(const std::function<void()> &work, const QString &prefixo = {},
                    const std::function<void()> &largaUnidade = {});

// While it lives, the boxes say `por` in place of any of `textos`: the words of the
// action under way for a loss that the data module says in general terms.
class TrocaTextos : public Dialogs {
public:
    TrocaTextos(const QStringList &textos, const QString &por);
    ~TrocaTextos() override;
    TrocaTextos(const TrocaTextos &) = delete;
    TrocaTextos &operator=(const TrocaTextos &) = delete;
    int show(const Message &m) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &value, bool password,
                                 int maxLength) override;

private:
    Dialogs &m_antes;
    QStringList m_textos;
    QString m_por;
};

// A read after a commit (a list refreshed), as a unit of its own: what was committed
// stays so, and a failure says only that the list could not be read, never that
// the work was undone. False when it failed.
bool executaLeitura(const std::function<void()> &leitura);
extern const QString TextoLeituraSemConexao;
