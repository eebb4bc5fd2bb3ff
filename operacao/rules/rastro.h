#pragma once
#include <QString>
#include <QtGlobal>

namespace operacao {

// Appends one line, the text alone, to the trace file "c:\mensagem.txt". A line
// that cannot be written is dropped. When the file passes its size limit it
// becomes "mensagem.txt.1" (replacing the one before) and a new file starts, so
// a desk that runs for months does not fill the disk.
void GravaRastro(const QString &texto);

namespace Rastro {
QString arquivo();
qint64 limite();
// Tests use a small limit; 0 puts the normal one back.
void setLimite(qint64 bytes);
} // namespace Rastro

} // namespace operacao
