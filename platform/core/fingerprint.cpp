/*
 * Simulates a fingerprint reader in which a text file in a folder stands for a finger. capture()
 * reads and deletes dedo.txt and any dedo picture, turns the finger's name into a template (a
 * fixed prefix plus the Base64 of its UTF-8 text) and keeps a picture, drawing one when none was
 * given. exportImages() must follow a capture before saveImage() can write that picture. The
 * search base maps finger names to ids, and identify() decodes a template back to its name to look
 * it up. Fingerprint::reader() creates this reader on first use unless setReader installed
 * another.
 */
#include "fingerprint.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>

namespace {
// Marks a template as one of this reader's; fingerOf refuses any text without it.
const char *const prefix = "MOTELFP1:";
// capture deletes every one of these that is present, loading each in turn, so a lifted finger
// leaves no picture behind for the next capture.
const char *const pictureNames[] = {"dedo.jpg", "dedo.jpeg", "dedo.png", "dedo.bmp"};

// A picture for a finger that came without one, so enrolment keeps working.
QImage drawnPicture(const QString &finger)
{
    QImage img(256, 288, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::darkGray, 2));
    const uint seed = qHash(finger);
    for (int i = 0; i < 14; ++i) {
        // Each ring's radius is 20 + 8·i plus 0 to 3 taken from two bits of the seed, so the rings
        // drawn vary with the finger's name.
        const int r = 20 + i * 8 + int((seed >> (i % 16)) & 3);
        // Qt angles are in sixteenths of a degree: each arc starts at 20° and spans 140°.
        p.drawArc(QRect(128 - r, 150 - r, 2 * r, 2 * r), 20 * 16, 140 * 16);
    }
    p.setPen(Qt::black);
    p.drawText(img.rect().adjusted(4, 4, -4, -4), Qt::AlignBottom | Qt::AlignHCenter, finger);
    return img;
}
} // namespace

SimulatedFingerprintReader::SimulatedFingerprintReader(const QString &folder) : m_folder(folder) {}

QString SimulatedFingerprintReader::defaultFolder() { return Paths::findNoCase(Paths::stationFolder(), "leitor"); }

void SimulatedFingerprintReader::placeFinger(const QString &folder, const QString &finger, const QImage &picture)
{
    QDir().mkpath(folder);
    if (!picture.isNull())
        picture.save(QDir(folder).filePath("dedo.png"), "PNG");
    QFile f(QDir(folder).filePath("dedo.txt"));
    // The name is written as UTF-8; writing an empty name makes the next capture fail.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(finger.toUtf8());
}

bool SimulatedFingerprintReader::fingerPresent() { return QFile::exists(QDir(m_folder).filePath("dedo.txt")); }

int SimulatedFingerprintReader::capture()
{
    // Cleared first, so a capture that fails leaves no template, picture or exported image from an
    // earlier one.
    m_template.clear();
    m_picture = QImage();
    m_images = 0;
    QDir dir(m_folder);
    QFile f(dir.filePath("dedo.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return NoFinger;
    const QString finger = QString::fromUtf8(f.readAll()).trimmed();
    f.close();
    // The finger is taken away even when its text is empty, so a failed capture also needs a new
    // dedo.txt.
    f.remove();
    QImage picture;
    for (const char *name : pictureNames) {
        if (dir.exists(name)) {
            picture.load(dir.filePath(name));
            dir.remove(name);
        }
    }
    if (finger.isEmpty())
        return CaptureFailed;
    // The finger "ab" gives "MOTELFP1:" followed by "YWI=", its Base64, which fingerOf turns back
    // into "ab".
    m_template = QString::fromLatin1(prefix) + QString::fromLatin1(finger.toUtf8().toBase64());
    m_picture = picture.isNull() ? drawnPicture(finger) : picture;
    return Ok;
}

int SimulatedFingerprintReader::exportImages()
{
    // The image count stays 0 until this runs, so saveImage refuses every index after a capture
    // that was not exported.
    m_images = m_picture.isNull() ? 0 : 1;
    return m_images ? Ok : NoPicture;
}

int SimulatedFingerprintReader::saveImage(int index, const QString &path)
{
    if (index < 0 || index >= m_images)
        return NoPicture;
    // The picture is always written as JPEG at quality 90, whatever suffix the path has.
    return m_picture.save(path, "JPG", 90) ? Ok : WriteFailed;
}

QString SimulatedFingerprintReader::fingerOf(const QString &templateText)
{
    if (!templateText.startsWith(QLatin1String(prefix)))
        return {};
    const QByteArray raw = QByteArray::fromBase64(templateText.mid(int(strlen(prefix))).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    return QString::fromUtf8(raw);
}

int SimulatedFingerprintReader::addTemplate(const QString &templateText, int id)
{
    const QString finger = fingerOf(templateText);
    if (finger.isEmpty())
        return BadTemplate;
    // Adding the same finger again replaces its id.
    m_base.insert(finger, id);
    return Ok;
}

int SimulatedFingerprintReader::identify(const QString &templateText, int &id)
{
    const QString finger = fingerOf(templateText);
    if (finger.isEmpty())
        return BadTemplate;
    const auto it = m_base.constFind(finger);
    if (it == m_base.constEnd())
        return NotFound;
    // id is written only on success; on any error the caller's value is left as it was.
    id = it.value();
    return Ok;
}

namespace Fingerprint {
namespace {
std::unique_ptr<FingerprintReader> &current()
{
    static std::unique_ptr<FingerprintReader> r;
    return r;
}
} // namespace

FingerprintReader &reader()
{
    if (!current())
        current() = std::make_unique<SimulatedFingerprintReader>(SimulatedFingerprintReader::defaultFolder());
    return *current();
}

void setReader(std::unique_ptr<FingerprintReader> r) { current() = std::move(r); }
} // namespace Fingerprint
