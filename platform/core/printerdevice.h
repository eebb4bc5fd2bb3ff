#pragma once
#include <QFile>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A failure to open or write the printer device; the text is for the operator.
class PrinterError : public std::runtime_error {
public:
    explicit PrinterError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The printer port of a station written as a text file: "LPTn" is the device
// /dev/usb/lp(n-1), any other value a device or file path (a Windows path is
// taken as Paths maps it), opened for writing and emptied as a new text file.
// Lines end in CR LF and go out in Latin-1, one byte per character. Nothing
// goes through a shell.
class PrinterDevice {
public:
    explicit PrinterDevice(const QString &imprimeEm);

    // Where `imprimeEm` is written here.
    static QString devicePath(const QString &imprimeEm);
    QString path() const { return m_file.fileName(); }

    // Throws PrinterError.
    void open();
    void writeLines(const QStringList &lines);
    // Bytes as they stand: control codes, and text with line ends of its own.
    void write(const QByteArray &bytes);
    void close();

private:
    QString m_name;
    QFile m_file;
};
