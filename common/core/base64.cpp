/*
 * Encodes and decodes Base64 over raw bytes, and the text wrappers map each character to one
 * Latin-1 byte. The decoder looks each character up in a 256-entry table built once from the
 * alphabet, where -1 marks a byte outside it. Encoding turns each three bytes into four characters
 * and fills a last group of one or two bytes with "="; decoding undoes this group by group and
 * accepts "=" only in the final group.
 */
#include "base64.h"

#include <array>
#include <stdexcept>

namespace {
const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built on the first call and shared after it; a function-local static is initialised once even
// across threads.
const std::array<int, 256> &table()
{
    static const std::array<int, 256> t = [] {
        std::array<int, 256> a;
        a.fill(-1);
        for (int i = 0; i < 64; ++i)
            a[static_cast<unsigned char>(alphabet[i])] = i;
        return a;
    }();
    return t;
}
} // namespace

// Each group of three bytes that has begun takes four characters: 4 bytes give 4*((4+2)/3) = 8.
int TamanhoCodificadoBase64(int n) { return n <= 0 ? 0 : 4 * ((n + 2) / 3); }

int TamanhoDecodificadoBase64(const QByteArray &text)
{
    const int l = text.size();
    if (l <= 0 || l % 4 != 0)
        return 0;
    int n = 3 * l / 4;
    // Only the fill is looked at, not the characters: "QQ==" gives 3*4/4 = 3, less 2 for "==", so
    // 1 byte.
    if (text[l - 2] == '=')
        n -= 2;
    else if (text[l - 1] == '=')
        n -= 1;
    return n;
}

QByteArray CodificaBufferBase64(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(TamanhoCodificadoBase64(bytes.size()));
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    int i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The 24 bits of three bytes, cut into four 6-bit indices into the alphabet.
        const unsigned v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const int rest = bytes.size() - i;
    if (rest == 1) {
        const unsigned v = b[i] << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = (b[i] << 16) | (b[i + 1] << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool DecodificaBufferBase64(const QByteArray &text, QByteArray &out)
{
    out.clear();
    const int l = text.size();
    // An empty text passes this check, skips the loop and decodes to empty with true.
    if (l % 4 != 0)
        return false;
    const auto &t = table();
    auto val = [&](int i) { return t[static_cast<unsigned char>(text[i])]; };
    for (int g = 0; g < l; g += 4) {
        const bool last = g + 4 == l;
        const int a = val(g), b = val(g + 1);
        if (a < 0 || b < 0)
            return false;
        out += char((a << 2) | (b >> 4));
        // In any earlier group "=" is not in the table, so it fails the lookup above.
        if (last && text[g + 2] == '=')
            return true;
        const int c = val(g + 2);
        if (c < 0)
            return false;
        out += char(((b & 15) << 4) | (c >> 2));
        if (last && text[g + 3] == '=')
            return true;
        const int d = val(g + 3);
        if (d < 0)
            return false;
        out += char(((c & 3) << 6) | d);
    }
    return true;
}

QByteArray CodificaTextoBase64(const QByteArray &bytes) { return CodificaBufferBase64(bytes); }

QByteArray DecodificaTextoBase64(const QByteArray &text)
{
    QByteArray out;
    // Any bytes decoded before the bad character are dropped too.
    if (!DecodificaBufferBase64(text, out))
        return {};
    return out;
}

bool CabeEmLatin1(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

QString CodificaBase64(const QString &text)
{
    // toLatin1 would replace such characters, so the text could not be read back as typed.
    if (!CabeEmLatin1(text))
        throw std::invalid_argument("CodificaBase64: a character outside Latin-1");
    return QString::fromLatin1(CodificaTextoBase64(text.toLatin1()));
}

QString DecodificaBase64(const QString &text)
{
    return QString::fromLatin1(DecodificaTextoBase64(text.toLatin1()));
}
