/*
 * Login checks a typed password against every controle row in idcontrole order and takes the first
 * match. check() then applies the ope right, plus adm for Administracao, and run() repeats this up
 * to `attempts` times. The senha column is removed before the row is handed out as an Operator.
 */
#include "login.h"

#include "database.h"
#include "operatorprompt.h"
#include "password.h"

bool Operator::granted(const QString &column) const
{
    return Login::granted(row.value(column));
}

Login::Login(QSqlDatabase db, Program program) : m_db(std::move(db)), m_program(program) {}

bool Login::granted(const QVariant &right)
{
    return right.isNull() || right.toInt() == 0;
}

std::optional<Operator> Login::identify(const QString &typed)
{
    // Nobody logs in with an empty password, whatever a row holds.
    if (Password::normalize(typed).isEmpty())
        return std::nullopt;

    QSqlQuery q = Db::exec(m_db, "select * from controle order by idcontrole");
    std::optional<QSqlRecord> found;
    while (q.next()) {
        const QString stored = q.value("senha").toString();
        // A row with no stored password never matches, even for typed text that would otherwise
        // compare equal.
        if (stored.isEmpty())
            continue;
        if (Password::matches(stored, typed)) {
            found = q.record();
            break;
        }
    }
    // Releases the result set before the update runs on the same connection.
    q.finish();
    if (!found)
        return std::nullopt;

    const QString stored = found->value("senha").toString();
    const int id = found->value("idcontrole").toInt();
    if (!Password::isHash(stored)) {
        // A password still kept in the clear is hashed the first time it is used.
        Db::exec(m_db, "update controle set senha = :hash where idcontrole = :id and senha = :old",
                 {{"hash", Password::hash(typed)}, {"id", id}, {"old", stored}});
        Db::commit(m_db);
    }
    found->remove(found->indexOf("senha"));
    Operator o;
    o.id = id;
    o.login = found->value("login").toString().left(25);
    o.row = *found;
    return o;
}

Login::Check Login::check(const QString &typed)
{
    // Cleared on every check, so refusal() never shows the text of an earlier attempt.
    m_refusal.clear();
    const std::optional<Operator> found = identify(typed);
    if (!found)
        return Check::Unknown;
    if (!found->granted("ope")) {
        m_refusal = QStringLiteral("Operador não autorizado para acessar o módulo operação!");
        return Check::Refused;
    }
    // Administracao needs both the ope and the adm rights.
    if (m_program == Program::Administracao && !found->granted("adm")) {
        m_refusal = QStringLiteral("Operador não autorizado para acessar o módulo administração!");
        return Check::Refused;
    }
    m_operator = *found;
    return Check::Accepted;
}

Login::Result Login::run(PasswordPrompt &prompt, OperatorPrompt &mensagens)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::optional<QString> typed = prompt.ask();
        if (!typed)
            return Result::Cancelled;
        switch (check(*typed)) {
        case Check::Accepted:
            return Result::LoggedIn;
        case Check::Unknown:
            mensagens.error(QStringLiteral("Operador não cadastrado!"));
            // Every outcome, including a refusal, uses up one attempt; only an unknown password
            // empties the box.
            prompt.clear();
            break;
        case Check::Refused:
            mensagens.error(m_refusal);
            break;
        }
    }
    return Result::TooManyAttempts;
}
