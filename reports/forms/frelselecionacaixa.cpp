/*
 * Lists the closed cash books and opens the one the user picks. The constructor fills a model with
 * each distinct idhstcaixa and closing time, keeping the raw values under Qt::UserRole beside the
 * shown text. VisualizaClick reads those values back from the current row and opens a TfRelCaixa
 * modally for that book.
 */
#include "frelselecionacaixa.h"
#include "apptitle.h"
#include "ui_frelselecionacaixa.h"

#include "database.h"
#include "formats.h"
#include "frelcaixa.h"
#include "gerencial.h"
#include "titleband.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QStandardItemModel>

TfRelSelecionaCaixa::TfRelSelecionaCaixa(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfRelSelecionaCaixa>()), qyCaixas(new QStandardItemModel(this)), m_db(db)
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    TitleBand::apply(ui->Panel1, ui->Label2);
    qyCaixas->setHorizontalHeaderLabels({QStringLiteral("Nº Caixa"), QStringLiteral("Data/hora do fechamento")});
    // The query runs under protege, so a failure shows its box and leaves an empty list while the
    // dialog still opens.
    Gerencial::protege(m_db, [this] {
        QSqlQuery q = Db::exec(m_db, QStringLiteral("select distinct idhstcaixa, datahorafechamento from hstcaixa "
                                                    "order by idhstcaixa desc, datahorafechamento"));
        while (q.next()) {
            auto *numero = new QStandardItem(q.value(0).toString());
            // The raw id and closing time are kept so VisualizaClick needs no parsing of the
            // displayed text.
            numero->setData(q.value(0), Qt::UserRole);
            auto *data = new QStandardItem(Formats::data(q.value(1).toDate()));
            data->setData(q.value(1), Qt::UserRole);
            qyCaixas->appendRow({numero, data});
        }
    });
    ui->DBGrid1->setModel(qyCaixas);
    ui->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Preselecting the first, highest-numbered book lets "&Visualiza" work at once.
    if (qyCaixas->rowCount() > 0)
        ui->DBGrid1->selectRow(0);
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this, &TfRelSelecionaCaixa::VisualizaClick);
    connect(ui->buVisualiza, &QPushButton::clicked, this, &TfRelSelecionaCaixa::VisualizaClick);
    connect(ui->buFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TfRelSelecionaCaixa::~TfRelSelecionaCaixa() = default;

void TfRelSelecionaCaixa::VisualizaClick()
{
    const int linha = ui->DBGrid1->currentIndex().row();
    if (linha < 0)
        return;
    // A row whose id does not read as a number, or reads as zero, opens nothing.
    const int id = qyCaixas->item(linha, 0)->data(Qt::UserRole).toInt();
    if (id == 0)
        return;
    Gerencial::protege(m_db, [&] {
        // Only the date of the closing is passed on; toDate drops its time.
        TfRelCaixa caixa(m_db, id, qyCaixas->item(linha, 1)->data(Qt::UserRole).toDate(), this);
        caixa.exec();
    });
}
