/*
 * Validation and formatting routines that keep no state: a character-by-character e-mail check,
 * the modulo-11 check digits of CNPJ and CPF numbers and their validators, and Portuguese names
 * for months, weekdays and long dates.
 */
#include "rotinas.h"
#include "clock.h"

namespace {

// Accepts codes 33 to 255 except 127, unless the character is one of the listed separators, which
// the local part may hold only inside quotes.
bool isAtom(QChar ch)
{
    const uint c = ch.unicode();
    if (c < 33 || c > 255 || c == 127)
        return false;
    return !QStringLiteral("\"(),./:;<>@[\\]").contains(ch);
}

bool isLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(QChar c) { return c >= '0' && c <= '9'; }

} // namespace

bool ValidaEmail(const QString &email)
{
    enum State { Begin, Atom, QText, QChar_, Quote, LocalPeriod, ExpectingSubdomain, Subdomain, Hyphen };
    State s = Begin;
    int parts = 1;
    for (const QChar c : email) {
        switch (s) {
        case Begin:
            if (isAtom(c)) s = Atom;
            else if (c == '"') s = QText;
            else return false;
            break;
        case Atom:
            if (c == '@') s = ExpectingSubdomain;
            else if (c == '.') s = LocalPeriod;
            else if (isAtom(c)) s = Atom;
            else return false;
            break;
        case QText:
            // Inside quotes, a backslash takes the next character as it is, and anything but CR or
            // the closing quote stays in the text.
            if (c == '\\') s = QChar_;
            else if (c == '"') s = Quote;
            else if (c == '\r') return false;
            break;
        case QChar_:
            s = QText;
            break;
        case Quote:
            if (c == '@') s = ExpectingSubdomain;
            else if (c == '.') s = LocalPeriod;
            else return false;
            break;
        case LocalPeriod:
            if (isAtom(c)) s = Atom;
            else if (c == '"') s = QText;
            else return false;
            break;
        case ExpectingSubdomain:
            if (isLetter(c)) s = Subdomain;
            else return false;
            break;
        case Subdomain:
            if (c == '.') { ++parts; s = ExpectingSubdomain; }
            else if (c == '-') s = Hyphen;
            else if (isLetter(c) || isDigit(c)) s = Subdomain;
            else return false;
            break;
        case Hyphen:
            if (c == '-') s = Hyphen;
            else if (isLetter(c) || isDigit(c)) s = Subdomain;
            else return false;
            break;
        }
    }
    return s == Subdomain && parts >= 2;
}

int DigitoValor(QChar digit) { return int(digit.unicode()) - 48; }
QChar ValorDigito(int value) { return QChar(value + 48); }

// Weights run 2 to 9 from the rightmost digit, then restart at 2; a remainder of 0 or 1 gives '0',
// any other r gives 11 - r.
QChar DVCNPJ(const QString &digits)
{
    int sum = 0, weight = 2;
    for (int i = digits.size() - 1; i >= 0; --i) {
        sum += DigitoValor(digits[i]) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return r < 2 ? QChar('0') : ValorDigito(11 - r);
}

// Weights grow from 2 at the rightmost digit without restarting. "000000001" sums 1 × 2 = 2,
// giving 9; "0000000019" sums 9 × 2 + 1 × 3 = 21, remainder 10, giving 1, so DigitosCPF yields
// "91".
QChar DVCPF(const QString &digits)
{
    int sum = 0, weight = 2;
    for (int i = digits.size() - 1; i >= 0; --i)
        sum += DigitoValor(digits[i]) * weight++;
    int r = sum % 11;
    if (r < 0) r += 11;
    return r < 2 ? QChar('0') : ValorDigito(11 - r);
}

QString DigitosCNPJ(const QString &base12)
{
    const QChar d1 = DVCNPJ(base12);
    return QString(d1) + DVCNPJ(base12 + d1);
}

QString DigitosCPF(const QString &base9)
{
    const QChar d1 = DVCPF(base9);
    return QString(d1) + DVCPF(base9 + d1);
}

// Non-digits are dropped first, so punctuation is allowed; digits 13 and 14 must match those
// computed from the first twelve.
bool ValidaCNPJ(const QString &text)
{
    QString d;
    for (const QChar c : text)
        if (isDigit(c)) d += c;
    if (d.size() < 14)
        return false;
    return d.mid(12, 2) == DigitosCNPJ(d.left(12));
}

// Works on the text as given: positions 9 and 10 must hold the check digits of the first nine
// characters.
bool ValidaCPF(const QString &text)
{
    if (text.size() < 11)
        return false;
    return text.mid(9, 2) == DigitosCPF(text.left(9));
}

QString NomeMes(int mes)
{
    static const char *const meses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                                        "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(meses[mes - 1]) : QString();
}

QString NomeDiaSemana(const QDate &day)
{
    static const char *const dias[] = {"Domingo", "Segunda-Feira", "Terça-Feira", "Quarta-Feira",
                                       "Quinta-Feira", "Sexta-Feira", "Sábado"};
    // dayOfWeek runs from Monday as 1 to Sunday as 7, so % 7 puts Sunday at index 0.
    return QString::fromUtf8(dias[day.dayOfWeek() % 7]);
}

QString DiaDoMes(const QDate &day)
{
    return QStringLiteral("%1 de %2").arg(day.day(), 2, 10, QChar('0')).arg(NomeMes(day.month()));
}

QString DataPorExtenso(const QDate &day)
{
    // The long date drops "-Feira".
    return QStringLiteral("%1, %2 de %3")
        .arg(NomeDiaSemana(day).section(QLatin1Char('-'), 0, 0), DiaDoMes(day))
        .arg(day.year(), 4, 10, QChar('0'));
}

QString DataPorExtenso() { return DataPorExtenso(Clock::get().now().date()); }
