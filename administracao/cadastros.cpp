/*
 * Validators that keep a line edit to a set of characters, a maximum length and optionally
 * capitals, plus a helper that installs one on an edit. The validator checks each text in full and
 * answers only Acceptable or Invalid, never Intermediate.
 */
#include "cadastros.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace administracao {

FiltroEdicao::FiltroEdicao(QObject *parent, const QString &permitidos, int maximo, bool maiusculas)
    : QValidator(parent), m_permitidos(permitidos), m_maximo(maximo), m_maiusculas(maiusculas)
{
}

// Example: with permitidos "0-9," the pattern is "^[0-9,]*$", so "12,5" passes and "1.5" is
// Invalid. An empty text always matches.
QValidator::State FiltroEdicao::validate(QString &input, int &) const
{
    // The capitals are written back into the text under edit, before the length and character
    // checks.
    if (m_maiusculas)
        input = input.toUpper();
    // A maximo of 0 or less means no length limit.
    if (m_maximo > 0 && input.size() > m_maximo)
        return Invalid;
    if (!m_permitidos.isEmpty()) {
        // Each thread compiles each character class once and reuses it for every later check.
        static thread_local QHash<QString, QRegularExpression> cache;
        auto it = cache.find(m_permitidos);
        if (it == cache.end())
            it = cache.insert(m_permitidos, QRegularExpression(QStringLiteral("^[%1]*$").arg(m_permitidos)));
        if (!it->match(input).hasMatch())
            return Invalid;
    }
    return Acceptable;
}

// The edit is the validator's parent, so the validator is removed together with the edit.
void filtra(QLineEdit *edit, const QString &permitidos, int maximo, bool maiusculas)
{
    edit->setValidator(new FiltroEdicao(edit, permitidos, maximo, maiusculas));
}

} // namespace administracao
