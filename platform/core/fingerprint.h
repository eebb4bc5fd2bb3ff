#pragma once
#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

// A fingerprint reader with an in-memory search base: the operations the
// enrolment and the identification loop rely on.
class FingerprintReader {
public:
    virtual ~FingerprintReader() = default;

    virtual void open() = 0;
    virtual void close() = 0;
    // True when a finger lies on the reader.
    virtual bool fingerPresent() = 0;
    // Captures one finger. 0 on success, else an error code; the template of a
    // successful capture is then templateText().
    virtual int capture() = 0;
    virtual QString templateText() const = 0;

    // Makes the pictures of the last capture available: 0 on success.
    virtual int exportImages() = 0;
    virtual int imageCount() const = 0;
    // Writes picture `index` of the last capture as a JPEG file: 0 on success.
    virtual int saveImage(int index, const QString &path) = 0;

    // The search base.
    virtual void clearBase() = 0;
    // 0 on success; a template that cannot be read is refused.
    virtual int addTemplate(const QString &templateText, int id) = 0;
    // 0 and the id when found, else an error code.
    virtual int identify(const QString &templateText, int &id) = 0;
};

// The reader of this build: a "finger on the reader" is a file placed in a folder.
//
// Put `dedo.txt` in the reader folder (any text: it names the finger, e.g.
// "maria-indicador-direito") and, optionally, a picture `dedo.jpg`/`.png`/`.bmp`.
// A capture takes the file away, as a finger lifted after the reading; an empty
// `dedo.txt` is a failed capture. Two captures of the same text are the same finger.
class SimulatedFingerprintReader : public FingerprintReader {
public:
    explicit SimulatedFingerprintReader(const QString &folder);

    // The folder the simulated reader watches: $MOTEL_HOME/leitor (station folder).
    static QString defaultFolder();
    // Places a finger on the reader (tests and demonstrations).
    static void placeFinger(const QString &folder, const QString &finger, const QImage &picture = {});

    void open() override { m_open = true; }
    void close() override { m_open = false; }
    bool fingerPresent() override;
    int capture() override;
    QString templateText() const override { return m_template; }
    int exportImages() override;
    int imageCount() const override { return m_images; }
    int saveImage(int index, const QString &path) override;
    void clearBase() override { m_base.clear(); }
    int addTemplate(const QString &templateText, int id) override;
    int identify(const QString &templateText, int &id) override;

    // The finger named by a template, or empty when it is not a template of this reader.
    static QString fingerOf(const QString &templateText);

    enum Error { Ok = 0, CaptureFailed = 1, NoFinger = 2, NoPicture = 3, WriteFailed = 4, BadTemplate = 5, NotFound = 6 };

private:
    QString m_folder;
    bool m_open = false;
    QString m_template;
    QImage m_picture;
    int m_images = 0;
    QHash<QString, int> m_base; // finger -> id
};

// The reader the programs use; tests may install their own.
namespace Fingerprint {
FingerprintReader &reader();
void setReader(std::unique_ptr<FingerprintReader> reader);
} // namespace Fingerprint
