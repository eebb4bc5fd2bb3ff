/*
 * Tests the suppliers list and the expense groups list. init empties the suppliers, groups and
 * subgroups tables before each test. grupo() returns the new group's id, which subgroup() stores
 * as the parent, so the report can list each group followed by its subgroups.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmrelforneq.h"
#include "fmrelgrupodespq.h"
#include "pdftext.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The suppliers list and the expense groups list with their subgroups.
class TestRelForneq : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};
    QSqlDatabase db() { return m_db->db(); }

    int grupo(const QString &nome)
    {
        return Db::exec(db(), "insert into tbgrupodespesa (descricao) values (:d)", {{"d", nome}}).lastInsertId().toInt();
    }
    void subgrupo(int grupo, const QString &nome)
    {
        Db::exec(db(), "insert into tbsubgrupodespesa (idgrupodespesa, descricao) values (:g, :d)",
                 {{"g", grupo}, {"d", nome}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("relforneq");
    }
    void init() { m_db->truncate({"fornecedores", "tbgrupodespesa", "tbsubgrupodespesa"}); }

    void suppliersTakeTwoLines()
    {
        // The second supplier has a null email, so its first printed line holds only its name.
        Db::exec(db(), "insert into fornecedores (razao, cidade, email, fone) values "
                       "('Distribuidora Sul', 'Campinas', 'vendas@sul.com.br', '(19) 3232-0000'), "
                       "('Bebidas Alfa', 'Jundiaí', null, '(11) 4521-1111')");
        Db::commit(db());
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        TfmRelForneq form(db(), header);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        const QString pdf = m_dir.filePath("fornecedores.pdf");
        form.QuickRep1.document().writePdf(pdf);
        // Suppliers come in company-name order, each over two lines: name with email, then city
        // with phone.
        QCOMPARE(PdfText::lines(PdfText::text(pdf)).join('\n'),
                 (QStringList{"Fornecedores", "Motel Lua Azul", "Campinas - SP", "Razão Social/Cidade Email/Fone",
                              "Bebidas Alfa", "Jundiaí (11) 4521-1111", "Distribuidora Sul vendas@sul.com.br",
                              "Campinas (19) 3232-0000", "Versão: 2.1.57 Página: 1/1", "Emissão: 01/05/2026 22:00:00"}.join('\n')));
        const QList<Report::Row> rows = form.QuickRep1.rows("DetailBand1");
        // Rows alternate colour, starting with the alternate one.
        QCOMPARE(rows.at(0).color, alternateRowColor);
        QCOMPARE(rows.at(1).color, QColor(Qt::white));
    }

    void groupsWithTheirSubgroups()
    {
        const int luz = grupo("Utilidades");
        const int pessoal = grupo("Pessoal");
        grupo("Impostos");
        subgrupo(luz, "Luz");
        subgrupo(luz, "Água");
        subgrupo(pessoal, "Salários");
        // Parent 0 matches no group, so this subgroup never appears.
        subgrupo(0, "Órfão");
        Db::commit(db());
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        TfmRelGrupoDespQ form(db(), header);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QStringList printed;
        // left(3) turns "DetailBand1" and "SubDetailBand1" into "Det" and "Sub".
        for (const Report::Row &r : form.QuickRep1.rows())
            printed << r.band.left(3) + ":" + r.values.join('|');
        // Groups print by description, and a group without subgroups still prints. Subgroups print
        // by description too, so Água comes before Luz even though Luz was inserted first.
        QCOMPARE(printed, (QStringList{"Det:Impostos", "Det:Pessoal", "Sub:Salários", "Det:Utilidades", "Sub:Água",
                                       "Sub:Luz"}));
        const QString pdf = m_dir.filePath("grupos.pdf");
        form.QuickRep1.document().writePdf(pdf);
        QCOMPARE(PdfText::lines(PdfText::text(pdf)).join('\n'),
                 (QStringList{"Grupos de Despesas", "Motel Lua Azul", "Campinas - SP", "Grupo Itens", "Impostos",
                              "Pessoal", "Salários", "Utilidades", "Água", "Luz", "Versão: 2.1.57 Página: 1/1",
                              "Emissão: 01/05/2026 22:00:00"}.join('\n')));
    }

    void emptyListsPrintTheirFrame()
    {
        // With empty tables each report still prepares one page; the suppliers list keeps its
        // column captions.
        TfmRelForneq f(db(), header);
        QCOMPARE(f.QuickRep1.prepare(), 1);
        QVERIFY(f.QuickRep1.document().pageText(0).contains("Email/Fone"));
        TfmRelGrupoDespQ g(db(), header);
        QCOMPARE(g.QuickRep1.prepare(), 1);
        QVERIFY(g.QuickRep1.rows().isEmpty());
    }
};

QTEST_MAIN(TestRelForneq)
#include "tst_fmrelforneq.moc"
