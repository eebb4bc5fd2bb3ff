#pragma once
#include <QString>
#include <optional>

// What code without windows asks or tells the operator. The programs answer
// through their message boxes (Dialogs), tests through the scripted boxes; the
// caller hands it in, so a rule never opens a box itself.
class OperatorPrompt {
public:
    enum Kind { Error, Warning, Information, Confirmation, Plain };
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };

    struct Message {
        Kind kind = Plain;
        QString caption; // empty: the program's title
        QString text;
        int buttons = Ok;
        int defaultButton = 0; // 0: the toolkit's choice
    };

    virtual ~OperatorPrompt() = default;
    // Shows the message and returns the button pressed (Cancel when it is closed).
    virtual int show(const Message &m) = 0;
    // A small input; nullopt when cancelled. `password` hides the typing.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt, const QString &value,
                                         bool password = false, int maxLength = 0) = 0;

    void error(const QString &text) { show({Error, {}, text, Ok}); }
    void warning(const QString &text) { show({Warning, {}, text, Ok}); }
    void information(const QString &text) { show({Information, {}, text, Ok}); }
    // The plain box captioned "Aviso".
    void aviso(const QString &text) { show({Plain, QStringLiteral("Aviso"), text, Ok}); }
    // A plain box with the program's title.
    void plain(const QString &text) { show({Plain, {}, text, Ok}); }
    // Yes/No: true for Yes.
    bool yesNo(const QString &text, Kind kind = Confirmation, const QString &caption = {})
    {
        return show({kind, caption, text, Yes | No}) == Yes;
    }
    int yesNoCancel(const QString &text, Kind kind = Confirmation, const QString &caption = {})
    {
        return show({kind, caption, text, Yes | No | Cancel});
    }
};
