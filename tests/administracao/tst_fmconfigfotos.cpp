/*
 * Drives the picture-settings window against a scratch database and home folder. Each test builds
 * the window from the station's ini file, works its list widgets and buttons, and then checks the
 * ini keys, the rows of exibeimag and agradeimag, and the window's own query. init empties both
 * tables, deletes both folder keys and removes FOTOS and MOTEL, so every test starts from the
 * defaults. ScriptedDialogs lists the message boxes a test expects to see.
 */
#include "cadastro.h"
#include "fmconfigfotos.h"
#include "gridquery.h"
#include "inifile.h"
#include "scripteddialogs.h"
#include "ui_fmconfigfotos.h"

#include <QDir>
#include <QImage>

using namespace administracao;

// The bill monitor's picture folders and lists.
class TestFmConfigFotos : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;
    // Resolves a name under the Cadastro's home folder, which initTestCase also exports as
    // MOTEL_DRIVE_C.
    QString station(const QString &f = {}) const { return QDir(c->home.path()).filePath(f); }
    IniFile ini() { return IniFile(station("sistema.ini")); }
    // Sorted by name, so the checks don't depend on insertion order: the all-'a' name sorts before
    // sol.JPG.
    QStringList lista(const QString &tabela) { return c->linhas("SELECT foto FROM " + tabela + " ORDER BY foto"); }
    static void escolhe(QListWidget *l, const QString &nome)
    {
        // Exactly one exact match is required. QVERIFY2 inside a void helper returns only from the
        // helper, so the calling test keeps running after a failure here.
        const QList<QListWidgetItem *> achados = l->findItems(nome, Qt::MatchExactly);
        QVERIFY2(achados.size() == 1, qPrintable(nome));
        l->setCurrentItem(achados.first());
    }
    void imagem(const QString &arquivo)
    {
        // An 8x6 picture saved as BMP or JPG, chosen by the suffix, so the preview has a real file
        // to load.
        QImage i(8, 6, QImage::Format_RGB32);
        i.fill(Qt::red);
        QVERIFY(i.save(arquivo, QFileInfo(arquivo).suffix().toLower() == "bmp" ? "BMP" : "JPG"));
    }

private slots:
    void initTestCase()
    {
        c = std::make_unique<Cadastro>("fmconfigfotos");
        qputenv("MOTEL_DRIVE_C", c->home.path().toLocal8Bit());
    }
    void cleanupTestCase() { c.reset(); }
    void init()
    {
        c->limpa({"exibeimag", "agradeimag"});
        IniFile i = ini();
        i.deleteKey("CONFIG", "PATHIMAGENSEXIBEFOTO");
        i.deleteKey("CONFIG", "PATHIMAGENSAGRADECE");
        QDir(station("FOTOS")).removeRecursively();
        QDir(station("MOTEL")).removeRecursively();
    }

    // With neither key set, both pages fall back to FOTOS and it is created. With keys set, the
    // trailing separators are dropped and the missing folders are made.
    void foldersStartFromTheKeysOrFotosAndAreCreated()
    {
        {
            IniFile i = ini();
            TfmConfigFotos w(i);
            QCOMPARE(w.pasta(0), station("FOTOS"));
            QCOMPARE(w.pasta(1), station("FOTOS"));
            QVERIFY(QFileInfo(station("FOTOS")).isDir());
            QVERIFY(w.ui->PageControl1->currentIndex() == 0 && !w.ui->btExibicao->isEnabled()
                    && w.ui->btAgradecimento->isEnabled());
        }
        IniFile i = ini();
        i.writeString("CONFIG", "PATHIMAGENSEXIBEFOTO", "C:\\MOTEL\\FOTOS\\");
        i.writeString("CONFIG", "PATHIMAGENSAGRADECE", station("FOTOS") + "/obrigado/");
        TfmConfigFotos w(i);
        QCOMPARE(w.pasta(0), station("MOTEL/FOTOS"));
        QCOMPARE(w.pasta(1), station("FOTOS/obrigado"));
        QVERIFY(QFileInfo(station("MOTEL/FOTOS")).isDir() && QFileInfo(station("FOTOS/obrigado")).isDir());
    }

    void saveWritesBothFoldersEndingInSlash()
    {
        QDir().mkpath(station("FOTOS/espera"));
        IniFile i = ini();
        TfmConfigFotos w(i);
        escolhe(w.ui->DirectoryListBox1, "espera");
        // Selecting an item only sets the current row; entering the folder needs itemActivated.
        emit w.ui->DirectoryListBox1->itemActivated(w.ui->DirectoryListBox1->currentItem());
        QCOMPARE(w.pasta(0), station("FOTOS/espera"));
        // btRetornar leaves without writing the key.
        w.ui->btRetornar->click();
        QVERIFY(!ini().valueExists("CONFIG", "PATHIMAGENSEXIBEFOTO"));

        TfmConfigFotos w2(i);
        w2.mostraPasta(0, station("FOTOS/espera"));
        // ".." goes up one level, from espera back to FOTOS.
        escolhe(w2.ui->DirectoryListBox1, "..");
        emit w2.ui->DirectoryListBox1->itemActivated(w2.ui->DirectoryListBox1->currentItem());
        QCOMPARE(w2.pasta(0), station("FOTOS"));
        w2.mostraPasta(1, station("FOTOS/espera"));
        // btGravar writes both pages' folders, each with a trailing "/".
        w2.ui->btGravar->click();
        QCOMPARE(ini().readString("CONFIG", "PATHIMAGENSEXIBEFOTO"), station("FOTOS") + "/");
        QCOMPARE(ini().readString("CONFIG", "PATHIMAGENSAGRADECE"), station("FOTOS/espera") + "/");
    }

    void picturesAreAddedOnceAndNeverCut()
    {
        // 26 characters plus ".bmp" makes 30, the longest name accepted; longo has 31 and is
        // refused.
        const QString trinta = QString(26, 'a') + ".bmp";
        const QString longo = QString(27, 'b') + ".bmp";
        QDir().mkpath(station("FOTOS"));
        for (const QString &f : {QString("sol.JPG"), trinta, longo})
            imagem(station("FOTOS/" + f));
        ScriptedDialogs d;
        IniFile i = ini();
        TfmConfigFotos w(i);
        escolhe(w.ui->FileListBox1, "sol.JPG");
        QVERIFY(!w.ui->Image1->pixmap().isNull());
        w.ui->btAdicionar1->click();
        escolhe(w.ui->FileListBox1, trinta);
        w.ui->btAdicionar1->click();
        QCOMPARE(lista("exibeimag"), (QStringList{trinta, "sol.JPG"}));
        QCOMPARE(w.qyFotos->count(), 2);

        // A repeated name and an over-long name each show their message and add no row.
        d.expect("Imagem já cadastrada.");
        escolhe(w.ui->FileListBox1, "sol.JPG");
        w.ui->btAdicionar1->click();
        QVERIFY_DIALOGS(d);
        d.expect("O nome da imagem não pode ter mais de 30 caracteres!");
        escolhe(w.ui->FileListBox1, longo);
        w.ui->btAdicionar1->click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(lista("exibeimag").size(), 2);

        // The thank-you page keeps its own list.
        w.ui->btAgradecimento->click();
        QVERIFY(w.ui->btExibicao->isEnabled() && !w.ui->btAgradecimento->isEnabled());
        // Switching pages reloads qyFotos from agradeimag, which is still empty here.
        QCOMPARE(w.qyFotos->count(), 0);
        w.ui->FileListBox2->setCurrentRow(-1);
        w.ui->btAdicionar2->click();
        escolhe(w.ui->FileListBox2, "sol.JPG");
        w.ui->btAdicionar2->click();
        QCOMPARE(lista("agradeimag"), QStringList{"sol.JPG"});
        QVERIFY_DIALOGS(d);
    }

    void deletingOneOrAllAsksBeforeEmptying()
    {
        c->outra("INSERT INTO exibeimag (foto) VALUES ('a.bmp'), ('b.bmp'), ('c.bmp')");
        c->outra("INSERT INTO agradeimag (foto) VALUES ('x.bmp')");
        ScriptedDialogs d;
        IniFile i = ini();
        TfmConfigFotos w(i);
        // locate moves the current row to b.bmp, and btExcluir1 deletes it without asking.
        QVERIFY(w.qyFotos->locate("foto", "b.bmp"));
        w.ui->btExcluir1->click();
        QCOMPARE(lista("exibeimag"), (QStringList{"a.bmp", "c.bmp"}));
        QCOMPARE(w.qyFotos->count(), 2);

        // No keeps the list. Yes empties exibeimag only, so agradeimag keeps x.bmp.
        d.expect("Deseja excluir todas as imagens da lista?", Dialogs::No);
        w.ui->btExcluirTodas1->click();
        QCOMPARE(lista("exibeimag").size(), 2);
        d.expect("Deseja excluir todas as imagens da lista?", Dialogs::Yes);
        w.ui->btExcluirTodas1->click();
        QVERIFY_DIALOGS(d);
        QVERIFY(lista("exibeimag").isEmpty());
        QCOMPARE(w.qyFotos->count(), 0);
        QCOMPARE(lista("agradeimag"), QStringList{"x.bmp"});
    }
};

QTEST_MAIN(TestFmConfigFotos)
#include "tst_fmconfigfotos.moc"
