#pragma once
#include <QImage>
#include <QString>

namespace conta {

// Reads a photo by its extension: BMP, JPEG and icons. A Windows metafile cannot
// be drawn here, so it comes back null like any file that is not a readable
// picture; `why` then says what went wrong.
QImage loadPicture(const QString &path, QString *why = nullptr);

} // namespace conta
