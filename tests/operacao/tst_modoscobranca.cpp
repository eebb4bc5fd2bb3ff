/*
 * Checks ModosCobranca's hour walk, package arithmetic and six charging modes against Fonte, an
 * in-memory FontePrecos whose packages, extra-hour values, holiday set and room courtesy are plain
 * fields. The last slot repeats some of this against PrecosBanco, filled from a test database.
 * Most slots pair a _data table of inputs and expected hours, hour text and value with a body that
 * builds a new Fonte, ScriptedDialogs and ModosCobranca for each row. A row that expects the
 * overnight question scripts its answer before calcula runs, and QVERIFY_DIALOGS checks the
 * dialogs after each calculation. Money is compared as Formats::numero text, with a comma before
 * the centavos.
 */
#include "modoscobranca.h"
#include "database.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <QtTest>

using operacao::ModosCobranca;
using operacao::FontePrecos;
using operacao::LinhaPreco;

namespace {
// Shorthand that turns a value in reais into Dinheiro, so the price tables below stay short.
Dinheiro r$(double v) { return Dinheiro::fromReais(v); }

// 2026-05-01 is a Friday and a holiday here; 04-30 is its eve.
const QDate quinta(2026, 4, 30), sexta(2026, 5, 1), sabado(2026, 5, 2), domingo(2026, 5, 3), segunda(2026, 5, 4);

// Packages of 2, 4 and 12 hours on every day; holidays and eves priced apart.
class Fonte : public FontePrecos {
public:
    // Fallback rows for any day code that dias lacks, so codes such as "2" or "5" both get these
    // three packages.
    QList<LinhaPreco> padrao{{2, r$(30)}, {4, r$(50)}, {12, r$(120)}};
    // Code "3" starts with a one-hour row, as the half-hour examples need.
    QMap<QString, QList<LinhaPreco>> dias{{"8", {{2, r$(80)}}}, {"9", {{2, r$(70)}}}, {"3", {{1, r$(20)}, {12, r$(120)}}}};
    // Extra-hour values; in mode 02, 3h10 on Monday is expected to cost the 2 h package plus one
    // vx: 30 + 10 = 40.
    Dinheiro vx = r$(10), vx1 = r$(8);
    // Only the holiday date is listed; the eve is not in the set.
    QSet<QDate> feriados{sexta};
    // "S" turns the room's courtesy on; courtesyOfNoHoursIsNone sets it to "N" to check the
    // switch.
    QString cortesia = "S";
    // QMap::value returns padrao when the code is absent, unlike the database source, which
    // returns an empty list.
    QList<LinhaPreco> precos(const QString &d) override { return dias.value(d, padrao); }
    Dinheiro valhextra() override { return vx; }
    Dinheiro valhextra1() override { return vx1; }
    bool feriado(const QDate &d) override { return feriados.contains(d); }
    QString cortesiaQuarto() override { return cortesia; }
};

QDateTime em(const QDate &d, int h, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); }
} // namespace

// The six charging modes over an in-memory price source, and the database
// source that feeds them in a bill.
class TestModosCobranca : public QObject {
    Q_OBJECT

private slots:
    // Each row gives entry, exit, tolerance in minutes, the minimum-hour guarantee, and the
    // expected hour count and last day code.
    void walk_data()
    {
        QTest::addColumn<QDateTime>("entrada");
        QTest::addColumn<QDateTime>("saida");
        QTest::addColumn<int>("tolerancia");
        QTest::addColumn<bool>("garantia");
        QTest::addColumn<int>("horas");
        QTest::addColumn<QString>("ultimo");
        const QDateTime e = em(segunda, 14, 0);
        // 130 min is 2 h plus 10 min; 10 is within the tolerance of 15, so no third hour is
        // counted.
        QTest::newRow("2h10 within a tolerance of 15") << e << e.addSecs(130 * 60) << 15 << true << 2 << "2";
        QTest::newRow("2h20 beyond it") << e << e.addSecs(140 * 60) << 15 << true << 3 << "2";
        // Five minutes is under an hour: the guarantee rounds it up to 1, and without it the count
        // stays 0.
        QTest::newRow("5 min with the guarantee") << e << e.addSecs(5 * 60) << 15 << true << 1 << "2";
        QTest::newRow("5 min without it") << e << e.addSecs(5 * 60) << 15 << false << 0 << "2";
        // With tolerance 0 a single second past 7200 s already adds an hour.
        QTest::newRow("exactly 2h, tolerance 0") << e << e.addSecs(7200) << 0 << true << 2 << "2";
        QTest::newRow("2h and 1 s, tolerance 0") << e << e.addSecs(7201) << 0 << true << 3 << "2";
        // A negative stay counts no hours, not a negative number.
        QTest::newRow("exit before entry") << e << e.addSecs(-600) << 15 << true << 0 << "2";
        // 09:30 on the eve: 10:30 and 11:30 count on the eve, 11:30 reaches the
        // closing hour, so 12:30 counts on the holiday.
        QTest::newRow("crossing the closing hour into a holiday") << em(quinta, 9, 30) << em(quinta, 12, 0) << 15 << true
                                                                   << 3 << "8";
    }
    void walk()
    {
        QFETCH(QDateTime, entrada);
        QFETCH(QDateTime, saida);
        QFETCH(int, tolerancia);
        QFETCH(bool, garantia);
        QFETCH(int, horas);
        QFETCH(QString, ultimo);
        Fonte f;
        ScriptedDialogs d;
        ModosCobranca m(f, {}, d);
        // 11 is the closing hour at which a day's counting ends, and the walk starts on the
        // entry's own date.
        const auto c = m.anda(entrada, saida, 11, entrada.date(), garantia, tolerancia);
        QCOMPARE(c.horas, horas);
        QCOMPARE(c.ultimoCodigo, ultimo);
        int soma = 0;
        // Hours split over day slots must add back to the total, whatever the split.
        for (int n : c.horasPorDia)
            soma += n;
        QCOMPARE(soma, horas);
        // Only the crossing row checks the split itself, chosen by its data tag prefix.
        if (QByteArray(QTest::currentDataTag()).startsWith("crossing")) {
            QCOMPARE(c.horasPorDia[8], 2);
            QCOMPARE(c.horasPorDia[7], 1);
        }
    }

    void circularCharge_data()
    {
        QTest::addColumn<QList<LinhaPreco>>("precos");
        QTest::addColumn<double>("horas");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("qtdHoraTabela");
        const QList<LinhaPreco> p{{2, r$(30)}, {4, r$(50)}, {12, r$(120)}};
        // n, valores and qtd are parallel arrays read with the same index. For n = 13 the 12 h
        // package gives 120, and the hour left rounds up to the 2 h package, 30, giving 150. For n
        // = 26: 120 + 120 + 30 = 270.
        const int n[] = {0, 1, 2, 3, 5, 12, 13, 14, 26};
        const char *valores[] = {"30,00", "30,00", "30,00", "50,00", "120,00", "120,00", "150,00", "150,00", "270,00"};
        const int qtd[] = {2, 2, 2, 4, 12, 12, 12, 12, 12};
        for (int i = 0; i < 9; ++i)
            QTest::addRow("2/4/12, n = %d", n[i]) << p << double(n[i]) << valores[i] << qtd[i];
        // Three hours at 10 each give 30, and the package size reported is 1, not 0.
        QTest::newRow("a row of 0 hours is a package of 1") << QList<LinhaPreco>{{0, r$(10)}} << 3.0 << "30,00" << 1;
        // With no rows the charge is 0,00, yet QtdHoraTabela is still expected to be 1.
        QTest::newRow("no price rows") << QList<LinhaPreco>{} << 5.0 << "0,00" << 1;
    }
    void circularCharge()
    {
        QFETCH(QList<LinhaPreco>, precos);
        QFETCH(double, horas);
        QFETCH(QString, valor);
        QFETCH(int, qtdHoraTabela);
        ModosCobranca::Resultado r;
        // circular is static and fills the package size into r as a side output.
        QCOMPARE(Formats::numero(ModosCobranca::circular(horas, precos, r)), valor);
        QCOMPARE(r.QtdHoraTabela, qtdHoraTabela);
    }

    void modes_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QDateTime>("entrada");
        QTest::addColumn<QDateTime>("saida");
        QTest::addColumn<int>("tolerancia");
        QTest::addColumn<int>("pernoite"); // 0: no question, else the answer
        QTest::addColumn<double>("horas");
        QTest::addColumn<QString>("edHorasGastas");
        QTest::addColumn<QString>("edValHosp");
        const QDateTime e = em(segunda, 14, 0);
        // Builds an exit min minutes and s seconds after the Monday 14:00 entry.
        auto mais = [&](int min, int s = 0) { return e.addSecs(min * 60 + s); };
        const int Y = Dialogs::Yes, N = Dialogs::No;

        QTest::newRow("01: 40 min is one hour") << "01" << e << mais(40) << 15 << 0 << 1.0 << "01:00" << "30,00";
        QTest::newRow("01: 1h30 is 1.5 times the price") << "01" << e << mais(90) << 15 << 0 << 1.5 << "01:30" << "45,00";
        // 80 min 20 s is 4820 s; 4820 / 3600 × 30 = 40.166…, which rounds to 40,17.
        QTest::newRow("01: pro rata rounded to the centavo") << "01" << e << mais(80, 20) << 15 << 0 << 4820.0 / 3600
                                                             << "01:20" << "40,17";
        // 7185 s is 1 h 59 min 45 s; the value 59.875 rounds to 59,88, while the rounded minutes
        // carry into the hour, so the text reads 02:00 and not 01:60.
        QTest::newRow("01: never 01:60") << "01" << e << mais(119, 45) << 15 << 0 << 7185.0 / 3600 << "02:00" << "59,88";

        QTest::newRow("02: 3h10 is one extra hour") << "02" << e << mais(190) << 15 << 0 << 3.0 << "03:00" << "40,00";
        QTest::newRow("02: 3h20 is two") << "02" << e << mais(200) << 15 << 0 << 4.0 << "04:00" << "50,00";
        // The overnight question starts at 3h30 (210 min); one minute earlier no dialog may
        // appear.
        QTest::newRow("02: 3h29 asks nothing") << "02" << e << mais(209) << 15 << 0 << 4.0 << "04:00" << "50,00";
        QTest::newRow("02: 3h30 asks, No") << "02" << e << mais(210) << 15 << N << 4.0 << "04:00" << "50,00";
        // Answering Yes replaces the count with the 12 h package: 12 hours and 120.
        QTest::newRow("02: 3h31 asks, Yes") << "02" << e << mais(211) << 15 << Y << 12.0 << "12:00" << "120,00";

        // Mode 04 rows use day code "3", whose first row is one hour at 20 (set in modes()).
        QTest::newRow("04: 1h50 is two half hours") << "04" << e << mais(110) << 10 << 0 << 2.0 << "02:00" << "38,00";
        QTest::newRow("04: 1h35, the rest within the tolerance") << "04" << e << mais(95) << 10 << 0 << 1.5 << "01:30"
                                                                 << "30,00";
        QTest::newRow("04: overnight takes a day off") << "04" << e << mais(211) << 10 << Y << 12.0 << "12:00" << "120,00";

        QTest::newRow("06: 14:20-17:10 the first row plus extras") << "06" << em(segunda, 14, 20) << em(segunda, 17, 10)
                                                                   << 15 << 0 << 2.0 << "03:00" << "50,00";
        QTest::newRow("06: 22:30-13:05 overnight") << "06" << em(segunda, 22, 30) << em(segunda.addDays(1), 13, 5) << 15
                                                   << Y << 2.0 << "15:00" << "160,00";
        QTest::newRow("06: same hour, overnight: the extra hour alone") << "06" << em(segunda, 10, 5)
                                                                        << em(segunda, 10, 50) << 15 << Y << 1.0
                                                                        << "01:00" << "10,00";
        // The expected HorasUso is 0 here, while the text still shows 01:00 and the value is 30.
        QTest::newRow("06: same hour, no question") << "06" << em(segunda, 14, 5) << em(segunda, 14, 50) << 15 << 0
                                                    << 0.0 << "01:00" << "30,00";

        QTest::newRow("07: Saturday has no courtesy") << "07" << em(sabado, 14) << em(sabado, 19) << 15 << 0 << 5.0
                                                      << "05:00" << "120,00";
        // Monday's courtesy is expected to be 4 h: 5 − 4 + 1 = 2 hours, the 2 h package at 30.
        QTest::newRow("07: Monday, 5 h less 4 plus 1") << "07" << e << mais(300) << 15 << 0 << 2.0 << "02:00" << "30,00";
        // An entry before 07:00 on Monday takes Sunday's 3 h courtesy: 5 − 3 + 1 = 3 hours, priced
        // by the 4 h package at 50.
        QTest::newRow("07: 06:59 takes Sunday's 3 h") << "07" << em(segunda, 6, 59) << em(segunda, 11, 59) << 15 << 0
                                                      << 3.0 << "03:00" << "50,00";
        // 2h30 is below the courtesy, yet one hour is still charged, at 30.
        QTest::newRow("07: fewer hours than the courtesy") << "07" << e << mais(150) << 15 << 0 << 1.0 << "01:00"
                                                           << "30,00";
        QTest::newRow("07: a holiday takes horafer") << "07" << em(sexta, 14) << em(sexta, 19) << 15 << 0 << 3.0 << "03:00"
                                                     << "50,00";
        // The eve gets no courtesy, so all 5 hours go to the 12 h package, 120.
        QTest::newRow("07: an eve has none") << "07" << em(quinta, 14) << em(quinta, 19) << 15 << 0 << 5.0 << "05:00"
                                             << "120,00";

        QTest::newRow("03: 2h10 counts 2") << "03" << e << mais(130) << 15 << 0 << 2.0 << "02:00" << "30,00";
        // Tolerance 0 keeps exactly 14 hours: the 12 h package plus the 2 h one, 120 + 30 = 150.
        QTest::newRow("03: 14 h, a 12 h package and a 2 h one") << "03" << e << mais(840) << 0 << 0 << 14.0 << "14:00"
                                                                << "150,00";
        // diaCodigo is "2", yet the expected 80 and 70 are the "8" and "9" rows, so the mode picks
        // those codes itself on the holiday and its eve.
        QTest::newRow("03: a holiday's prices") << "03" << em(sexta, 14) << em(sexta, 16) << 15 << 0 << 2.0 << "02:00"
                                                << "80,00";
        QTest::newRow("03: an eve's prices") << "03" << em(quinta, 14) << em(quinta, 16) << 15 << 0 << 2.0 << "02:00"
                                             << "70,00";

        // An uncharged stay shows "0" as its hour text, not "00:00".
        QTest::newRow("05 charges nothing") << "05" << e << mais(300) << 15 << 0 << 0.0 << "0" << "0,00";
        QTest::newRow("an empty mode charges nothing") << "" << e << mais(300) << 15 << 0 << 0.0 << "0" << "0,00";
    }
    void modes()
    {
        QFETCH(QString, modo);
        QFETCH(QDateTime, entrada);
        QFETCH(QDateTime, saida);
        QFETCH(int, tolerancia);
        QFETCH(int, pernoite);
        QFETCH(double, horas);
        QFETCH(QString, edHorasGastas);
        QFETCH(QString, edValHosp);
        ScriptedDialogs d;
        // The scripted answer is also the expectation that this exact question is asked.
        if (pernoite)
            d.expect("Cobrar como pernoite?", pernoite);
        Fonte f;
        ModosCobranca m(f, {}, d);
        ModosCobranca::Entrada in;
        in.modo = modo;
        in.entrada = entrada;
        in.saida = saida;
        in.horaEncerramento = 11;
        // Only mode 04 needs the code with a one-hour first row.
        in.diaCodigo = modo == "04" ? "3" : "2";
        in.tolerancia = tolerancia;
        // hoje stays Monday, so no row here is touched by the Sunday promotion.
        in.hoje = segunda;
        const auto r = m.calcula(in);
        QVERIFY_DIALOGS(d);
        if (pernoite)
            QCOMPARE(d.shown.first().kind, Dialogs::Information);
        QCOMPARE(r.HorasUso, horas);
        QCOMPARE(r.edHorasGastas, edHorasGastas);
        QCOMPARE(r.edValHosp, edValHosp);
        // The stored money must format to the same text as the edit field, so the two cannot drift
        // apart.
        QCOMPARE(Formats::numero(r.ValorHospedagem), edValHosp);
        QVERIFY(!r.cortesiaVisitaAplicada);
    }

    void sundayPromotion_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QTime>("entrada");
        QTest::addColumn<int>("minutos");
        QTest::addColumn<bool>("aplicada");
        QTest::newRow("Sunday, 2 h at 12:00") << domingo << QTime(12, 0) << 120 << true;
        QTest::newRow("Sunday, 2 h at 17:00:59") << domingo << QTime(17, 0, 59) << 120 << true;
        QTest::newRow("Sunday, entry 17:01") << domingo << QTime(17, 1) << 120 << false;
        QTest::newRow("Sunday, 3 h untouched") << domingo << QTime(13, 0) << 180 << false;
        QTest::newRow("not Sunday today") << segunda << QTime(13, 0) << 120 << false;
    }
    void sundayPromotion()
    {
        QFETCH(QDate, hoje);
        QFETCH(QTime, entrada);
        QFETCH(int, minutos);
        QFETCH(bool, aplicada);
        ScriptedDialogs d;
        Fonte f;
        // The promotion is expected to charge the one-hour row, so padrao gets one here: 20.
        f.padrao = {{1, r$(20)}, {2, r$(30)}, {4, r$(50)}};
        ModosCobranca::Regras regras;
        regras.promocao = true;
        ModosCobranca m(f, regras, d);
        // The entry date is always Monday; only hoje varies, so the promotion is tested as
        // depending on today's date.
        const QDateTime e(segunda, entrada);
        // Tolerance 0, so 2 h and 3 h stays count exactly.
        const auto r = m.calcula({"03", e, e.addSecs(minutos * 60), 11, "2", false, 0, 0, hoje});
        QCOMPARE(r.PromocaoAplicada, aplicada);
        // When applied, 2 h is expected as 1 hour of use, text 02:00 and 20. Otherwise 2 h costs
        // 30, and 3 h falls into the 4 h package at 50.
        QCOMPARE(r.HorasUso, aplicada ? 1.0 : minutos / 60.0);
        QCOMPARE(r.edHorasGastas, aplicada ? QString("02:00") : ModosCobranca::horasTexto(minutos / 60.0));
        QCOMPARE(r.edValHosp, aplicada ? QString("20,00") : minutos == 120 ? QString("30,00") : QString("50,00"));
        QVERIFY_DIALOGS(d);
    }

    // Courtesy hours of visits: only mode "03" takes them off, and says so.
    void visitCourtesy()
    {
        ScriptedDialogs d;
        Fonte f;
        ModosCobranca m(f, {}, d);
        const QDateTime e = em(segunda, 14);
        // true and 1.0 ask for one courtesy hour of visit: 40 min minus that hour leaves 0 hours
        // and 0,00.
        auto r = m.calcula({"03", e, e.addSecs(40 * 60), 11, "2", true, 1.0, 15, segunda});
        QCOMPARE(r.HorasUso, 0.0);
        QCOMPARE(r.edValHosp, QString("0,00"));
        QVERIFY(r.cortesiaVisitaAplicada);
        // Three hours less the one-hour courtesy leave 2, the 2 h package at 30.
        r = m.calcula({"03", e, e.addSecs(180 * 60), 11, "2", true, 1.0, 15, segunda});
        QCOMPARE(r.HorasUso, 2.0);
        QCOMPARE(r.edValHosp, QString("30,00"));
        // The same request in other modes must never be reported as applied.
        for (const char *modo : {"01", "02", "07"})
            QVERIFY(!m.calcula({modo, e, e.addSecs(180 * 60), 11, "2", true, 1.0, 15, segunda}).cortesiaVisitaAplicada);
        QVERIFY_DIALOGS(d);
    }

    // Mode "07" with 0 courtesy hours gives no courtesy, never an hour more than used.
    void courtesyOfNoHoursIsNone()
    {
        ScriptedDialogs d;
        Fonte f;
        ModosCobranca::Regras regras;
        regras.cortesiaHoras[1] = 0; // Monday
        ModosCobranca m(f, regras, d);
        const QDateTime e = em(segunda, 14);
        // With 0 courtesy hours, 3 h stays 3, not 3 − 0 + 1 = 4.
        QCOMPARE(m.calcula({"07", e, e.addSecs(3 * 3600), 11, "2", false, 0, 15, segunda}).HorasUso, 3.0);
        // Fonte and regras change before m2 is built, so m2 sees courtesy "N" with 4 hours.
        f.cortesia = "N"; // the room's own switch is off
        regras.cortesiaHoras[1] = 4;
        ModosCobranca m2(f, regras, d);
        // Five hours stay 5, not 5 − 4 + 1 = 2, because the room's switch is off.
        QCOMPARE(m2.calcula({"07", e, e.addSecs(5 * 3600), 11, "2", false, 0, 15, segunda}).HorasUso, 5.0);
        QVERIFY_DIALOGS(d);
    }

    // The database source: money read to the centavo, each table read once.
    void databaseSource()
    {
        ScriptedDialogs d;
        TestDb base("modoscobranca");
        QSqlDatabase db = base.db();
        // 12.5 and 7.25 must come back as exactly 1250 and 725 centavos.
        Db::exec(db, "insert into classif (codigo, descricao, valhextra, valhextra1) values ('00001', 'Luxo', 12.5, 7.25)");
        Db::exec(db, "insert into aptos (numero, classificacao, cortesia) values ('01', '00001', 'S')");
        const int codigo = Db::scalar(db, "select codigo from aptos").toInt();
        // The 12 h row is inserted before the 2 h one, yet the checks below expect the 2 h row
        // first.
        Db::exec(db, "insert into precos (cod_class, diasemana, qtdHora, valor) values ('00001', '2', 12, 99999.5), "
                     "('00001', '2', 2, 12345.67), ('00001', '8', 2, 80), ('00001', '9', 2, 70)");
        // The holiday date is bound as a named parameter, not written into the SQL text.
        Db::exec(db, "insert into feriados (dia, descricao) values (:d, 'Dia do Trabalho')", {{"d", sexta}});
        Db::commit(db);

        operacao::PrecosBanco fonte(db, "00001", codigo, quinta, segunda);
        // 99999.5 and 12345.67 must convert to whole centavos with no floating-point drift.
        QCOMPARE(fonte.precos("2").size(), 2);
        QCOMPARE(fonte.precos("2").first().qtdhora, 2);
        QCOMPARE(fonte.precos("2").first().valor, Dinheiro::centavos(1234567));
        QCOMPARE(fonte.precos("2").last().valor, Dinheiro::centavos(9999950));
        // A code with no rows gives an empty list rather than a fallback.
        QVERIFY(fonte.precos("5").isEmpty());
        QCOMPARE(fonte.valhextra(), Dinheiro::centavos(1250));
        QCOMPARE(fonte.valhextra1(), Dinheiro::centavos(725));
        QVERIFY(fonte.feriado(sexta));
        QVERIFY(!fonte.feriado(quinta));
        // The same day and month a year later is not a holiday, so holidays match the full date.
        QVERIFY(fonte.feriado(sexta.addYears(1)) == false);
        QCOMPARE(fonte.cortesiaQuarto(), QString("S"));

        ModosCobranca m(fonte, {}, d);
        const QDateTime e = em(segunda, 14);
        auto r = m.calcula({"03", e, e.addSecs(7200), 11, "2", false, 0, 15, segunda});
        QCOMPARE(r.edValHosp, QString("12345,67"));
        r = m.calcula({"03", em(sexta, 14), em(sexta, 16), 11, "8", false, 0, 15, segunda});
        QCOMPARE(r.edValHosp, QString("80,00"));
        // Mode 02 for 3 h: the 2 h row 12345.67 plus one extra hour 12.50 gives 12358.17.
        r = m.calcula({"02", e, e.addSecs(3 * 3600), 11, "2", false, 0, 15, segunda});
        QCOMPARE(r.edValHosp, QString("12358,17"));

        // A class that is gone charges no extra hours.
        operacao::PrecosBanco semClasse(db, "00009", codigo, segunda, segunda);
        // An unknown class yields a default Dinheiro for the extra hour and no price rows.
        QCOMPARE(semClasse.valhextra(), Dinheiro());
        QVERIFY(semClasse.precos("2").isEmpty());
        QVERIFY_DIALOGS(d);
    }
};

// Runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestModosCobranca)
#include "tst_modoscobranca.moc"
