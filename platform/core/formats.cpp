/*
 * Formats and reads numbers, money and dates the Brazilian way, with the decimal comma, dots
 * between thousands and Portuguese day and month names. Money is printed from its whole count of
 * centavos; other numbers are rounded through arredonda before printing. A single tokenizer, walk,
 * splits Delphi date patterns into tokens and literal text. formataData renders those tokens
 * directly, and padraoQt turns them into a Qt pattern, so both read a pattern the same way.
 */
#include "formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace {
const char *const longMonths[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                  "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
const char *const shortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                   "jul", "ago", "set", "out", "nov", "dez"};
const char *const longDays[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                "quinta-feira", "sexta-feira", "sábado"};
const char *const shortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
} // namespace

namespace Formats {

double arredonda(double v, int decimals)
{
    const double p = std::pow(10.0, decimals);
    // Scales to an integer count of the last place, rounds with Dinheiro::arredondaInteiro and
    // scales back: 2.345 with 2 decimals becomes 234.5, then a whole number, then that number
    // divided by 100.
    return double(Dinheiro::arredondaInteiro(v * p)) / p;
}

QString numero(double v, int decimals)
{
    QString s = QString::number(arredonda(v, decimals), 'f', decimals);
    // -0.001 prints as "-0.00"; stripping the zeros and the point leaves nothing, so the sign is
    // dropped.
    if (s.startsWith('-') && s.mid(1).remove('0').remove('.').isEmpty())
        s.remove(0, 1); // no "-0,00"
    return s.replace('.', ',');
}

QString numeroFloat(double v, int decimals)
{
    if (!std::isfinite(v))
        return QString::number(v);
    // The shortest text that reads back as the same FLOAT is the value typed.
    const float f = float(v);
    // Runs only when v is exactly a float. to_chars prints the shortest text that reads back as
    // that float, so the float nearest 33.33 prints "33.33", and reading that text back gives the
    // double 33.33.
    if (double(f) == v) {
        char buf[64];
        const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, f);
        std::from_chars(buf, r.ptr, v);
    }
    if (decimals >= 0)
        v = arredonda(v, decimals);
    // FloatingPointShortest with 'f' prints no trailing zeros and no exponent: 12.5 gives "12.5".
    QString s = QString::number(v, 'f', QLocale::FloatingPointShortest);
    if (s.startsWith('-') && s.mid(1).remove('0').remove('.').isEmpty())
        s.remove(0, 1); // no "-0"
    return s.replace('.', ',');
}

QString numero(Dinheiro d)
{
    const qint64 c = d.emCentavos();
    const qint64 a = c < 0 ? -c : c;
    // Works on the absolute value so the sign appears once: -1250 centavos gives "-12,50" and 5
    // gives "0,05".
    return QStringLiteral("%1%2,%3").arg(c < 0 ? "-" : "").arg(a / 100).arg(a % 100, 2, 10, QChar('0'));
}

QString reais(Dinheiro d) { return QStringLiteral("R$ ") + numero(d); }
QString reais(double v) { return reais(Dinheiro::fromReais(v)); }

QString milhar(Dinheiro d)
{
    const qint64 c = d.emCentavos();
    const qint64 a = c < 0 ? -c : c;
    QString inteiro = QString::number(a / 100);
    // Inserts a dot every three digits counting from the right: "1234567" takes dots before
    // positions 4 and 1 and becomes "1.234.567".
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, '.');
    return QStringLiteral("%1%2,%3").arg(c < 0 ? "-" : "").arg(inteiro).arg(a % 100, 2, 10, QChar('0'));
}

QString valorAcimaDoLimite()
{
    return QStringLiteral("Valor acima do limite de R$ %1!").arg(milhar(Dinheiro::maximo()));
}

std::optional<double> paraNumero(const QString &text)
{
    // Accepts "12", "12,", ",5" and "1,5e3". A dot is never accepted, so "1.234" is refused
    // instead of being read as 1,234.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    double v = QString(t).replace(',', '.').toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<int> paraInteiro(const QString &text)
{
    bool ok = false;
    // Accepts an optional sign around blanks; a fraction, a thousands dot or a value outside the
    // int range gives nullopt.
    int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {

// Walks a Delphi pattern; `emit` receives either a token (letters run) or literal text.
template <typename F>
void walk(const QString &p, F sink)
{
    int i = 0;
    bool lastWasHour = false;
    while (i < p.size()) {
        const QChar c = p[i];
        // Text between quotes is passed on as one literal; a quote that is never closed runs to
        // the end of the pattern.
        if (c == '"' || c == '\'') {
            int j = p.indexOf(c, i + 1);
            if (j < 0) j = p.size();
            sink(QString(), p.mid(i + 1, j - i - 1));
            i = j + 1;
            continue;
        }
        const QChar lc = c.toLower();
        if (QStringLiteral("dmyhnsz").contains(lc)) {
            int j = i;
            while (j < p.size() && p[j].toLower() == lc) ++j;
            QString tok = p.mid(i, j - i).toLower();
            // In "hh:mm" the literal ":" does not reset lastWasHour, so "mm" becomes the minute
            // token "nn". Only runs of one or two letters change, so "mmm" after an hour stays a
            // month name.
            if (lc == 'm' && lastWasHour && tok.size() <= 2)
                tok = QString(tok.size(), 'n');
            lastWasHour = (lc == 'h');
            sink(tok, QString());
            i = j;
            continue;
        }
        if (QStringLiteral("ampAMP/").contains(c) && p.mid(i, 5).compare("am/pm", Qt::CaseInsensitive) == 0) {
            sink(QStringLiteral("am/pm"), QString());
            i += 5;
            continue;
        }
        // Every other character, including "/" and ":", is copied as it stands.
        sink(QString(), QString(c));
        ++i;
    }
}

} // namespace

QString formataData(const QString &pattern, const QDateTime &t)
{
    QString out;
    const QDate d = t.date();
    const QTime tm = t.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar('0')); };
    walk(pattern, [&](const QString &tok, const QString &lit) {
        if (tok.isEmpty()) { out += lit; return; }
        // A run longer than the longest known form of its letter counts as that form ("ddddd" as
        // "dddd"). The day-name tables start at Sunday, and Qt's Sunday 7 % 7 gives index 0.
        if (tok == "d") out += QString::number(d.day());
        else if (tok == "dd") out += two(d.day());
        else if (tok == "ddd") out += QString::fromUtf8(shortDays[d.dayOfWeek() % 7]);
        else if (tok.startsWith("dddd")) out += QString::fromUtf8(longDays[d.dayOfWeek() % 7]);
        else if (tok == "m") out += QString::number(d.month());
        else if (tok == "mm") out += two(d.month());
        else if (tok == "mmm") out += QString::fromUtf8(shortMonths[d.month() - 1]);
        else if (tok.startsWith("mmmm")) out += QString::fromUtf8(longMonths[d.month() - 1]);
        else if (tok == "y" || tok == "yy") out += two(d.year() % 100);
        else if (tok.startsWith('y')) out += QStringLiteral("%1").arg(d.year(), 4, 10, QChar('0'));
        else if (tok == "h") out += QString::number(tm.hour());
        else if (tok.startsWith('h')) out += two(tm.hour());
        else if (tok == "n") out += QString::number(tm.minute());
        else if (tok.startsWith('n')) out += two(tm.minute());
        else if (tok == "s") out += QString::number(tm.second());
        else if (tok.startsWith('s')) out += two(tm.second());
        else if (tok == "z") out += QString::number(tm.msec());
        else if (tok.startsWith('z')) out += QStringLiteral("%1").arg(tm.msec(), 3, 10, QChar('0'));
        else if (tok == "am/pm") out += tm.hour() < 12 ? "am" : "pm";
    });
    return out;
}

QString formataData(const QString &pattern, const QDate &d) { return formataData(pattern, QDateTime(d, QTime(0, 0))); }

QString padraoQt(const QString &pattern)
{
    QString out;
    walk(pattern, [&](const QString &tok, const QString &lit) {
        if (tok.isEmpty()) {
            if (!lit.isEmpty()) {
                bool plain = true;
                for (QChar c : lit) if (c.isLetter()) plain = false;
                // A literal holding a letter is quoted for Qt, and any quote inside it is doubled,
                // so the letters are not taken as pattern letters.
                out += plain ? lit : "'" + QString(lit).replace("'", "''") + "'";
            }
            return;
        }
        // Qt spells months with "M", 24-hour hours with "H" and minutes with "m", hence the
        // renaming; Delphi "ddd" and Qt "ddd" both give the short day name.
        if (tok.startsWith('d')) out += tok.size() >= 4 ? "dddd" : tok;
        else if (tok.startsWith('m')) out += tok.size() >= 4 ? "MMMM" : QString(tok.size(), 'M');
        else if (tok.startsWith('y')) out += tok.size() <= 2 ? "yy" : "yyyy";
        else if (tok.startsWith('h')) out += tok.size() == 1 ? "H" : "HH";
        else if (tok.startsWith('n')) out += tok.size() == 1 ? "m" : "mm";
        else if (tok.startsWith('s')) out += tok.size() == 1 ? "s" : "ss";
        else if (tok.startsWith('z')) out += tok.size() == 1 ? "z" : "zzz";
        else if (tok == "am/pm") out += "ap";
    });
    return out;
}

QString dataHora(const QDateTime &t)
{
    // A time of exactly 00:00:00 is left out, so a real midnight prints the same as a bare date.
    if (t.time() == QTime(0, 0))
        return formataData(QStringLiteral("dd/mm/yyyy"), t);
    return formataData(QStringLiteral("dd/mm/yyyy hh:nn:ss"), t);
}

QString data(const QDate &d) { return formataData(QStringLiteral("dd/mm/yyyy"), d); }

QDateTime paraDataHora(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    // QDate refuses dates that do not exist, such as 31/02, and the whole text is then invalid.
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return {};
    QTime tm(0, 0);
    if (!m.captured(4).isEmpty()) {
        // Missing seconds count as 0; QTime refuses an hour of 24 or a minute of 60.
        tm = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!tm.isValid())
            return {};
    }
    return QDateTime(d, tm);
}

} // namespace Formats
