/*
 * Loads a picture with a reader format chosen from the file extension alone, and reports through
 * the optional `why` pointer whenever nothing comes back.
 */
#include "picture.h"

#include <QFileInfo>
#include <QImageReader>

namespace conta {

QImage loadPicture(const QString &path, QString *why)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    QByteArray format;
    if (ext == "bmp")
        format = "bmp";
    else if (ext == "jpg" || ext == "jpeg")
        format = "jpeg";
    else if (ext == "ico")
        format = "ico";
    else {
        if (why)
            *why = (ext == "wmf" || ext == "emf") ? QStringLiteral("metafile não suportado")
                                                  : QStringLiteral("extensão desconhecida");
        return {};
    }
    QImageReader reader(path, format);
    // The format comes from the extension, not from the bytes of the file.
    reader.setDecideFormatFromContent(false);
    QImage img = reader.read();
    if (img.isNull() && why)
        *why = reader.errorString();
    return img;
}

} // namespace conta
