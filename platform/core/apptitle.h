#pragma once
#include <QString>

// The program's title: the caption of most of its dialogs and of the plain box.
// It is kept here and not as Qt's application display name, because Qt appends
// that name to the caption of every window ("Operação — …"), and the captions
// must read exactly as the program gives them.
class AppTitle {
public:
    static void set(const QString &title);
    // Empty until the program sets it.
    static QString get();
};
