/*
 * Drives enrolment (Biometria::cadastra) and identification (CarregaDigitais plus the two timer
 * handlers) over a test database, with a subclassed simulated reader installed through
 * Fingerprint::setReader. A finger is placed by writing its text and an optional picture into a
 * folder under the temporary home. Stored rows are read back through a second connection, so only
 * committed data counts. A trigger on digital, switched by the session variable @recusa_digital,
 * makes inserts fail on demand. The Portaria hooks are replaced by lambdas that record which guest
 * was shown and in what order, and cleanupTestCase empties them.
 */
#include "biometria.h"
#include "dados.h"
#include "database.h"
#include "fcaddigital.h"
#include "fingerprint.h"
#include "loggedin.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The simulated reader, with pictures that can be made to fail and a record of
// where they were written.
class LeitorDeTeste : public SimulatedFingerprintReader {
public:
    using SimulatedFingerprintReader::SimulatedFingerprintReader;
    // Non-zero makes saveImage return this code without calling the base reader, so no picture is
    // written.
    int falhaSalvar = 0;
    // Every path asked for, kept even when the save fails, so semImagens can check that none was
    // left behind.
    QStringList salvos;
    int saveImage(int index, const QString &path) override
    {
        salvos << path;
        return falhaSalvar ? falhaSalvar : SimulatedFingerprintReader::saveImage(index, path);
    }
};

// A picture whose JPEG is larger than 64 KiB.
QImage ruido()
{
    QImage img(400, 400, QImage::Format_RGB32);
    // A fixed seed gives the same noise on every run; random 32-bit pixels compress badly, which
    // keeps the JPEG above 64 KiB.
    QRandomGenerator g(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, g.generate());
    return img;
}

} // namespace

// Enrolment and identification over the real server with the simulated reader.
class TestBiometria : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm;
    LeitorDeTeste *m_leitor = nullptr;
    // Reached through TFCadDigital::garante() on each use; cleanupTestCase releases the form with
    // TFCadDigital::libera.
    Biometria *bio() { return TFCadDigital::garante()->bio; }
    QSqlDatabase conexao() { return m_dm->ConexaoBD(); }
    QString pasta() { return m_home.filePath("leitor"); }
    void dedo(const QString &texto, const QImage &figura = {}) { SimulatedFingerprintReader::placeFinger(pasta(), texto, figura); }

    void hospede(int id, const QString &nome)
    {
        Db::exec(m_db->db(), "INSERT INTO hospedes (idhospede, nome) VALUES (:id, :n)", {{"id", id}, {"n", nome}});
        Db::commit(m_db->db());
    }
    // finger -> the finger text of its template, as another station reads them.
    QMap<int, QString> digitais(int idhospede)
    {
        QMap<int, QString> out;
        // Read on the second connection, so only rows the enrolment committed are seen.
        QSqlQuery q = Db::exec(m_db->second(), "SELECT dedo, digital, enginesdk FROM digital WHERE idhospede = :id",
                               {{"id", idhospede}});
        while (q.next()) {
            out.insert(q.value(0).toInt(), SimulatedFingerprintReader::fingerOf(QString::fromUtf8(q.value(1).toByteArray())));
            // An engine column other than "N" turns the whole result into an empty map, which no
            // expected map in these tests equals.
            if (q.value(2).toString() != "N")
                return {};
        }
        Db::commit(m_db->second());
        return out;
    }
    void semImagens()
    {
        for (const QString &p : std::as_const(m_leitor->salvos)) {
            // Both the picture and the folder it was written into must be gone.
            QVERIFY2(!QFileInfo::exists(p), qPrintable(p));
            QVERIFY2(!QFileInfo::exists(QFileInfo(p).path()), qPrintable(p));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("biometria");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        m_dm = loggedIn(Login::Program::Operacao);
        auto leitor = std::make_unique<LeitorDeTeste>(pasta());
        m_leitor = leitor.get();
        Fingerprint::setReader(std::move(leitor));
        // Created once for the whole run; init sets the variable back to 0, so inserts fail only
        // after a test sets it to 1.
        Db::exec(m_db->db(), "CREATE TRIGGER recusa_digital BEFORE INSERT ON digital FOR EACH ROW "
                             "BEGIN IF @recusa_digital = 1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF; END");
    }
    void cleanupTestCase()
    {
        TFCadDigital::libera();
        Portaria::aberta = {};
        Portaria::ExibeCliente = {};
        Portaria::AtualizaListas = {};
        Fingerprint::setReader(nullptr);
        m_dm.reset();
    }
    void init()
    {
        // Rolled back first, so the SET and the truncate do not join a unit left open by an
        // earlier test.
        Db::rollback(conexao());
        Db::exec(conexao(), "SET @recusa_digital = 0");
        m_db->truncate({"hospedes", "digital"});
        QDir(pasta()).removeRecursively();
        m_leitor->falhaSalvar = 0;
        m_leitor->salvos.clear();
        // Both timers are stopped, so each test starts with no polling and no pause pending.
        bio()->tmCheckFinger->stop();
        bio()->tmNovaLeitura->stop();
    }

    // A second enrolment of a finger replaces its print: one row, the new template
    // and picture (larger than a BLOB holds), and no picture left on disk.
    void enrolmentReplacesThePrint()
    {
        ScriptedDialogs dialogs;
        hospede(7, "ANA");
        dedo("ana-velho");
        QVERIFY(bio()->cadastra(7, 2));
        const QImage figura = ruido();
        dedo("ana-novo", figura);
        // Polling is started by hand to check that an enrolment leaves it running afterwards.
        bio()->tmCheckFinger->start();
        QVERIFY(bio()->cadastra(7, 2));
        QVERIFY(bio()->tmCheckFinger->isActive());
        QCOMPARE(digitais(7), (QMap<int, QString>{{2, "ana-novo"}}));

        const QByteArray jpg = Db::scalar(m_db->second(), "SELECT imagemdigital FROM digital WHERE idhospede = 7").toByteArray();
        Db::commit(m_db->second());
        // 65535 bytes is the most a MySQL BLOB holds, so this passes only if the picture column
        // takes a larger value.
        QVERIFY2(jpg.size() > 65535, qPrintable(QString::number(jpg.size())));
        QCOMPARE(QImage::fromData(jpg).size(), figura.size());
        // Two captures give two save paths; the last ends in 2_0_0.jpg, for finger 2.
        QCOMPARE(m_leitor->salvos.size(), 2);
        QVERIFY(m_leitor->salvos.last().endsWith("/2_0_0.jpg"));
        semImagens();
        QVERIFY_DIALOGS(dialogs);
    }

    // After a good capture of the same run, a failed one stores nothing.
    void failedCaptureStoresNothing_data()
    {
        QTest::addColumn<QString>("finger");
        QTest::addColumn<int>("saveError");
        QTest::addColumn<QString>("box");
        // A null QString places no finger at all, while an empty one places a finger whose text
        // cannot be read; the test tells them apart with isNull.
        QTest::newRow("no finger on the reader") << QString() << 0 << "";
        QTest::newRow("unreadable finger") << "" << 0 << "";
        QTest::newRow("picture not written") << "ana-novo" << 4 << "Falha para salvar imagem (4)";
    }
    void failedCaptureStoresNothing()
    {
        QFETCH(QString, finger);
        QFETCH(int, saveError);
        QFETCH(QString, box);
        ScriptedDialogs dialogs;
        hospede(7, "ANA");
        dedo("ana-velho");
        QVERIFY(bio()->cadastra(7, 5));
        if (!finger.isNull())
            dedo(finger);
        m_leitor->falhaSalvar = saveError;
        if (!box.isEmpty())
            dialogs.expect(box);
        // The failed second capture of finger 5 must leave the first print, ana-velho, in place.
        QVERIFY(!bio()->cadastra(7, 5));
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(digitais(7), (QMap<int, QString>{{5, "ana-velho"}}));
        // DigitalTexto is empty, so no template from the failed run is left on the object.
        QCOMPARE(bio()->DigitalTexto, QString());
        semImagens();
    }

    // The old print goes and the new one comes together or not at all.
    void refusedEnrolmentKeepsTheOldPrint()
    {
        ScriptedDialogs dialogs;
        hospede(7, "ANA");
        dedo("ana-velho");
        QVERIFY(bio()->cadastra(7, 3));
        // Turns the trigger on for this session, so the insert of the new print fails with a
        // DbError.
        Db::exec(conexao(), "SET @recusa_digital = 1");
        dedo("ana-novo");
        QVERIFY_EXCEPTION_THROWN(bio()->cadastra(7, 3), DbError);
        QCOMPARE(digitais(7), (QMap<int, QString>{{3, "ana-velho"}}));
        // Exactly one row for finger 3 on the same connection shows the old print was not deleted
        // apart from the failed insert.
        QCOMPARE(Db::scalar(conexao(), "SELECT COUNT(*) FROM digital WHERE idhospede = 7 AND dedo = 3").toInt(), 1);
        semImagens();
        QVERIFY_DIALOGS(dialogs);
    }

    // Templates stored by the enrolment are found again after the search base is
    // loaded from the table; a template the reader cannot read is skipped.
    void identification_data()
    {
        QTest::addColumn<QString>("finger");
        QTest::addColumn<int>("guest");
        QTest::newRow("the first loaded") << "ana-polegar" << 30;
        QTest::newRow("a second finger of the same guest") << "ana-indicador" << 30;
        QTest::newRow("after an unreadable row") << "bruno" << 41;
        QTest::newRow("the last loaded") << "carla" << 52;
    }
    void identification()
    {
        QFETCH(QString, finger);
        QFETCH(int, guest);
        ScriptedDialogs dialogs;
        hospede(30, "ANA");
        hospede(35, "DANIEL");
        hospede(41, "BRUNO");
        hospede(52, "CARLA");
        const struct {
            const char *finger;
            int guest, dedo;
        } impressoes[] = {{"ana-polegar", 30, 1}, {"ana-indicador", 30, 2}, {"bruno", 41, 1}, {"carla", 52, 9}};
        for (const auto &i : impressoes) {
            dedo(i.finger);
            QVERIFY(bio()->cadastra(i.guest, i.dedo));
        }
        // The row has an empty picture and the template 'lixo'; the bruno and carla cases check
        // that identification still finds guests loaded past it.
        Db::exec(m_db->db(), "INSERT INTO digital (idhospede, dedo, imagemdigital, digital) VALUES (35, 1, '', 'lixo')");
        Db::commit(m_db->db());

        QList<int> mostrados;
        QStringList passos;
        Portaria::aberta = [] { return false; };
        Portaria::ExibeCliente = [&](int id) { passos << "ExibeCliente"; mostrados << id; };
        Portaria::AtualizaListas = [&] { passos << "AtualizaListas"; };
        TFCadDigital::garante()->CarregaDigitais();
        QVERIFY(bio()->tmCheckFinger->isActive());

        bio()->tmCheckFingerTimer(); // nothing on the reader: keeps polling
        QVERIFY(bio()->tmCheckFinger->isActive());
        QVERIFY(mostrados.isEmpty());

        dedo(finger);
        bio()->tmCheckFingerTimer();
        QCOMPARE(mostrados, QList<int>{guest});
        // ExibeCliente must come before AtualizaListas.
        QCOMPARE(passos, (QStringList{"ExibeCliente", "AtualizaListas"}));
        // A reading stops polling and starts the pause; the pause's own tick then stops itself and
        // restarts polling.
        QVERIFY(!bio()->tmCheckFinger->isActive());
        QVERIFY(bio()->tmNovaLeitura->isActive());
        bio()->tmNovaLeituraTimer();
        QVERIFY(!bio()->tmNovaLeitura->isActive());
        QVERIFY(bio()->tmCheckFinger->isActive());
        QVERIFY_DIALOGS(dialogs);
    }

    // Nobody is shown for a finger that is not stored, a capture that failed, or
    // while the gate window is open; the pause follows every reading.
    void nobodyShown_data()
    {
        QTest::addColumn<QString>("finger");
        QTest::addColumn<bool>("gateOpen");
        QTest::addColumn<QString>("box");
        QTest::newRow("finger not stored") << "estranho" << false << "Não encontrado o hóspede.";
        // An empty finger text is a failed capture: unlike a stranger's finger, it shows no box.
        QTest::newRow("failed capture") << "" << false << "";
        QTest::newRow("gate window already open") << "ana" << true << "";
    }
    void nobodyShown()
    {
        QFETCH(QString, finger);
        QFETCH(bool, gateOpen);
        QFETCH(QString, box);
        ScriptedDialogs dialogs;
        hospede(30, "ANA");
        dedo("ana");
        QVERIFY(bio()->cadastra(30, 1));
        int chamadas = 0;
        Portaria::aberta = [&] { return gateOpen; };
        Portaria::ExibeCliente = [&](int) { ++chamadas; };
        Portaria::AtualizaListas = [&] { ++chamadas; };
        bio()->CarregaDigitais();
        dedo(finger);
        if (!box.isEmpty())
            dialogs.expect(box);
        bio()->tmCheckFingerTimer();
        QVERIFY_DIALOGS(dialogs);
        if (!box.isEmpty())
            QCOMPARE(dialogs.shown.first().kind, Dialogs::Error);
        QCOMPARE(chamadas, 0);
        QVERIFY(!bio()->tmCheckFinger->isActive());
        QVERIFY(bio()->tmNovaLeitura->isActive());
        // After the reading, the reader reports no finger present.
        QVERIFY(!bio()->leitor().fingerPresent());
    }

    // However an identification ends, the pause follows and the polling starts
    // again after it; a failure of the gate window rolls its unit back.
    void pollingGoesOnAfterEveryIdentification_data()
    {
        QTest::addColumn<bool>("semModulo");
        QTest::newRow("no data module: nothing to identify with") << true;
        QTest::newRow("the gate window fails after a write") << false;
    }
    void pollingGoesOnAfterEveryIdentification()
    {
        QFETCH(bool, semModulo);
        ScriptedDialogs dialogs;
        hospede(30, "ANA");
        dedo("ana");
        QVERIFY(bio()->cadastra(30, 1));
        Portaria::aberta = [] { return false; };
        // Writes a change and then throws, so the rollback can be checked through obs later.
        Portaria::ExibeCliente = [this](int) {
            Db::exec(conexao(), "UPDATE hospedes SET obs = 'meio feito' WHERE idhospede = 30");
            throw std::runtime_error("falhou a portaria");
        };
        Portaria::AtualizaListas = {};
        bio()->CarregaDigitais();
        dedo("ana");
        // dmDados is the global data module; with it null the handler has nothing to identify
        // with, and no box is expected.
        ModuloDados *const modulo = dmDados;
        if (semModulo)
            dmDados = nullptr;
        else
            dialogs.expect("falhou a portaria");
        bio()->tmCheckFingerTimer();
        // Restored before any check, so a failing QVERIFY cannot leave it null for later tests.
        dmDados = modulo;
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(bio()->tmNovaLeitura->isActive());
        // This commit would publish the UPDATE had it survived; obs still empty on the second
        // connection shows that the unit was rolled back.
        Db::commit(conexao());
        QCOMPARE(Db::scalar(m_db->second(), "SELECT obs FROM hospedes WHERE idhospede = 30").toString(), QString());
        Db::commit(m_db->second());
    }
};

QTEST_MAIN(TestBiometria)
#include "tst_biometria.moc"
