/*
 * Tests SimulatedFingerprintReader, which works in a directory. placeFinger leaves a named finger
 * there, with an optional picture, and capture takes that finger up into a template whose name
 * fingerOf recovers. After a capture, exportImages and saveImage write the captured picture out as
 * a file. clearBase, addTemplate and identify keep a base of templates, each under a number. Calls
 * return 0 on success and a nonzero value otherwise.
 */
#include "fingerprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFingerprint : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void captureTakesTheFingerAndItsPicture()
    {
        SimulatedFingerprintReader r(dir.path());
        QVERIFY(!r.fingerPresent());
        // With nothing placed, capture reports NoFinger.
        QCOMPARE(r.capture(), int(SimulatedFingerprintReader::NoFinger));
        QImage pic(40, 50, QImage::Format_RGB32);
        pic.fill(Qt::gray);
        SimulatedFingerprintReader::placeFinger(dir.path(), "maria-polegar", pic);
        QVERIFY(r.fingerPresent());
        QCOMPARE(r.capture(), 0);
        // Capturing takes the finger up, so it is no longer present.
        QVERIFY(!r.fingerPresent());
        QCOMPARE(SimulatedFingerprintReader::fingerOf(r.templateText()), QStringLiteral("maria-polegar"));
        QCOMPARE(r.exportImages(), 0);
        QCOMPARE(r.imageCount(), 1);
        const QString jpg = dir.filePath("1_0_0.jpg");
        QCOMPARE(r.saveImage(0, jpg), 0);
        QCOMPARE(QImage(jpg).size(), QSize(40, 50));
        // Saving into a folder that does not exist fails rather than creating the folder.
        QVERIFY(r.saveImage(0, dir.filePath("missing/x.jpg")) != 0);
    }

    void emptyFingerFileIsAFailedCapture()
    {
        SimulatedFingerprintReader r(dir.path());
        SimulatedFingerprintReader::placeFinger(dir.path(), "joao");
        QCOMPARE(r.capture(), 0);
        SimulatedFingerprintReader::placeFinger(dir.path(), "");
        QVERIFY(r.capture() != 0);
        // A failed capture also discards the earlier template and picture, which is why
        // exportImages fails after it.
        QCOMPARE(r.templateText(), QString()); // nothing left of the earlier capture
        QVERIFY(r.exportImages() != 0);
    }

    void identificationFindsEveryStoredTemplate()
    {
        SimulatedFingerprintReader r(dir.path());
        QStringList templates;
        for (const char *f : {"ana", "bruno", "carla"}) {
            SimulatedFingerprintReader::placeFinger(dir.path(), f);
            QCOMPARE(r.capture(), 0);
            templates << r.templateText();
        }
        r.clearBase();
        for (int i = 0; i < templates.size(); ++i)
            QCOMPARE(r.addTemplate(templates[i], i + 1), 0);
        // Text that is not a template is refused.
        QVERIFY(r.addTemplate("not a template", 9) != 0);
        for (int i = 0; i < templates.size(); ++i) {
            int id = 0;
            QCOMPARE(r.identify(templates[i], id), 0);
            QCOMPARE(id, i + 1);
        }
        SimulatedFingerprintReader::placeFinger(dir.path(), "daniel");
        QCOMPARE(r.capture(), 0);
        int id = 0;
        // A finger that was never added to the base is not identified.
        QVERIFY(r.identify(r.templateText(), id) != 0);
    }
};

QTEST_MAIN(TestFingerprint)
#include "tst_fingerprint.moc"
