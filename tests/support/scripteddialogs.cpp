#include "scripteddialogs.h"

ScriptedDialogs::ScriptedDialogs() : m_previous(&Dialogs::get()) { Dialogs::set(this); }
// A script set up for one step gives the boxes back to the one that stood before it.
ScriptedDialogs::~ScriptedDialogs()
{
    if (&Dialogs::get() == this)
        Dialogs::set(m_previous);
}

ScriptedDialogs &ScriptedDialogs::expect(const QString &text, int answer)
{
    m_queue.append({false, false, text, answer, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectPrefix(const QString &prefix, int answer)
{
    m_queue.append({false, true, prefix, answer, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectInput(const QString &prompt, std::optional<QString> answer)
{
    m_queue.append({true, false, prompt, Ok, answer});
    return *this;
}

int ScriptedDialogs::show(const Message &m)
{
    shown.append(m);
    if (meanwhile && m.text == when)
        meanwhile();
    if (!m_queue.isEmpty() && !m_queue.first().input) {
        const Expect e = m_queue.first();
        if (e.prefix ? m.text.startsWith(e.text) : m.text == e.text) {
            m_queue.removeFirst();
            return e.answer;
        }
    }
    unexpected << m.text;
    return (m.buttons & Cancel) ? Cancel : (m.buttons & No) ? No : Ok;
}

std::optional<QString> ScriptedDialogs::input(const QString &caption, const QString &prompt, const QString &value,
                                              bool, int)
{
    shown.append({Plain, caption, prompt, Ok});
    if (!m_queue.isEmpty() && m_queue.first().input && m_queue.first().text == prompt) {
        const Expect e = m_queue.takeFirst();
        return e.inputAnswer;
    }
    unexpected << "input: " + prompt + " [" + value + "]";
    return std::nullopt;
}

QStringList ScriptedDialogs::pending() const
{
    QStringList out;
    for (const Expect &e : m_queue)
        out << (e.input ? "input: " : "") + e.text;
    return out;
}

QString ScriptedDialogs::report() const
{
    return QStringLiteral("unexpected boxes: [%1]; expected but not shown: [%2]")
        .arg(unexpected.join(" | "), pending().join(" | "));
}
