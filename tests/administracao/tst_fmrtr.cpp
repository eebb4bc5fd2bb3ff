/*
 * Checks the board clock dialog through a recording board installed with Doors::setBoard, then
 * through the simulated board read from a file. The recording board logs each call, plus the
 * button state and label text while the board works. Tests check that each dialog instance
 * prepares the board once, that reading shows the board's text unchanged, that setting sends the
 * formatted time, and that the buttons are off during each board call.
 */
#include "doorboard.h"
#include "fakeclock.h"
#include "fmrtr.h"
#include "ui_fmrtr.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using administracao::TfmRTR;

namespace {
// Records the calls, and whether the buttons were off while the board worked.
class RecordingBoard : public DoorBoard {
public:
    // Must point at the open dialog before any read or set, because anota reads its buttons and
    // label.
    TfmRTR *janela = nullptr;
    QList<QList<int>> preparado;
    QStringList acertos;
    QString relogio = QStringLiteral("T05/03/24 14:07");
    QList<bool> botoesLigados;
    // Each constructed dialog calls this once, with 1, 1, 8.
    void Prepara(int a, int b, int c) override { preparado.append({a, b, c}); }
    QString LePortas() override { return {}; }
    QString LeDataHora() override
    {
        anota();
        return relogio;
    }
    void AcertaDatahora(const QString &t) override
    {
        anota();
        acertos.append(t);
    }
    QStringList textoDuranteLeitura;
    void anota()
    {
        // True if either button was on at the moment of the board call.
        botoesLigados.append(janela->ui->Button1->isEnabled() || janela->ui->Button2->isEnabled());
        textoDuranteLeitura.append(janela->ui->Label1->text());
    }
};
} // namespace

// The board clock dialog over a recording board and over the board of this build.
class TestFmRTR : public QObject {
    Q_OBJECT
    RecordingBoard *m_board = nullptr;

private slots:
    void init()
    {
        auto b = std::make_unique<RecordingBoard>();
        m_board = b.get();
        // Doors owns the board. m_board keeps a pointer so tests can read what it recorded.
        Doors::setBoard(std::move(b));
    }
    void cleanup() { Doors::setBoard(nullptr); }

    void eachOpeningPreparesTheBoardOnce()
    {
        {
            TfmRTR w;
            QCOMPARE(w.windowTitle(), QString("Relógio de tempo real"));
            QCOMPARE(m_board->preparado, (QList<QList<int>>{{1, 1, 8}}));
            QVERIFY(w.ui->Label1->text().isEmpty());
        }
        TfmRTR w;
        QCOMPARE(m_board->preparado.size(), 2);
    }

    void readingShowsTheBoardTextAsItIs()
    {
        TfmRTR w;
        m_board->janela = &w;
        // The label is cleared before each read. The board sees "" both times, not "antes" or the
        // previous reading.
        w.ui->Label1->setText("antes");
        w.ui->Button1->click();
        QCOMPARE(w.ui->Label1->text(), m_board->relogio);
        m_board->relogio.clear();
        w.ui->Button1->click();
        // An empty board answer is shown as an empty label.
        QCOMPARE(w.ui->Label1->text(), QString());
        QCOMPARE(m_board->botoesLigados, (QList<bool>{false, false}));
        QCOMPARE(m_board->textoDuranteLeitura, (QStringList{"", ""}));
        QVERIFY(w.ui->Button1->isEnabled() && w.ui->Button2->isEnabled());
    }

    void settingSendsDateTimeAndWeekday_data()
    {
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<QString>("texto");
        // The text is day, month, two-digit year, hours, minutes and seconds, then a weekday digit
        // from 1 for Sunday to 7 for Saturday; this Tuesday gives 3.
        QTest::newRow("tuesday") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "0503241407093";
        QTest::newRow("sunday") << QDateTime(QDate(2024, 3, 3), QTime(0, 0, 0)) << "0303240000001";
        QTest::newRow("saturday") << QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59)) << "0903242359597";
    }
    void settingSendsDateTimeAndWeekday()
    {
        QFETCH(QDateTime, agora);
        QFETCH(QString, texto);
        FakeClock clock(agora);
        TfmRTR w;
        m_board->janela = &w;
        w.ui->Button2->click();
        QCOMPARE(m_board->acertos, QStringList{texto});
        QCOMPARE(m_board->botoesLigados, QList<bool>{false});
        QVERIFY(w.ui->Button1->isEnabled() && w.ui->Button2->isEnabled());
    }

    // The board of this build, an hour ahead: read as it is, then set to the station's time.
    void simulatedBoardIsReadThenSet()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("placa.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // relogio=3600 puts the simulated clock one hour ahead of the fake station clock.
        f.write(QByteArray(48, 'A') + "\nrelogio=3600\n");
        f.close();
        Doors::setBoard(std::make_unique<SimulatedDoorBoard>(f.fileName()));
        FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        TfmRTR w;
        w.ui->Button1->click();
        // The first read shows 15:07:09. After Button2 sets the board, the next read matches the
        // station's 14:07:09.
        QCOMPARE(w.ui->Label1->text(), QString("05/03/2024 15:07:09"));
        w.ui->Button2->click();
        w.ui->Button1->click();
        QCOMPARE(w.ui->Label1->text(), QString("05/03/2024 14:07:09"));
    }
};

QTEST_MAIN(TestFmRTR)
#include "tst_fmrtr.moc"
