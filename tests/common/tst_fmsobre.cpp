/*
 * Tests the about dialog TfmSobre: the version label built from the application version, the
 * window title, which modifiers with F2 on Button1 open the modal TfmFolks game, that Return
 * closes the dialog as accepted, and the subject carried by its mail link. Each test builds its
 * own dialog. The game test starts a polling timer before the key click, so the timer can close
 * the game from inside the modal's event loop and let the click return.
 */
#include "dados.h"
#include "fmfolks.h"
#include "fmsobre.h"
#include "ui_fmsobre.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

// The about box: its version line, its keys and the hidden game.
class TestSobre : public QObject {
    Q_OBJECT

private slots:
    void versionLine_data()
    {
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<QString>("label");
        QTest::newRow("version") << "2.1.0.57" << "Versão 2.1.57";
        // With no version set, only the prefix and its trailing space remain.
        QTest::newRow("no version") << "" << "Versão ";
    }
    void versionLine()
    {
        QFETCH(QString, fileVersion);
        QFETCH(QString, label);
        QCoreApplication::setApplicationVersion(fileVersion);
        TfmSobre f;
        QCOMPARE(f.ui->Label7->text(), label);
        QCOMPARE(f.windowTitle(), QStringLiteral("Sobre"));
    }

    void gameOnlyOnCtrlShiftF2_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("games");
        QTest::newRow("F2") << int(Qt::NoModifier) << 0;
        QTest::newRow("Ctrl+F2") << int(Qt::ControlModifier) << 0;
        QTest::newRow("Shift+F2") << int(Qt::ShiftModifier) << 0;
        QTest::newRow("Ctrl+Shift+Alt+F2") << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) << 0;
        // Only this exact combination opens the game; adding Alt as well opens nothing.
        QTest::newRow("Ctrl+Shift+F2") << int(Qt::ControlModifier | Qt::ShiftModifier) << 1;
    }
    void gameOnlyOnCtrlShiftF2()
    {
        QFETCH(int, modifiers);
        QFETCH(int, games);
        TfmSobre f;
        f.show();
        int opened = 0;
        QTimer closer;
        // Every 20 ms the timer closes any TfmFolks that is the active modal widget and counts it,
        // so a game that opened cannot hold the test.
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, [&] {
            if (auto *g = qobject_cast<TfmFolks *>(QApplication::activeModalWidget())) {
                ++opened;
                g->close();
            }
        });
        closer.start();
        // The click goes to Button1 with the row's modifiers; `opened` then shows whether the game
        // ran.
        QTest::keyClick(f.ui->Button1, Qt::Key_F2, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(opened, games);
        QVERIFY(f.isVisible()); // closing the game returns to the about box
    }

    void enterCloses()
    {
        TfmSobre f;
        f.show();
        // Return reaches Button1 only because it is the default button.
        QVERIFY(f.ui->Button1->isDefault());
        QTest::keyClick(&f, Qt::Key_Return);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    void mailLinkCarriesTheSubject()
    {
        const QUrl u = TfmSobre::enderecoEmail();
        QCOMPARE(u.scheme(), QStringLiteral("mailto"));
        // The subject is compared fully decoded, so the accented text matches whatever
        // percent-encoding the URL uses.
        QCOMPARE(QUrlQuery(u).queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Dúvidas no motel"));
    }
};

QTEST_MAIN(TestSobre)
#include "tst_fmsobre.moc"
