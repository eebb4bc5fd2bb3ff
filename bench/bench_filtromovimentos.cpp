// The movement filter over many shown stays: a second "&Visualizar" and a change of
// a list empty the grid first. Prints how long the window's thread stands still
// then (the longest gap between the ticks of a 5 ms timer), how long the second
// run takes to put up its progress window, and the emptying alone.
//
//   bench_filtromovimentos [stays]
#include "database.h"
#include "fmrelmovaptos.h"
#include "medida.h"
#include "testdb.h"
#include "ui_fmrelmovaptos.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <cstdio>

namespace {

void semeia(const QSqlDatabase &db, int n)
{
    const QDateTime inicio(QDate(2025, 1, 1), QTime(0, 0));
    QStringList linhas;
    for (int i = 0; i < n; ++i) {
        const QDateTime saida = inicio.addSecs(qint64(i) * 600);
        linhas << QStringLiteral("('%1', '%2', '%3', 2, 80, 0, 0, 12.5, 0, 92.5, 92.5, 0, 0, 0, 0, 'Caio', 'Suíte')")
                      .arg(QString::number(100 + i % 40), saida.addSecs(-7200).toString(Qt::ISODate),
                           saida.toString(Qt::ISODate));
        if (linhas.size() == 2000 || i == n - 1) {
            Db::exec(db, "insert into movaptos (numero, datahora_e, datahora_s, qtd_horas, v_hospedagem, perc_desc, "
                         "v_desconto, v_consumo, v_fiado, total_conta, dinheiro, cheque, cartao, fiado, troco, "
                         "operador, tipouh) values " + linhas.join(','));
            linhas.clear();
        }
    }
    Db::commit(db);
}

void escolhe(QComboBox *c, const QString &texto)
{
    const int i = c->findText(texto);
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// The longest stand-still of the window's thread while `f` runs, and when the
// progress window first showed (-1: never).
struct Parada {
    double maiorMs = 0;
    double progressoMs = -1;
};

class VigiaProgresso : public QObject {
public:
    QElapsedTimer *relogio = nullptr;
    double *quando = nullptr;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<QProgressDialog *>(o) && *quando < 0)
            *quando = relogio->nsecsElapsed() / 1e6;
        return false;
    }
};

Parada mede(const std::function<void()> &f)
{
    Parada p;
    QElapsedTimer relogio, tique;
    QTimer batida;
    batida.setInterval(5);
    QObject::connect(&batida, &QTimer::timeout, [&] {
        p.maiorMs = std::max(p.maiorMs, tique.nsecsElapsed() / 1e6);
        tique.restart();
    });
    VigiaProgresso vigia;
    vigia.relogio = &relogio;
    vigia.quando = &p.progressoMs;
    qApp->installEventFilter(&vigia);
    batida.start();
    relogio.start();
    tique.start();
    f();
    p.maiorMs = std::max(p.maiorMs, tique.nsecsElapsed() / 1e6);
    qApp->removeEventFilter(&vigia);
    return p;
}

void repinta()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::ambiente(true);
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    TestDb database(QStringLiteral("bench_filtromov"));
    const QSqlDatabase db = database.db();
    semeia(db, n);
    std::printf("movement filter, %d stays shown\n", n);
    TfmRelmovaptos w(db);
    w.show();
    escolhe(w.ui->combocampo, QStringLiteral("Quantidade de horas"));
    escolhe(w.ui->combooperador, QStringLiteral("Maior ou iqual"));
    escolhe(w.ui->combo1, QStringLiteral("2"));
    for (int volta = 0; volta < 3; ++volta) {
        const Parada primeira = mede([&] { w.VisualizarClick(); });
        const int linhas = w.ui->DBGrid1->model() ? w.ui->DBGrid1->model()->rowCount() : 0;
        // The operator looks at the rows: painted, scrolled, one of them chosen.
        repinta();
        w.ui->DBGrid1->selectRow(linhas / 2);
        w.ui->DBGrid1->scrollTo(w.ui->DBGrid1->model()->index(linhas / 2, 0));
        repinta();
        const Parada segunda = mede([&] { w.VisualizarClick(); });
        const Parada mudanca = mede([&] { escolhe(w.ui->combooperador, QStringLiteral("Maior ou iqual")); });
        std::printf("  run %d: first %d rows, longest stand-still %.0f ms\n", volta + 1, linhas, primeira.maiorMs);
        std::printf("         second \"Visualizar\": progress window after %.0f ms, longest stand-still %.0f ms\n",
                    segunda.progressoMs, segunda.maiorMs);
        std::printf("         a list changed (grid emptied): %.0f ms\n", mudanca.maiorMs);
        escolhe(w.ui->combo1, QStringLiteral("2"));
    }
    return 0;
}
