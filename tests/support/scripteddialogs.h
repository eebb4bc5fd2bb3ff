#pragma once
#include "dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

// Dialogs for tests: each expected box is given with its exact text and the
// answer; an unexpected box is recorded as a failure (and answered Cancel/No).
// Installed for its lifetime; the service that stood before comes back after it.
class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Expects a box with exactly `text`, answered with `answer`.
    ScriptedDialogs &expect(const QString &text, int answer = Ok);
    // Expects a box whose text starts with `prefix`.
    ScriptedDialogs &expectPrefix(const QString &prefix, int answer = Ok);
    // Expects an input box whose prompt is `prompt`; nullopt answers Cancel.
    ScriptedDialogs &expectInput(const QString &prompt, std::optional<QString> answer);

    int show(const Message &m) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &value,
                                 bool password, int maxLength) override;

    // Runs `meanwhile` when a box with exactly `when` is shown, before it is
    // answered: what the timers or another station do while that box is open.
    QString when;
    std::function<void()> meanwhile;

    // Every box shown so far, in order.
    QList<Message> shown;
    // Texts of boxes nobody expected, and expectations never met.
    QStringList unexpected;
    QStringList pending() const;
    // True when every expectation was met and nothing unexpected came.
    bool done() const { return unexpected.isEmpty() && pending().isEmpty(); }
    QString report() const;

private:
    struct Expect {
        bool input = false;
        bool prefix = false;
        QString text;
        int answer = Ok;
        std::optional<QString> inputAnswer;
    };
    QList<Expect> m_queue;
    Dialogs *m_previous;
};

// QVERIFY2 on a ScriptedDialogs: every box came and nothing else.
#define QVERIFY_DIALOGS(d) QVERIFY2((d).done(), qPrintable((d).report()))
