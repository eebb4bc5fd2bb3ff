/*
 * Shows one closed cash book from hstcaixa in a grid and prints it on demand. The constructor runs
 * the query once and copies every row into a QStandardItemModel: date/time, login and description
 * as text, and the three money columns right-aligned and coloured. The query itself is kept in
 * qyCaixa, and the report button hands that already-run query to the cash report form, so the
 * printout shows the same rows the grid was filled from, under the protege guard.
 */
#include "frelcaixa.h"
#include "apptitle.h"
#include "ui_frelcaixa.h"

#include "database.h"
#include "fmrelcaixa.h"
#include "formats.h"
#include "gerencial.h"
#include "gridview.h"
#include "reportform.h"
#include "titleband.h"

#include <QGuiApplication>
#include <QStandardItemModel>

TfRelCaixa::TfRelCaixa(const QSqlDatabase &db, int idhstcaixa, const QDate &fechamento, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfRelCaixa>()), grade(new QStandardItemModel(this)), m_db(db)
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    // The closing is passed as a date only, so the time part of the heading comes from midnight.
    ui->Label2->setText(QStringLiteral("Movimento do caixa nº %1 de %2")
                            .arg(idhstcaixa)
                            .arg(Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn:ss"), QDateTime(fechamento, QTime(0, 0)))));
    TitleBand::apply(ui->Panel1, ui->Label2);
    qyCaixa = Db::exec(db, QStringLiteral("select * from hstcaixa where idhstcaixa = :id order by idcaixa"),
                       {{"id", idhstcaixa}});
    grade->setHorizontalHeaderLabels({QStringLiteral("Data/Hora"), QStringLiteral("Login"), QStringLiteral("Descrição"),
                                      QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Saldo")});
    // One colour per money column, in the loop's order: entrada navy, saida red, saldo black.
    const QColor cores[] = {QColor(0, 0, 0x80), Qt::red, Qt::black};
    QFont negrito = font();
    negrito.setBold(true);
    while (qyCaixa.next()) {
        QList<QStandardItem *> linha{new QStandardItem(Reports::fieldText(qyCaixa.value("datahora"))),
                                     new QStandardItem(qyCaixa.value("login").toString()),
                                     new QStandardItem(qyCaixa.value("descricao").toString())};
        int i = 0;
        for (const char *c : {"entrada", "saida", "saldo"}) {
            auto *item = new QStandardItem(Reports::currencyText(qyCaixa.value(c)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setForeground(cores[i]);
            // i counts 0, 1, 2 through the loop, so only the third column, the balance, is set in
            // bold.
            if (i++ == 2)
                item->setFont(negrito);
            linha << item;
        }
        grade->appendRow(linha);
    }
    // Columns 3 to 5 are the money columns; their headers get the same right alignment as their
    // cells.
    for (int c = 3; c < 6; ++c)
        grade->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->DBGrid1->setModel(grade);
    // Shared as the desk's grids share theirs, so a long entry wraps in view.
    larguraPorConteudo(ui->DBGrid1);
    connect(ui->buRelatorio, &QPushButton::clicked, this, &TfRelCaixa::buRelatorioClick);
    connect(ui->buFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TfRelCaixa::~TfRelCaixa() = default;

void TfRelCaixa::buRelatorioClick()
{
    Gerencial::protege(m_db, [this] {
        // The source wraps the query that already ran instead of a new SQL text, so no second
        // query is sent; a failure in the report is handled by protege.
        Reports::SqlSource livro(&qyCaixa);
        TfmRelCaixa::executa(Reports::HeaderData::fromDatabase(m_db), livro, this);
    });
}
