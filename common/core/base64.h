#pragma once
#include <QByteArray>
#include <QString>

// Base64 of the stored database credentials (RFC 4648 alphabet, "=" fill, no line
// breaks) over the bytes of a text, one byte per character (Latin-1).
int TamanhoCodificadoBase64(int n);
int TamanhoDecodificadoBase64(const QByteArray &text);
QByteArray CodificaBufferBase64(const QByteArray &bytes);
// False on any character outside the alphabet where one is required.
bool DecodificaBufferBase64(const QByteArray &text, QByteArray &out);
QByteArray CodificaTextoBase64(const QByteArray &bytes);
QByteArray DecodificaTextoBase64(const QByteArray &text);

// True when every character of `text` fits the one byte the settings files keep.
bool CabeEmLatin1(const QString &text);

// The empty text for the empty text; any invalid input decodes to the empty text.
// A text that is not all Latin-1 throws std::invalid_argument: it could not be read
// back as it was typed.
QString CodificaBase64(const QString &text);
QString DecodificaBase64(const QString &text);
