/*
 * Checks Tfmconfig, the station settings dialog, against a sistema.ini in a temporary directory,
 * read through IniFile and StationSettings. Each test writes the file from the [BANCO] section
 * plus any [CONFIG] keys, builds the dialog over an IniFile and works its widgets and buttons. It
 * then rereads the file to compare raw keys and what StationSettings derives from them. In several
 * tests the dialog lives in an inner block, so it is destroyed before the file is read again.
 */
#include "fmconfig.h"
#include "inifile.h"
#include "stationsettings.h"
#include "ui_fmconfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using administracao::Tfmconfig;

// The station settings dialog over a sistema.ini of a temporary station.
class TestFmconfig : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("sistema.ini"); }
    // The database section every file starts with. It must survive untouched: byte for byte when
    // nothing is written, as the leading part of the file after OK.
    const QByteArray banco = "[BANCO]\nHOSTNAME=127.0.0.1\nDATABASE=motel\nUSER=dXN1YXJpbw==\n";

    // Truncates before writing. A failed QVERIFY returns only from this helper, not from the
    // calling test.
    void write(const QByteArray &text)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Gives an empty array when the file cannot be opened.
    QByteArray contents()
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Collects every checkable button that is checked, checkboxes and radio buttons alike.
    static QList<QAbstractButton *> marcados(Tfmconfig &w)
    {
        QList<QAbstractButton *> r;
        for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
            if (b->isCheckable() && b->isChecked())
                r.append(b);
        return r;
    }

private slots:
    void fileWithoutConfigShowsTheDefaultsEveryProgramReads()
    {
        write(banco);
        IniFile ini(path());
        Tfmconfig w(ini);
        // With only [BANCO] in the file, each edit shows the default that StationSettings uses.
        QCOMPARE(w.ui->edPathExibe->text(), QString("C:\\MOTEL\\FOTOS\\"));
        QCOMPARE(w.ui->edPathAgradece->text(), QString("C:\\MOTEL\\FOTOS\\"));
        QCOMPARE(w.ui->edNumeroMonitor->text(), QString("1"));
        QCOMPARE(w.ui->edDesperta->text(), QString("c:\\motel\\ring.wav"));
        QCOMPARE(w.ui->edLineFeed->text(), QString("10"));
        QCOMPARE(w.ui->edImprimeEm->text(), QString("LPT1"));
        QVERIFY(w.ui->edImagemAguarde->text().isEmpty() && w.ui->edImagemAgradece->text().isEmpty());
        // The front desk's switches that are on without a key stay on here.
        QList<QAbstractButton *> ligados{w.ui->cbComunicaPorta, w.ui->cbImpressoraSerial, w.ui->cbComunicaMonitor,
                                         w.ui->cbControlePortas, w.ui->cbPergMonitor, w.ui->rbModoGrafico,
                                         w.ui->rbImpressora};
        QList<QAbstractButton *> vistos = marcados(w);
        // Both lists are sorted by pointer, so the comparison ignores the order findChildren
        // returns.
        std::sort(ligados.begin(), ligados.end());
        std::sort(vistos.begin(), vistos.end());
        QCOMPARE(vistos, ligados);
        // Opening the dialog alone writes nothing.
        QCOMPARE(contents(), banco);
    }

    // Confirming on a station without keys changes nothing the front desk does.
    void okWritesEveryKeyAndTheFrontDeskReadsTheSame()
    {
        write(banco);
        IniFile ini(path());
        StationSettings antes(ini);
        // comunicaMonitor() is read up front, before the dialog writes its keys, to compare
        // against afterwards.
        const bool monitorAntes = antes.comunicaMonitor();
        {
            Tfmconfig w(ini);
            w.ui->btOK->click();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        IniFile lido(path());
        // After OK, every listed key exists and holds its StationKey default, since the dialog
        // showed defaults and nothing was changed.
        for (const StationKey *k : {&StationKeys::PATHIMAGENSEXIBEFOTO, &StationKeys::PATHIMAGENSAGRADECE,
                                    &StationKeys::NUMERODOMONITOR, &StationKeys::UMAIMAGEM,
                                    &StationKeys::IMAGEMAGUARDE, &StationKeys::IMAGEMAGRADECE, &StationKeys::DESP,
                                    &StationKeys::DESPERTA, &StationKeys::VIP, &StationKeys::COMUNICAPORTA,
                                    &StationKeys::USARIMPRESSORASERIAL, &StationKeys::comunicamonitor,
                                    &StationKeys::mostrarportas, &StationKeys::USARCONTROLEDEPORTAS,
                                    &StationKeys::MostraPergMonitorExterno, &StationKeys::modulomesa,
                                    &StationKeys::TIPORELATORIO, &StationKeys::RELATORIOARQUIVO,
                                    &StationKeys::RELATORIOIMPRESSORA, &StationKeys::IMPRIMEEM,
                                    &StationKeys::LINEFEED}) {
            QVERIFY2(lido.valueExists(k->section, k->key), k->key);
            QCOMPARE(lido.readString(k->section, k->key), QString::fromUtf8(k->def));
        }
        QVERIFY2(contents().startsWith(banco), contents().constData());

        // Reading the written file must give the front desk the same settings it derived with the
        // keys absent.
        StationSettings depois(lido);
        QCOMPARE(depois.COMUNICAPORTA, antes.COMUNICAPORTA);
        QCOMPARE(depois.USARCONTROLEDEPORTAS, antes.USARCONTROLEDEPORTAS);
        QCOMPARE(depois.MostraPergMonitorExterno, antes.MostraPergMonitorExterno);
        QCOMPARE(depois.modulomesa, antes.modulomesa);
        QCOMPARE(depois.DESP, antes.DESP);
        QCOMPARE(depois.DESPERTA, antes.DESPERTA);
        QCOMPARE(depois.comunicaMonitor(), monitorAntes);
        QCOMPARE(depois.imprimeEm(), antes.imprimeEm());
        QCOMPARE(depois.relatorioImpressora(), antes.relatorioImpressora());
        QCOMPARE(depois.lineFeed(), antes.lineFeed());
        QCOMPARE(depois.tipoRelatorio(), antes.tipoRelatorio());
        QCOMPARE(depois.usarImpressoraSerial(), antes.usarImpressoraSerial());
    }

    void choicesReachTheFrontDesk_data()
    {
        QTest::addColumn<bool>("arquivo");
        QTest::addColumn<bool>("texto");
        QTest::newRow("file, text receipts") << true << true;
        QTest::newRow("printer, graphic receipts") << false << false;
    }
    void choicesReachTheFrontDesk()
    {
        QFETCH(bool, arquivo);
        QFETCH(bool, texto);
        // The section is written in lower case, and both report targets are set to 1.
        write(banco + "[config]\nCOMUNICAPORTA=1\nRELATORIOARQUIVO=1\nRELATORIOIMPRESSORA=1\n");
        IniFile ini(path());
        {
            Tfmconfig w(ini);
            // With both targets set, the dialog shows the printer and not the file.
            QVERIFY(w.ui->rbImpressora->isChecked() && !w.ui->rbArquivo->isChecked());
            QVERIFY(w.ui->cbComunicaPorta->isChecked());
            w.ui->cbComunicaPorta->setChecked(false);
            w.ui->cbModuloMesa->setChecked(true);
            (arquivo ? w.ui->rbArquivo : w.ui->rbImpressora)->setChecked(true);
            (texto ? w.ui->rbModoTexto : w.ui->rbModoGrafico)->setChecked(true);
            w.ui->edImprimeEm->setText("/dev/usb/lp1");
            w.ui->edLineFeed->setText("4");
            w.ui->btOK->click();
        }
        IniFile lido(path());
        // The two targets are written as opposites of each other.
        QCOMPARE(lido.readString("CONFIG", "RELATORIOARQUIVO"), QString(arquivo ? "1" : "0"));
        QCOMPARE(lido.readString("CONFIG", "RELATORIOIMPRESSORA"), QString(arquivo ? "0" : "1"));
        QCOMPARE(lido.readString("CONFIG", "TIPORELATORIO"), QString(texto ? "1" : "0"));
        StationSettings s(lido);
        QVERIFY(!s.COMUNICAPORTA && s.modulomesa);
        QCOMPARE(s.relatorioImpressora(), !arquivo);
        QCOMPARE(s.tipoRelatorio(), texto ? 1 : 0);
        QCOMPARE(s.imprimeEm(), QString("/dev/usb/lp1"));
        // The text "4" from the line-feed edit reads back as the integer 4.
        QCOMPARE(s.lineFeed(), 4);
        // One section, whatever case each key was written with.
        QCOMPARE(contents().count("[config]") + contents().count("[CONFIG]"), 1);
    }

    // A receipt mode the radio group has no button for (2: receipts off) is shown
    // as neither and kept, unless the operator picks one.
    void aReceiptModeTheDialogCannotShowIsKept_data()
    {
        QTest::addColumn<bool>("escolheTexto");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("kept") << false << "2";
        QTest::newRow("text picked") << true << "1";
    }
    void aReceiptModeTheDialogCannotShowIsKept()
    {
        QFETCH(bool, escolheTexto);
        QFETCH(QString, gravado);
        // Mode 2 has no button, so neither radio shows checked.
        write(banco + "[CONFIG]\nTIPORELATORIO=2\n");
        IniFile ini(path());
        {
            Tfmconfig w(ini);
            QVERIFY(!w.ui->rbModoGrafico->isChecked() && !w.ui->rbModoTexto->isChecked());
            if (escolheTexto)
                w.ui->rbModoTexto->click();
            w.ui->btOK->click();
        }
        IniFile lido(path());
        QCOMPARE(lido.readString("CONFIG", "TIPORELATORIO"), gravado);
        // OK also writes LINEFEED with its default of 10.
        QCOMPARE(lido.readString("CONFIG", "LINEFEED"), QString("10"));
    }

    void cancelWritesNothing()
    {
        write(banco + "[CONFIG]\nVIP=1\n");
        const QByteArray antes = contents();
        IniFile ini(path());
        Tfmconfig w(ini);
        QVERIFY(w.ui->cbVip->isChecked());
        w.ui->cbVip->setChecked(false);
        // Edits made before Cancel are dropped, and the file stays byte for byte as it was.
        w.ui->edNumeroMonitor->setText("3");
        w.ui->btCancelar->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(contents(), antes);
    }

    void pickedFilesFillTheirEdits()
    {
        write(banco);
        IniFile ini(path());
        Tfmconfig w(ini);
        QStringList pedidos;
        QString resposta = "/srv/fotos/espera.jpg";
        // The chooser is replaced by a lambda that captures by reference, so each later change to
        // resposta is what the next button receives. It records the folder and filter of every
        // request.
        w.escolheArquivo = [&](const QString &, const QString &pasta, const QString &filtro) {
            pedidos << pasta + "|" + filtro;
            return resposta;
        };
        w.ui->btImagemAguarde->click();
        QCOMPARE(w.ui->edImagemAguarde->text(), resposta);
        resposta = "/srv/som/toque.wav";
        w.ui->btDesperta->click();
        QCOMPARE(w.ui->edDesperta->text(), resposta);
        // An empty answer leaves the edit empty.
        resposta.clear();
        w.ui->btImagemAgradece->click();
        QVERIFY(w.ui->edImagemAgradece->text().isEmpty());
        QCOMPARE(pedidos.size(), 3);
        // Image buttons ask with the image filter, and the alarm button asks with the sound
        // filter.
        QVERIFY(pedidos[0].endsWith("|Arquivos de imagem (*.bmp *.jpg *.jpeg)"));
        QVERIFY(pedidos[1].endsWith("|Arquivos de som (*.wav)"));
    }
};

QTEST_MAIN(TestFmconfig)
#include "tst_fmconfig.moc"
