/*
 * A Qt Test suite that drives the search dialog TfPesquisa against a test database and a
 * sistema.ini kept in a temporary home directory. initTestCase points MOTEL_HOME at that
 * directory, writes the connection settings there and logs in once, so all tests share one data
 * module. init empties the four tables and the [PESQLIMIT] and [Pesquisa] sections before every
 * row, so stored limits and order choices never carry over between rows. Tests open a window
 * through janela and then drive it directly. Setting a text and then calling Timer1Timer runs the
 * search at once instead of waiting for the timer.
 */
#include "loggedin.h"
#include "modal.h"
#include "dados.h"
#include "database.h"
#include "fpesquisa.h"
#include "gridtext.h"
#include "inifile.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "testdb.h"
#include "ui_fpesquisa.h"

#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The generic search window over the real server and the station's sistema.ini.
class TestPesquisa : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Owns the test database, while m_dm holds the logged-in data module whose ArquivoIni the
    // tests read and write as the station's ini.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm;
    QSqlDatabase db() { return m_db->db(); }
    IniFile &ini() { return *m_dm->ArquivoIni; }

    // Inserts one guest per name and commits once after all the inserts, so the window's search
    // sees the rows.
    void hospedes(const QStringList &nomes)
    {
        for (const QString &n : nomes)
            Db::exec(db(), "INSERT INTO hospedes (nome) VALUES (:n)", {{"n", n}});
        Db::commit(db());
    }
    // Builds the window on the data module's connection and ini, and runs prepara before handing
    // it over, so the first search has already run. Guests are the default search.
    std::unique_ptr<TfPesquisa> janela(const Pesquisa &p = Pesquisas::hospedes)
    {
        auto f = std::make_unique<TfPesquisa>(m_dm->ConexaoBD(), m_dm->ArquivoIni.get());
        f->prepara(p);
        return f;
    }
    // Reads column 0 of every row up to linhas(), which gives the names in the order the window
    // shows them.
    static QStringList nomes(TfPesquisa &f)
    {
        QStringList out;
        for (int i = 0; i < f.linhas(); ++i)
            out << f.QyPesquisa->index(i, 0).data().toString();
        return out;
    }
    // Takes the first returned value of the current row. For the guest search, that is the name.
    static QString atual(TfPesquisa &f) { return f.valores()[0].toString(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // This must come before the settings are written and before loggedIn, so that the login
        // reads sistema.ini from the temporary directory.
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("pesquisa");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        m_dm = loggedIn(Login::Program::Administracao);
    }
    void cleanupTestCase() { m_dm.reset(); }
    void init()
    {
        m_db->truncate({"hospedes", "feriados", "estoque", "classif"});
        // Clears both sections key by key, so a row such as "first search" truly starts with no
        // stored limit.
        for (const char *s : {"PESQLIMIT", "Pesquisa"})
            for (const QString &k : ini().readSection(s))
                ini().deleteKey(s, k);
    }

    // [PESQLIMIT]: the first search stores "100"; an empty limit shows every row;
    // 0 keeps the limit used last.
    void rowLimit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("rows");
        QTest::newRow("first search") << "" << QStringList() << 100;
        QTest::newRow("stored limit") << "30" << QStringList() << 30;
        QTest::newRow("typed limit") << "" << QStringList{"20"} << 20;
        QTest::newRow("0 keeps the last") << "" << QStringList{"20", "0"} << 20;
        // The test inserts 150 guests, so an empty limit is expected to show all 150.
        QTest::newRow("empty shows all") << "" << QStringList{""} << 150;
        // A 0 typed after an empty limit keeps the unlimited search, so 150 rows still show.
        QTest::newRow("0 after empty") << "" << QStringList{"", "0"} << 150;
    }
    void rowLimit()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, typed);
        QFETCH(int, rows);
        // Fills 150 guests named HOSPEDE 001 to HOSPEDE 150 from the server's seq_1_to_150 table,
        // with LPAD padding each number to 3 digits.
        Db::exec(db(), "INSERT INTO hospedes (nome) SELECT CONCAT('HOSPEDE ', LPAD(seq, 3, '0')) FROM seq_1_to_150");
        Db::commit(db());
        if (!stored.isEmpty())
            ini().writeString("PESQLIMIT", "hospedes", stored);
        auto f = janela();
        // Opening the window alone writes "100" when nothing was stored, and leaves a stored "30"
        // unchanged.
        QCOMPARE(ini().readString("PESQLIMIT", "hospedes"), stored.isEmpty() ? QStringLiteral("100") : stored);
        for (const QString &t : typed) {
            // Setting the text must start Timer1. Calling Timer1Timer then stands in for the timer
            // firing.
            f->ui->edLimite->setText(t);
            QVERIFY(f->Timer1->isActive());
            f->Timer1Timer();
        }
        QCOMPARE(f->linhas(), rows);
        // The key holds the last typed text. For {"20", "0"} it holds "0", while the rows stay at
        // 20.
        QCOMPARE(ini().readString("PESQLIMIT", "hospedes"), typed.isEmpty() ? (stored.isEmpty() ? "100" : stored) : typed.last());
        // The row count must not appear in the SQL text. For a limit of 100, "100" is absent from
        // ComandoSQL.
        QVERIFY(!f->ComandoSQL.contains(QString::number(rows)));
    }

    // A lost server is the data module's one box, once, in Portuguese, and the
    // server counts as away; a later keystroke reconnects once it answers.
    void lostServerIsSaidOnceAndALaterKeystrokeReconnects()
    {
        hospedes({"ANA", "BIA"});
        // Forwards local connections to the real server, so the test can cut and restore the link.
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        const QString arquivo = m_home.filePath("sistema.ini");
        // The data module is released before the port is rewritten, so the next login connects
        // through the forwarder.
        m_dm.reset();
        IniFile(arquivo).writeString("BANCO", "PORTA", QString::number(rede.port()));
        // On every way out, including a failed comparison, this puts the real port back and logs
        // in again, so later tests reach the server directly.
        const auto volta = qScopeGuard([&] {
            m_dm.reset();
            IniFile(arquivo).writeString("BANCO", "PORTA", QString::number(TestDb::server().port));
            m_dm = loggedIn(Login::Program::Administracao);
        });
        m_dm = loggedIn(Login::Program::Administracao);
        m_dm->IntervaloReconexao = 0;
        auto f = janela();
        QCOMPARE(nomes(*f), (QStringList{"ANA", "BIA"}));

        rede.cut();
        {
            ScriptedDialogs d;
            d.expect("Sem conexão com o servidor de banco de dados. A operação em andamento foi desfeita; o sistema "
                     "volta a funcionar sozinho quando o servidor responder.");
            for (const char *t : {"A", "AN"}) {
                f->ui->EdtIncremental->setText(t);
                f->Timer1Timer();
            }
            QVERIFY_DIALOGS(d);
            QCOMPARE(d.shown.size(), 1);
        }
        QVERIFY(m_dm->servidorAusente());
        // A failed search leaves the grid empty rather than showing the old rows.
        QCOMPARE(f->linhas(), 0);

        rede.restore();
        // No dialogs are expected, so any box shown during the reconnecting search makes the check
        // fail.
        ScriptedDialogs nenhuma;
        f->ui->EdtIncremental->setText("ANA");
        f->Timer1Timer();
        QVERIFY_DIALOGS(nenhuma);
        QVERIFY(!m_dm->servidorAusente());
        QCOMPARE(nomes(*f), QStringList{"ANA"});
    }

    void limitEditTakesDigitsOnly()
    {
        auto f = janela();
        f->ui->edLimite->clear();
        QTest::keyClicks(f->ui->edLimite, "1a2-3,45");
        QCOMPARE(f->ui->edLimite->text(), QStringLiteral("1234"));
    }

    // The typed text is one value matched literally in every shown column.
    void typedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("apostrophe ignored") << "D'ALVA" << QStringList{"MARIA DALVA"};
        QTest::newRow("double quotes ignored") << "\"JOANA\"" << QStringList{"JOANA"};
        QTest::newRow("percent is a percent") << "100%" << QStringList{"CLIENTE 100%"};
        QTest::newRow("underscore is an underscore") << "A_B" << QStringList{"A_B"};
        QTest::newRow("typed in capitals") << "maria" << QStringList{"MARIA DALVA"};
        QTest::newRow("another shown column") << "3333" << QStringList{"JOANA"};
        QTest::newRow("hidden key not searched") << "777" << QStringList();
        QTest::newRow("SQL stays text") << "X') OR ('1'='1" << QStringList();
    }
    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        // CLIENTE 1000 and AXB would match if % or _ acted as wildcards. The expected lists leave
        // them out.
        hospedes({"MARIA DALVA", "CLIENTE 100%", "CLIENTE 1000", "A_B", "AXB"});
        // JOANA's phone is a shown column and her key 777 is hidden, which the "another shown
        // column" and "hidden key" rows rely on.
        Db::exec(db(), "INSERT INTO hospedes (idhospede, nome, telefone) VALUES (777, 'JOANA', '3333-4444')");
        Db::commit(db());
        ScriptedDialogs dialogs;
        auto f = janela();
        // Six guests are present before any text is typed.
        QCOMPARE(f->linhas(), 6);
        f->ui->EdtIncremental->setText(typed);
        f->Timer1Timer();
        QCOMPARE(nomes(*f), found);
        // The edit turns the typed text into capitals.
        QCOMPARE(f->ui->EdtIncremental->text(), typed.toUpper());
        // The typed text, in capitals and without quotes, must not be in the SQL. "X') OR ('1'='1"
        // becomes "X) OR (1=1", and that must be absent.
        QVERIFY(!f->ComandoSQL.contains(typed.toUpper().remove('\'').remove('"')));
        QVERIFY_DIALOGS(dialogs);
    }

    // [Pesquisa] holds the order column the operator picked.
    void orderColumn_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("order");
        // A stored value of -1 means nothing is written.
        QTest::newRow("nothing stored") << -1 << 0 << "`nome`";
        QTest::newRow("telephone") << 2 << 2 << "`telefone`";
        // A stored index of 3, past the captions, falls back to index 0 and ordering by nome.
        QTest::newRow("beyond the captions") << 3 << 0 << "`nome`";
    }
    void orderColumn()
    {
        QFETCH(int, stored);
        QFETCH(int, selected);
        QFETCH(QString, order);
        if (stored >= 0)
            ini().writeInteger("Pesquisa", "hospedes", stored);
        auto f = janela();
        QCOMPARE(f->ui->ComboBox1->currentIndex(), selected);
        QVERIFY2(f->ComandoSQL.contains("order by " + order), qPrintable(f->ComandoSQL));
        // Opening the window never writes the key itself, so the key exists only when the row
        // stored one.
        QCOMPARE(ini().valueExists("Pesquisa", "hospedes"), stored >= 0);
    }

    void pickingOrder()
    {
        hospedes({"BRUNO", "ANA"});
        // ANA gets phone '2' and BRUNO '1', so ordering by phone reverses the name order.
        Db::exec(db(), "UPDATE hospedes SET telefone = IF(nome = 'ANA', '2', '1')");
        Db::commit(db());
        auto f = janela();
        QCOMPARE(nomes(*f), (QStringList{"ANA", "BRUNO"}));
        f->ui->ComboBox1->setCurrentIndex(2); // as a pick in the list does, before it tells
        emit f->ui->ComboBox1->activated(2);
        // A pick in the list stores the chosen index under [Pesquisa].
        QCOMPARE(ini().readInteger("Pesquisa", "hospedes", -1), 2);
        QCOMPARE(nomes(*f), (QStringList{"BRUNO", "ANA"}));
        // A click on a column title orders by it without storing the choice.
        emit f->ui->DBGrid1->horizontalHeader()->sectionClicked(0);
        // The header click moves the combo back to the column clicked, while the stored choice
        // stays 2.
        QCOMPARE(f->ui->ComboBox1->currentIndex(), 0);
        QCOMPARE(nomes(*f), (QStringList{"ANA", "BRUNO"}));
        QCOMPARE(ini().readInteger("Pesquisa", "hospedes", -1), 2);
    }

    // Enter right after typing confirms a row of what was typed, never one left
    // from the search before.
    void enterRightAfterTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("new result") << "BRU" << true << "BRUNO";
        QTest::newRow("nothing found") << "ZZZ" << false << "";
    }
    void enterRightAfterTyping()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, chosen);
        hospedes({"ANA", "BRUNO"});
        auto f = janela();
        QCOMPARE(atual(*f), QStringLiteral("ANA"));
        QTest::keyClicks(f->ui->EdtIncremental, typed);
        // The search timer is still pending when Return arrives, so accepting has to wait for the
        // new result.
        QVERIFY(f->Timer1->isActive());
        QTest::keyClick(f->ui->EdtIncremental, Qt::Key_Return);
        // With "ZZZ" nothing is found, so the dialog is not accepted, even though ANA was current
        // before typing.
        QCOMPARE(f->result() == QDialog::Accepted, accepted);
        if (accepted)
            QCOMPARE(atual(*f), chosen);
    }

    void arrowKeysMoveTheRow()
    {
        hospedes({"ANA", "BRUNO", "CARLA"});
        auto f = janela();
        QLineEdit *e = f->ui->EdtIncremental;
        // Right and Left move like Down and Up. A Down on the last row stays on CARLA.
        const QList<QPair<Qt::Key, QString>> steps{{Qt::Key_Down, "BRUNO"}, {Qt::Key_Right, "CARLA"},
                                                   {Qt::Key_Down, "CARLA"}, {Qt::Key_Up, "BRUNO"},
                                                   {Qt::Key_Left, "ANA"}};
        for (const auto &[key, name] : steps) {
            QTest::keyClick(e, key);
            QCOMPARE(atual(*f), name);
        }
        QTest::keyClick(e, Qt::Key_Escape);
        QCOMPARE(f->result(), int(QDialog::Rejected));
    }

    // Values come back typed, hidden fields included.
    void returnedValues_data()
    {
        QTest::addColumn<int>("search");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QVariantList>("values");
        // Values come in field order, with the hidden key 777 fourth, followed by a null fifth
        // value.
        QTest::newRow("guest with its hidden key")
            << 0 << false << QVariantList{"JOANA", 10.5, "3333-4444", 777, QVariant()};
        QTest::newRow("holiday as a date") << 1 << false << QVariantList{QDate(2026, 12, 25), "NATAL", QVariant()};
        QTest::newRow("cancelled") << 0 << true << QVariantList();
        QTest::newRow("product price to the centavo")
            << 2 << false << QVariantList{"00001", "GUARANA", 12345.67, 55, QVariant()};
    }
    void returnedValues()
    {
        QFETCH(int, search);
        QFETCH(bool, cancel);
        QFETCH(QVariantList, values);
        Db::exec(db(), "INSERT INTO hospedes (idhospede, nome, desconto, telefone) VALUES (777, 'JOANA', 10.5, '3333-4444')");
        Db::exec(db(), "INSERT INTO feriados (dia, descricao) VALUES ('2026-12-25', 'NATAL')");
        Db::exec(db(), "INSERT INTO estoque (contador, codigo, descricao, venda) VALUES (55, '00001', 'GUARANA', 12345.67)");
        Db::commit(db());
        const Pesquisa &p = search == 0 ? Pesquisas::hospedes : search == 1 ? Pesquisas::feriados : Pesquisas::produtos;
        QString titulo;
        // The callback acts on the window that AbrePesquisa opens, because AbrePesquisa returns
        // only after that window closes. Here it records the title and presses Return or Escape.
        whenModal<TfPesquisa>([&](TfPesquisa *f) {
            titulo = f->ui->Label1->text();
            QTest::keyClick(f->ui->EdtIncremental, cancel ? Qt::Key_Escape : Qt::Key_Return);
        });
        const std::optional<ValoresPesquisa> r = AbrePesquisa(p);
        QCOMPARE(titulo, p.titulo);
        QCOMPARE(r.has_value(), !cancel);
        // A cancelled row expects no values, so *r is never read when r is empty.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant got = (*r)[size_t(i)];
            QCOMPARE(got.isNull(), values[i].isNull());
            if (values[i].isNull())
                continue;
            // A date must come back as a QDate. Every value is also compared as text, so 10.5 must
            // read "10.5".
            if (values[i].typeId() == QMetaType::QDate)
                QCOMPARE(got.typeId(), int(QMetaType::QDate));
            QCOMPARE(got.toString(), values[i].toString());
        }
    }

    // At the window's own size the columns show their captions and texts whole and
    // share the grid's width.
    void columnsReadWhole_data()
    {
        QTest::addColumn<int>("search");
        QTest::newRow("room classes") << 0;
        QTest::newRow("guests") << 1;
        QTest::newRow("suppliers") << 2;
        QTest::newRow("products") << 3;
    }
    void columnsReadWhole()
    {
        QFETCH(int, search);
        Db::exec(db(), "INSERT INTO classif (codigo, descricao, pontuacaoporvisita, pontuacaocortesia) "
                       "VALUES ('00001', 'SUÍTE PRESIDENCIAL COM HIDROMASSAGEM', 10, 100)");
        Db::exec(db(), "INSERT INTO hospedes (nome, desconto, telefone) VALUES ('MARIA DAS DORES', 10.5, '3333-4444')");
        Db::exec(db(), "INSERT INTO estoque (codigo, descricao, venda) VALUES ('00001', 'GUARANA', 12345.67)");
        Db::commit(db());
        // The array order must match the data rows, with 0 for room classes up to 3 for products.
        const Pesquisa buscas[] = {Pesquisas::classificacoes, Pesquisas::hospedes, Pesquisas::fornecedores,
                                   Pesquisas::produtos};
        ScriptedDialogs dialogs;
        auto f = janela(buscas[search]);
        f->show();
        // The test waits until the window is shown, so the grid has been laid out at its real size
        // before widths are measured.
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QTableView *grid = f->ui->DBGrid1;
        QCOMPARE(textosCortados(grid), QStringList());
        // The columns together must fill the viewport's width exactly.
        QCOMPARE(larguraDasColunas(grid), grid->viewport()->width());
        QVERIFY_DIALOGS(dialogs);
    }

    // FLOAT columns are shown with every digit they hold.
    void floatColumnsShownWhole_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("price with centavos") << "12345.67" << "12.345,67";
        QTest::newRow("top of the column") << "99999.99" << "99.999,99";
        QTest::newRow("whole price") << "7" << "7";
        QTest::newRow("no price") << "NULL" << "";
    }
    void floatColumnsShownWhole()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The stored text is put straight into the SQL as a literal, so "NULL" leaves the price
        // empty.
        Db::exec(db(), "INSERT INTO estoque (codigo, descricao, venda) VALUES ('00001', 'GUARANA', " + stored + ")");
        Db::commit(db());
        ScriptedDialogs dialogs;
        auto f = janela(Pesquisas::produtos);
        QCOMPARE(f->linhas(), 1);
        // Column 2 of the product search holds the sale price.
        const QModelIndex price = f->QyPesquisa->index(0, 2);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(f->ui->DBGrid1->itemDelegate());
        QVERIFY(delegate);
        // The grid's delegate formats the price in the grid's locale. For example, 12345.67 reads
        // "12.345,67", with dots grouping thousands and a comma before the centavos. A null price
        // shows as an empty text.
        QCOMPARE(delegate->displayText(price.data(), f->ui->DBGrid1->locale()), shown);
        QVERIFY_DIALOGS(dialogs);
    }
};

// Creates the application object and runs every private slot, each _data table row by row.
QTEST_MAIN(TestPesquisa)
#include "tst_fpesquisa.moc"
