/*
 * Turns the station's printer setting into a file and writes report text or raw bytes to it,
 * throwing PrinterError with an operator-readable message when opening or writing fails. The
 * constructor fixes the path once, and callers go open, then writeLines or write, then close.
 */
#include "printerdevice.h"

#include "paths.h"

#include <QRegularExpression>

PrinterDevice::PrinterDevice(const QString &imprimeEm) : m_name(imprimeEm), m_file(devicePath(imprimeEm)) {}

QString PrinterDevice::devicePath(const QString &imprimeEm)
{
    // Example: "lpt2:" matches with n = 2 and gives /dev/usb/lp1; "LPT0" does not match, since the
    // first digit must be 1 to 9, and is taken as a path.
    static const QRegularExpression lpt(QStringLiteral("^LPT([1-9][0-9]*):?$"), QRegularExpression::CaseInsensitiveOption);
    const QString nome = imprimeEm.trimmed();
    const auto m = lpt.match(nome);
    if (m.hasMatch())
        return QStringLiteral("/dev/usb/lp%1").arg(m.captured(1).toInt() - 1);
    return Paths::fromWindows(nome);
}

void PrinterDevice::open()
{
    if (m_name.trimmed().isEmpty())
        throw PrinterError(QStringLiteral("Impressora não configurada (IMPRIMEEM)."));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw PrinterError(QStringLiteral("Erro de E/S ao abrir %1: %2").arg(m_name, m_file.errorString()));
}

void PrinterDevice::writeLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &l : lines) {
        QString t = l;
        // Line ends inside a line are first made LF and then CR LF, so "a\r\nb" and "a\nb" both
        // come out as "a\r\nb" with no CR doubled.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        bytes += t.toLatin1() + "\r\n";
    }
    write(bytes);
}

void PrinterDevice::write(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size())
        throw PrinterError(QStringLiteral("Erro de E/S ao gravar em %1: %2").arg(m_name, m_file.errorString()));
}

void PrinterDevice::close() { m_file.close(); }
