/*
 * Table-driven QtTest cases pin the behaviour of the shared routines: base64 decoding and its
 * length arithmetic, the Latin-1 limit on encoding, e-mail syntax, CNPJ and CPF check digits, and
 * the long Portuguese date. Each *_data slot builds rows that QtTest feeds one at a time to the
 * slot of the same name without the suffix, where QFETCH reads the columns by name.
 */
#include "base64.h"
#include "rotinas.h"

#include <QtTest>

class TestRotinas : public QObject {
    Q_OBJECT
private slots:
    void base64Decoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("empty") << "" << "";
        // Malformed input in these rows decodes to an empty string, never to a partial result: a
        // length that is not a multiple of four, a character outside the alphabet, a blank, or a
        // fill before the last group.
        QTest::newRow("three characters") << "YWJ" << "";
        QTest::newRow("outside the alphabet") << "YW*j" << "";
        QTest::newRow("blank inside") << "YW j" << "";
        QTest::newRow("fill in a middle group") << "YQ==YWJj" << "";
        QTest::newRow("two fills: one byte") << "YQ==" << "a";
        QTest::newRow("one fill: two bytes") << "YWI=" << "ab";
        // Once the third character of the last group is a fill, decoding stops with one byte and
        // the fourth character is not checked.
        QTest::newRow("fourth not examined after a third fill") << "YQ=x" << "a";
        QTest::newRow("whole groups") << "YWJjZGVm" << "abcdef";
        // Decoded bytes map one to one to Latin-1 characters, so a single byte above 127 yields
        // one accented character rather than being read as UTF-8.
        QTest::newRow("latin-1 byte") << "6Q==" << QString::fromUtf8("é");
    }
    void base64Decoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(DecodificaBase64(text), decoded);
    }

    void base64Lengths()
    {
        // Encoded length is four characters per started group of three bytes: 1 byte still takes
        // 4, and 4 bytes need two groups, 8.
        QCOMPARE(TamanhoCodificadoBase64(0), 0);
        QCOMPARE(TamanhoCodificadoBase64(1), 4);
        QCOMPARE(TamanhoCodificadoBase64(4), 8);
        // Decoded length counts three bytes per group less one per trailing fill, so YQ== gives 3
        // - 2 = 1; a length that is not a multiple of four gives 0.
        QCOMPARE(TamanhoDecodificadoBase64("YQ=="), 1);
        QCOMPARE(TamanhoDecodificadoBase64("YWI="), 2);
        QCOMPARE(TamanhoDecodificadoBase64("YWJj"), 3);
        QCOMPARE(TamanhoDecodificadoBase64("YWJ"), 0);
        QCOMPARE(CodificaBase64(""), QString());
    }

    void anyPasswordSurvivesTheRoundTrip()
    {
        QString all;
        for (int c = 1; c < 256; ++c)
            all += QChar(c);
        for (const QString &p : {QStringLiteral("segredo"), QStringLiteral("a"), QStringLiteral("ab"),
                                 QStringLiteral("p@ss w0rd=+/"), QStringLiteral("ação"), all})
            QCOMPARE(DecodificaBase64(CodificaBase64(p)), p);
    }

    // Files written before keep reading the same; a character that one Latin-1 byte
    // cannot hold is refused rather than stored as "?".
    void base64StaysLatin1()
    {
        // Both accented letters are one byte each in Latin-1, four bytes in all, so the encoding
        // ends in two fills.
        QCOMPARE(CodificaBase64(QStringLiteral("ação")), QStringLiteral("Yefjbw=="));
        QCOMPARE(DecodificaBase64("Yefjbw=="), QStringLiteral("ação"));
        QVERIFY(CabeEmLatin1(QStringLiteral("ação ÿ")));
        for (const QString &t : {QStringLiteral("Łukasz"), QStringLiteral("senha€"), QStringLiteral("😀")}) {
            QVERIFY(!CabeEmLatin1(t));
            // Encoding a text that CabeEmLatin1 rejects throws std::invalid_argument instead of
            // returning a string.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CodificaBase64(t));
        }
    }

    void email_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "joao@motel.com.br" << true;
        QTest::newRow("dotted local") << "joao.silva@motel.com" << true;
        // Valid domains here need a dot after the at sign, each part led by a letter and no
        // trailing dot or hyphen, though hyphens may repeat inside a part; a quoted local part may
        // hold an escaped quote.
        QTest::newRow("no dot after @") << "joao@motel" << false;
        QTest::newRow("domain starts with digit") << "joao@1motel.com" << false;
        QTest::newRow("domain starts with hyphen") << "joao@-motel.com" << false;
        QTest::newRow("hyphens in a row") << "joao@mo--tel.com" << true;
        QTest::newRow("ends in hyphen") << "joao@motel-" << false;
        QTest::newRow("ends in dot") << "joao@motel.com." << false;
        QTest::newRow("quoted with escaped quote") << "\"jo\\\"ao\"@motel.com" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "jo ao@motel.com" << false;
        QTest::newRow("two dots in local") << "jo..ao@motel.com" << false;
        QTest::newRow("second part digit led") << "a@b.1c" << false;
    }
    void email()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(ValidaEmail(email), valid);
    }

    void documents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cnpj");
        QTest::addColumn<bool>("cpf");
        QTest::newRow("cnpj plain") << "11222333000181" << true << false;
        QTest::newRow("cnpj punctuated") << "11.222.333/0001-81" << true << false;
        QTest::newRow("cnpj wrong digit") << "11222333000182" << false << false;
        QTest::newRow("cnpj short") << "1122233300018" << false << false;
        QTest::newRow("cpf plain") << "52998224725" << false << true;
        // The table accepts punctuation for a CNPJ but not for a CPF; ValidaCPF also accepts
        // eleven equal digits and ignores characters after the eleventh.
        QTest::newRow("cpf punctuated") << "529.982.247-25" << false << false;
        QTest::newRow("cpf wrong digit") << "52998224724" << false << false;
        QTest::newRow("cpf all equal") << "11111111111" << false << true;
        QTest::newRow("cpf extra characters ignored") << "52998224725xyz" << false << true;
    }
    void documents()
    {
        QFETCH(QString, text);
        QFETCH(bool, cnpj);
        QFETCH(bool, cpf);
        QCOMPARE(ValidaCNPJ(text), cnpj);
        QCOMPARE(ValidaCPF(text), cpf);
    }

    void longDate()
    {
        QCOMPARE(DataPorExtenso(QDate(2026, 3, 1)), QStringLiteral("Domingo, 01 de Março de 2026"));
        QCOMPARE(DataPorExtenso(QDate(2026, 12, 19)), QStringLiteral("Sábado, 19 de Dezembro de 2026"));
    }
};

// Expands to a main that runs the private slots without a GUI application; the moc include
// supplies the meta-object for a Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestRotinas)
#include "tst_rotinas.moc"
