/*
 * Qt Test case that sets the company name, city and three closing messages in the parametr row,
 * fills the ticket's number and time labels, and prints the ticket to a high-resolution PDF. It
 * then checks that the page count is one, the title is "Ticket", the page size is A4, and the text
 * reads in order: company, city, room, time, then the messages.
 */
#include "database.h"
#include "fmrelticketq.h"
#include "pdftext.h"
#include "testdb.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

// The graphic entry ticket, from the parameter row to the printed page.
class TestRelTicketQ : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("relticketq"); }

    void printsTheRoomAndTimeBetweenTheCompanyAndItsMessages()
    {
        Db::exec(m_db->db(), "update parametr set nome_empresa = 'Motel Lua Azul', cidade = 'Campinas - SP', "
                             "mensrec1 = 'Obrigado', mensrec2 = 'Volte sempre', mensrec3 = 'Boa noite'");
        Db::commit(m_db->db());
        TfmRelTicketq form(m_db->db());
        // The room number and time are set on the labels directly, so the printed text can be
        // predicted.
        form.lbNumero.text = "07";
        form.lbData.text = "01/05/2026 22:00:01";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath("ticket.pdf");
        printer.setOutputFileName(pdf);
        // imprime() lays out the report and prints it to the PDF file named on the printer.
        form.imprime(printer);
        QCOMPARE(form.QuickRep1.pageCount(), 1);
        QCOMPARE(form.QuickRep1.title, QString("Ticket"));
        QString nome;
        PdfText::pageSize(pdf, &nome);
        QCOMPARE(nome, QString("A4"));
        QCOMPARE(PdfText::lines(PdfText::text(pdf)),
                 (QStringList{"Motel Lua Azul", "Campinas - SP", "07", "01/05/2026 22:00:01", "Obrigado", "Volte sempre",
                              "Boa noite"}));
    }
};

QTEST_MAIN(TestRelTicketQ)
#include "tst_fmrelticketq.moc"
