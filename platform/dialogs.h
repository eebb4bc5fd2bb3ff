#pragma once
#include "operatorprompt.h"

// Every message box and question of the suite goes through here, so tests can
// script the answers and check the exact texts. Code without windows gets the
// service handed in as its OperatorPrompt.
class Dialogs : public OperatorPrompt {
public:
    static Dialogs &get();
    // nullptr puts the widget implementation back.
    static void set(Dialogs *dialogs);

    // The toolkit's message dialog with OK.
    static void error(const QString &text) { get().show({Error, {}, text, Ok}); }
    static void warning(const QString &text) { get().show({Warning, {}, text, Ok}); }
    static void information(const QString &text) { get().show({Information, {}, text, Ok}); }
    // The operating system's plain box captioned "Aviso".
    static void aviso(const QString &text) { get().show({Plain, QStringLiteral("Aviso"), text, Ok}); }
    // A plain box with the program's title.
    static void plain(const QString &text) { get().show({Plain, {}, text, Ok}); }
    // Confirmation with Yes/No: true for Yes.
    static bool yesNo(const QString &text, Kind kind = Confirmation, const QString &caption = {})
    {
        return get().show({kind, caption, text, Yes | No}) == Yes;
    }
    static int yesNoCancel(const QString &text, Kind kind = Confirmation, const QString &caption = {})
    {
        return get().show({kind, caption, text, Yes | No | Cancel});
    }
};

// The real boxes, on QMessageBox and QInputDialog.
class WidgetDialogs : public Dialogs {
public:
    int show(const Message &m) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &value,
                                 bool password, int maxLength) override;
};
