#include "apptitle.h"

namespace {
QString &title()
{
    static QString t;
    return t;
}
} // namespace

void AppTitle::set(const QString &t) { title() = t; }

QString AppTitle::get() { return title(); }
