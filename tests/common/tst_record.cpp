#include "database.h"
#include "datasets.h"
#include "formats.h"
#include "fakeclock.h"
#include "record.h"
#include "testdb.h"

#include <QtTest>

// The editable records and the rules of their datasets, against the real server.
class TestRecord : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    QSqlDatabase db() { return m_db->db(); }
    QVariant scalar(const QString &sql, Db::Binds binds = {}) { return Db::scalar(db(), sql, binds); }
    void reset(const QString &table) { Db::exec(db(), "TRUNCATE TABLE " + table); }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("record"); }
    void init() { Db::rollback(db()); }

    // An insert names only what was set: the schema's defaults fill the rest,
    // and an update that writes NULL into a column with a default stores it.
    void schemaDefaultsApply_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("set");   // invalid: left untouched
        QTest::addColumn<QVariant>("stored"); // invalid: NULL
        QTest::newRow("right left out") << false << "cadastro" << QVariant() << QVariant(-1);
        QTest::newRow("admin right left out") << false << "adm" << QVariant() << QVariant(0);
        QTest::newRow("right without default stays NULL") << false << "caixa" << QVariant() << QVariant();
        QTest::newRow("password left out") << false << "senha" << QVariant() << QVariant("");
        QTest::newRow("right set") << false << "cadastro" << QVariant(0) << QVariant(0);
        QTest::newRow("update writes NULL into a default") << true << "cadastro" << QVariant(QMetaType(QMetaType::Int)) << QVariant(-1);
        QTest::newRow("update writes NULL without default") << true << "caixa" << QVariant(QMetaType(QMetaType::Int)) << QVariant();
    }
    void schemaDefaultsApply()
    {
        QFETCH(bool, update);
        QFETCH(QString, column);
        QFETCH(QVariant, set);
        QFETCH(QVariant, stored);
        m_db->truncate({"controle"});
        Record r(Datasets::tbControle(), db());
        r.insert();
        r.setValue("login", "JOAO");
        if (!update && set.isValid())
            r.setValue(column, set);
        r.post();
        if (update) {
            Db::exec(db(), "UPDATE controle SET cadastro = 0, caixa = 0");
            r.open();
            r.edit();
            r.setValue(column, set);
            r.post();
        }
        Db::commit(db());
        const QVariant id = scalar("SELECT idcontrole FROM controle WHERE login = 'JOAO'");
        QCOMPARE(r.value("idcontrole").toInt(), id.toInt());
        const QVariant v = scalar("SELECT " + column + " FROM controle WHERE idcontrole = :id", {{"id", id}});
        QCOMPARE(v.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(v.toString(), stored.toString());
        QCOMPARE(r.value(column).isNull(), stored.isNull()); // the record shows what the server kept
    }

    // The owner's room window writes what the operator changed and what it shows,
    // never the live columns the front desk changed meanwhile.
    void roomUpdateKeepsLiveColumns_data()
    {
        QTest::addColumn<bool>("touchesSituacao");
        QTest::newRow("only the description changed") << false;
        QTest::newRow("situacao changed but not shown") << true;
    }
    void roomUpdateKeepsLiveColumns()
    {
        QFETCH(bool, touchesSituacao);
        m_db->truncate({"aptos"});
        Db::exec(db(), "INSERT INTO aptos (numero, descricao, situacao, idrecibo) VALUES ('101', 'Suite', '0', 5)");
        Db::commit(db());
        const int codigo = scalar("SELECT codigo FROM aptos").toInt();
        Record r(Datasets::tbApto(), db());
        r.setUpdateColumns({"numero", "descricao", "classificacao"});
        r.open(codigo);
        r.edit();
        r.setValue("descricao", "Suite Luxo");
        if (touchesSituacao)
            r.setValue("situacao", "2");

        QSqlDatabase desk = m_db->second();
        Db::exec(desk, "UPDATE aptos SET situacao = '1', datahora_e = '2026-05-01 22:00:00', idrecibo = 6");
        Db::commit(desk);

        r.post();
        Db::commit(db());
        QSqlQuery q = Db::exec(desk, "SELECT descricao, situacao, datahora_e, idrecibo FROM aptos");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Suite Luxo"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("1"));
        QCOMPARE(q.value(2).toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        QCOMPARE(q.value(3).toInt(), 6);
        QCOMPARE(r.value("situacao").toString(), QStringLiteral("1"));
    }

    // A new row is read back by the key its own insert returned, even when another
    // station added a newer row in between.
    void newRowReopenedByItsOwnKey()
    {
        m_db->truncate({"pratos"});
        Record::Definition def = Datasets::tbPrato();
        def.afterPost = [this](Record &, bool) {
            QSqlDatabase other = m_db->second();
            Db::exec(other, "INSERT INTO pratos (descricao) VALUES ('OUTRO')");
            Db::commit(other);
        };
        Record r(def, db());
        r.insert();
        r.setValue("descricao", "OMELETE");
        r.post();
        Db::commit(db());
        QCOMPARE(r.value("descricao").toString(), QStringLiteral("OMELETE"));
        QCOMPARE(r.value("contador"), scalar("SELECT contador FROM pratos WHERE descricao = 'OMELETE'"));
        QCOMPARE(r.value("imprimir").toInt(), 0); // the default, as the server stored it
        QCOMPARE(r.parameter(), r.value("contador"));
    }

    // FLOAT columns keep every digit they store once saved and opened again,
    // money to the centavo.
    void floatColumnsReadBackWhole_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("product price") << "tbEstoque" << "venda" << "12345,67" << "12345,67";
        QTest::newRow("product cost") << "tbEstoque" << "custo" << "99999,99" << "99999,99";
        QTest::newRow("dish price") << "tbPrato" << "valor" << "12345,67" << "12345,67";
        QTest::newRow("not money: stock minimum") << "tbEstoque" << "minimo" << "1234567" << "1234567";
    }
    void floatColumnsReadBackWhole()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const Record::Definition def = dataset == "tbEstoque" ? Datasets::tbEstoque() : Datasets::tbPrato();
        m_db->truncate({def.table});
        Record r(def, db());
        r.insert();
        r.setValue("descricao", "ITEM");
        r.setText(column, typed);
        r.post();
        Db::commit(db());
        QCOMPARE(r.text(column), shown);

        Record again(def, db());
        again.open(r.value(def.key.first()));
        QCOMPARE(again.recordCount(), 1);
        QCOMPARE(again.text(column), shown);
        QCOMPARE(again.value(column).toDouble(), QString(shown).replace(',', '.').toDouble());
    }

    void keyChangeUpdatesAndDeletesByOldKey()
    {
        m_db->truncate({"feriados"});
        Db::exec(db(), "INSERT INTO feriados (dia, descricao) VALUES ('2026-12-25', 'NATAL'), ('2026-01-01', 'ANO NOVO')");
        Record r(Datasets::tbFeriado(), db());
        r.open(QDate(2026, 12, 25));
        r.edit();
        r.setText("dia", "24/12/2026");
        r.post();
        QCOMPARE(scalar("SELECT GROUP_CONCAT(dia ORDER BY dia) FROM feriados").toString(),
                 QStringLiteral("2026-01-01,2026-12-24"));
        r.remove();
        QVERIFY(r.isEmpty());
        QCOMPARE(scalar("SELECT GROUP_CONCAT(descricao) FROM feriados").toString(), QStringLiteral("ANO NOVO"));
        Db::rollback(db());
    }

    // A save or deletion that finds its row no more (another station changed or
    // deleted it) is refused, and the record stays as it was; a FLOAT in the key
    // still finds the row it was read from.
    void rowChangedElsewhereIsRefused_data()
    {
        QTest::addColumn<bool>("apaga");
        QTest::addColumn<QString>("outra"); // what the other station did meanwhile
        QTest::addColumn<bool>("recusa");
        QTest::newRow("delete, FLOAT not exact in binary") << true << "" << false;
        QTest::newRow("save, FLOAT not exact in binary") << false << "" << false;
        QTest::newRow("delete after a change") << true << "UPDATE classif SET pontuacaoporvisita = 5" << true;
        QTest::newRow("save after a change") << false << "UPDATE classif SET pontuacaoporvisita = 5" << true;
        QTest::newRow("delete after a deletion") << true << "DELETE FROM classif" << true;
        QTest::newRow("save after a deletion") << false << "DELETE FROM classif" << true;
    }
    void rowChangedElsewhereIsRefused()
    {
        QFETCH(bool, apaga);
        QFETCH(QString, outra);
        QFETCH(bool, recusa);
        m_db->truncate({"classif"});
        Db::exec(db(), "INSERT INTO classif (codigo, descricao, valhextra) VALUES ('00001', 'SUITE', 33.33)");
        Db::commit(db());
        // A row told apart by all its values, as the room classes are.
        Record::Definition def = Datasets::tbClassificacao();
        def.key = {"codigo", "descricao", "valhextra", "valhextra1", "pontuacaoporvisita", "pontuacaocortesia"};
        Record r(def, db());
        r.open("00001");
        QCOMPARE(r.recordCount(), 1);
        if (!outra.isEmpty()) {
            Db::exec(m_db->second(), outra);
            Db::commit(m_db->second());
        }
        QString erro;
        try {
            if (apaga) {
                r.remove();
            } else {
                r.edit();
                r.setValue("descricao", "LUXO");
                r.post();
            }
        } catch (const RecordError &e) {
            erro = e.text();
        }
        QCOMPARE(erro, recusa ? Record::alteradoPorOutraEstacao() : QString());
        QCOMPARE(r.state(), recusa && !apaga ? Record::Edit : Record::Browse);
        QCOMPARE(r.recordCount(), recusa || !apaga ? 1 : 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM classif WHERE descricao = 'LUXO'").toInt(), !recusa && !apaga ? 1 : 0);
        Db::rollback(db());
    }

    void widthsFromSchema_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::newRow("guest name") << "tbHospede" << "nome" << 60;
        QTest::newRow("state") << "tbHospede" << "uf" << 2;
        QTest::newRow("room note held narrower") << "tbApto" << "observacao" << 100;
        QTest::newRow("product held narrower") << "tbEstoque" << "descricao" << 30;
        QTest::newRow("text column in characters") << "tbApto" << "acessorios" << 16383;
    }
    void widthsFromSchema()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, column);
        QFETCH(int, width);
        const Record::Definition def = dataset == "tbHospede" ? Datasets::tbHospede()
                                       : dataset == "tbApto"  ? Datasets::tbApto()
                                                              : Datasets::tbEstoque();
        Record r(def, db());
        QCOMPARE(r.width(column), width);
        r.insert();
        r.setValue(column, QString(width + 10, QChar(u'ç')));
        QCOMPARE(r.value(column).toString(), QString(width, QChar(u'ç')));
    }

    // What the operator types, as each column's type reads it.
    void typedText_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("date") << "tbFeriado" << "dia" << "25/12/2026" << QVariant(QDate(2026, 12, 25)) << "";
        QTest::newRow("empty date mask") << "tbFeriado" << "dia" << "  /  /    " << QVariant() << "";
        QTest::newRow("no such day") << "tbFeriado" << "dia" << "31/02/2026" << QVariant() << "'31/02/2026' não é uma data válida";
        QTest::newRow("money with comma") << "tbPrato" << "valor" << "12,5" << QVariant(12.5) << "";
        QTest::newRow("money rounded") << "tbPrato" << "valor" << "12,345" << QVariant(12.35) << "";
        QTest::newRow("decimal point") << "tbPrato" << "valor" << "12.5" << QVariant() << "'12.5' não é um valor de ponto flutuante válido";
        QTest::newRow("the largest price") << "tbPrato" << "valor" << "99999,99" << QVariant(99999.99) << "";
        QTest::newRow("a price past it") << "tbPrato" << "valor" << "100000" << QVariant() << Formats::valorAcimaDoLimite();
        QTest::newRow("a cost past it") << "tbEstoque" << "custo" << "1000000000" << QVariant() << Formats::valorAcimaDoLimite();
        QTest::newRow("whole number") << "tbEstoque" << "quantidade" << "abc" << QVariant() << "'abc' não é um valor inteiro válido";
        QTest::newRow("time") << "tbParametro" << "tempoencerra" << "06:30:00" << QVariant(QTime(6, 30)) << "";
    }
    void typedText()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        QFETCH(QString, error);
        const Record::Definition def = dataset == "tbFeriado" ? Datasets::tbFeriado()
                                       : dataset == "tbPrato" ? Datasets::tbPrato()
                                       : dataset == "tbEstoque" ? Datasets::tbEstoque()
                                                               : Datasets::tbParametro();
        Record r(def, db());
        r.insert();
        try {
            r.setText(column, typed);
            QVERIFY2(error.isEmpty(), "no error");
        } catch (const RecordError &e) {
            QCOMPARE(e.text(), error);
        }
        QCOMPARE(r.value(column), value);
    }

    // A price the window works out past the largest amount is not saved either.
    void computedMoneyPastTheLimit()
    {
        reset("estoque");
        Record r(Datasets::tbEstoque(), db());
        r.insert();
        r.setValue("descricao", "AGUA");
        r.setValue("venda", 108000.0);
        try {
            r.post();
            QFAIL("saved");
        } catch (const RecordError &e) {
            QCOMPARE(e.text(), Formats::valorAcimaDoLimite());
        }
        QVERIFY(r.isEditing());
        QCOMPARE(Db::scalar(db(), "select count(*) from estoque").toInt(), 0);
        r.setValue("venda", 99999.99);
        r.post();
        Db::rollback(db());
    }

    void proximoCodigo_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList() << "00001";
        QTest::newRow("gap") << QStringList{"00001", "00003"} << "00002";
        QTest::newRow("no gap") << QStringList{"00002", "00001"} << "00003";
        QTest::newRow("first free") << QStringList{"00002"} << "00001";
        QTest::newRow("other forms do not count") << QStringList{"1", "0001", "ABCDE", "00001"} << "00002";
        QTest::newRow("last code") << QStringList{"*all but 99999"} << "99999";
        QTest::newRow("none free") << QStringList{"*all"} << "";
    }
    void proximoCodigo()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        m_db->truncate({"classif"});
        if (codes.value(0) == "*all" || codes.value(0) == "*all but 99999")
            Db::exec(db(), QStringLiteral("INSERT INTO classif (codigo) SELECT LPAD(seq, 5, '0') FROM seq_1_to_%1")
                               .arg(codes.value(0) == "*all" ? 99999 : 99998));
        else
            for (const QString &c : codes)
                Db::exec(db(), "INSERT INTO classif (codigo) VALUES (:c)", {{"c", c}});
        try {
            QCOMPARE(ProximoCodigo(db(), "classif", "codigo", "00000"), next);
        } catch (const DbError &e) {
            QVERIFY(next.isEmpty());
            QCOMPARE(e.text(), QStringLiteral("Não há mais códigos livres na tabela classif"));
        }
        Db::rollback(db());
    }

    void roomClassGetsNextCode()
    {
        m_db->truncate({"classif"});
        Db::exec(db(), "INSERT INTO classif (codigo, descricao) VALUES ('00001', 'A'), ('00003', 'C')");
        Record r(Datasets::tbClassificacao(), db());
        r.insert();
        QCOMPARE(r.value("codigo").toString(), QStringLiteral("00002"));
        r.setValue("descricao", "B");
        r.post();
        QCOMPARE(scalar("SELECT descricao FROM classif WHERE codigo = '00002'").toString(), QStringLiteral("B"));
        Db::rollback(db());
    }

    void newRowRules_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("supplier registered today") << "tbFornecedor" << "datacadastro" << QVariant(QDate(2026, 5, 1));
        QTest::newRow("expense not archived") << "tbDespesa" << "arquivomorto" << QVariant("N");
        QTest::newRow("the one mail settings row") << "tbConfMail" << "idmail" << QVariant(1);
    }
    void newRowRules()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        FakeClock clock;
        const Record::Definition def = dataset == "tbFornecedor" ? Datasets::tbFornecedor()
                                       : dataset == "tbDespesa"  ? Datasets::tbDespesa()
                                                                 : Datasets::tbConfMail();
        Record r(def, db());
        r.insert();
        QCOMPARE(r.value(column).toString(), value.toString());
    }

    void confMailIsRowOne()
    {
        m_db->truncate({"confmail"});
        Record r(Datasets::tbConfMail(), db());
        r.open();
        QVERIFY(r.isEmpty());
        r.insert();
        r.setValue("mailhost", "smtp.exemplo.com.br");
        r.post();
        Record again(Datasets::tbConfMail(), db());
        again.open();
        QCOMPARE(again.recordCount(), 1);
        QCOMPARE(again.value("mailhost").toString(), QStringLiteral("smtp.exemplo.com.br"));
        Db::rollback(db());
    }

    void supplierChecks_data()
    {
        QTest::addColumn<QString>("razao");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("box"); // the refusal's text; empty: saved
        QTest::newRow("no company name") << "" << "" << "" << "Favor informar a razão social";
        QTest::newRow("blank company name") << "   " << "" << "" << "Favor informar a razão social";
        QTest::newRow("name only") << "ACME" << "" << "" << "";
        QTest::newRow("CNPJ with punctuation") << "ACME" << "11.222.333/0001-81" << "" << "";
        QTest::newRow("CNPJ digits") << "ACME" << "11222333000181" << "" << "";
        QTest::newRow("CPF with punctuation") << "ACME" << "111.444.777-35" << "" << "Favor informar um CPF ou CNPJ válido";
        QTest::newRow("CPF digits") << "ACME" << "11144477735" << "" << "";
        QTest::newRow("wrong check digit") << "ACME" << "11222333000182" << "" << "Favor informar um CPF ou CNPJ válido";
        QTest::newRow("bad e-mail") << "ACME" << "" << "compras@acme" << "Favor informar um EMAIL válido";
        QTest::newRow("good e-mail") << "ACME" << "" << "compras@acme.com.br" << "";
        QTest::newRow("document checked first") << "ACME" << "123" << "x@" << "Favor informar um CPF ou CNPJ válido";
    }
    void supplierChecks()
    {
        QFETCH(QString, razao);
        QFETCH(QString, documento);
        QFETCH(QString, email);
        QFETCH(QString, box);
        m_db->truncate({"fornecedores"});
        Record r(Datasets::tbFornecedor(), db());
        r.insert();
        r.setValue("razao", razao);
        r.setValue("documento", documento);
        r.setValue("email", email);
        const std::optional<Recusa> recusa = tbFornecedorBeforePost(r);
        QCOMPARE(recusa ? recusa->texto : QString(), box);
        if (recusa) {
            QCOMPARE(recusa->tipo, Recusa::Aviso);
            QVERIFY_THROWS_EXCEPTION(Recusada, r.post());
        } else {
            r.post();
        }
        QCOMPARE(r.state(), box.isEmpty() ? Record::Browse : Record::Insert);
        QCOMPARE(scalar("SELECT COUNT(*) FROM fornecedores").toInt(), box.isEmpty() ? 1 : 0);
        Db::rollback(db());
    }

    // A new guest is named after the key it gets, as the save really gives it.
    void guestDefaultName_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<bool>("deleteNewest");
        QTest::addColumn<bool>("otherStation");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("empty table") << 0 << false << false << "" << "Cliente 1" << "Cliente 1";
        QTest::newRow("after three") << 3 << false << false << "" << "Cliente 4" << "Cliente 4";
        QTest::newRow("newest deleted") << 3 << true << false << "" << "Cliente 4" << "Cliente 4";
        QTest::newRow("other station took the key") << 0 << false << true << "" << "Cliente 1" << "Cliente 2";
        QTest::newRow("name typed is kept") << 0 << false << true << "MARIA" << "Cliente 1" << "MARIA";
    }
    void guestDefaultName()
    {
        QFETCH(int, existing);
        QFETCH(bool, deleteNewest);
        QFETCH(bool, otherStation);
        QFETCH(QString, typed);
        QFETCH(QString, proposed);
        QFETCH(QString, saved);
        reset("hospedes");
        for (int i = 0; i < existing; ++i)
            Db::exec(db(), "INSERT INTO hospedes (nome) VALUES ('X')");
        if (deleteNewest)
            Db::exec(db(), "DELETE FROM hospedes WHERE idhospede = 3");
        Db::commit(db());
        Record r(Datasets::tbHospede(), db());
        r.insert();
        QCOMPARE(r.value("nome").toString(), proposed);
        if (!typed.isEmpty())
            r.setValue("nome", typed);
        if (otherStation) {
            QSqlDatabase other = m_db->second();
            Db::exec(other, "INSERT INTO hospedes (nome) VALUES ('OUTRO')");
            Db::commit(other);
        }
        r.post();
        Db::commit(db());
        QCOMPARE(r.value("nome").toString(), saved);
        QCOMPARE(scalar("SELECT nome FROM hospedes WHERE idhospede = :id", {{"id", r.value("idhospede")}}).toString(),
                 saved);
    }
};

QTEST_MAIN(TestRecord)
#include "tst_record.moc"
