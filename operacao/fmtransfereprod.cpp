/*
 * Chooses where a consumption line goes: shows the line's description, quantity, value and room,
 * and lists the other rooms with situacao 1 by number in a grid bound to qyAuxiliar. confere runs
 * once after the list opens and again on every change of the current row. destino and
 * entradaDestino both read that current row.
 */
#include "fmtransfereprod.h"
#include "ui_fmtransfereprod.h"

#include "gridview.h"
#include "titleband.h"

namespace operacao {

TfmTransfereprod::TfmTransfereprod(const QSqlDatabase &db, const LinhaConsumo &linha, const QString &uh,
                                   QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmTransfereprod>())
{
    ui->setupUi(this);
    TitleBand::apply(ui->Panel1, ui->Label3);
    ui->DBText1->setText(linha.descricao);
    ui->DBText2->setText(QString::number(linha.quantidade));
    ui->DBText3->setText(Formats::reais(linha.valor));
    ui->DBText4->setText(uh);
    qyAuxiliar.setParent(this);
    qyAuxiliar.setConnection(db);
    qyAuxiliar.setSql(QStringLiteral("Select * from aptos where (situacao = 1) and (numero <> :num)order by numero "));
    qyAuxiliar.setParam(QStringLiteral("num"), uh);
    qyAuxiliar.setKeyField(QStringLiteral("codigo"));
    qyAuxiliar.setColumns({{"Número", "numero"}, {"Descrição", "descricao"}});
    ligaGrade(ui->DBGrid1, &qyAuxiliar);
    connect(&qyAuxiliar, &GridQuery::currentChanged, this, &TfmTransfereprod::confere);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    qyAuxiliar.open();
    confere();
}

TfmTransfereprod::~TfmTransfereprod() = default;

int TfmTransfereprod::destino() const { return qyAuxiliar.value(QStringLiteral("codigo")).toInt(); }

QDateTime TfmTransfereprod::entradaDestino() const
{
    // The value comes from the "Select *" row read when the list opened; it is not read again
    // here.
    return qyAuxiliar.value(QStringLiteral("datahora_e")).toDateTime();
}

// Transferir is enabled only when the current row has a codigo above 0.
void TfmTransfereprod::confere() { ui->BitBtn1->setEnabled(destino() > 0); }

} // namespace operacao
