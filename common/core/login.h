#pragma once
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

class OperatorPrompt;

// Where the operator types the password: the login window, or a script in tests.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // The typed text, or nullopt when the operator gave up.
    virtual std::optional<QString> ask() = 0;
    // Empties what was typed (after a password nobody has).
    virtual void clear() = 0;
};

// The operator who logged in: the `controle` row without its password.
struct Operator {
    int id = 0;      // idcontrole
    QString login;   // up to 25 characters
    QSqlRecord row;  // every right column, for the menu rights

    // A right of the row: NULL and 0 grant it, anything else denies it.
    bool granted(const QString &column) const;
};

// The password login of the two main programs. Passwords are checked against
// each operator in the server's order and the first match wins, so two operators
// who share a password behave as they always did.
class Login {
public:
    enum class Program { Operacao, Administracao };
    enum class Check { Accepted, Unknown, Refused };
    enum class Result { LoggedIn, Cancelled, TooManyAttempts };

    static constexpr int attempts = 3;
    // Longest password the login box takes.
    static constexpr int maxLength = 15;

    Login(QSqlDatabase db, Program program);

    // One typed password. A legacy clear-text row that matches is rehashed and
    // committed at once. Throws DbError.
    Check check(const QString &typed);
    // The operator whose password is `typed`, rights unchecked: the first match
    // in the server's order. A legacy clear-text row that matches is rehashed and
    // committed at once. Throws DbError.
    std::optional<Operator> identify(const QString &typed);
    // The refusal text of the last Refused check.
    QString refusal() const { return m_refusal; }

    // Up to three attempts, each failure with its box in `mensagens` ("Operador
    // não cadastrado!" empties the box, a refused operator keeps the text).
    Result run(PasswordPrompt &prompt, OperatorPrompt &mensagens);

    // Valid after Accepted / LoggedIn.
    const Operator &operatorLoggedIn() const { return m_operator; }

    static bool granted(const QVariant &right);

private:
    QSqlDatabase m_db;
    Program m_program;
    Operator m_operator;
    QString m_refusal;
};
