#include "fmlogestoque.h"
#include "ui_fmlogestoque.h"

#include "cadastros.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmconfestoque.h"
#include "fpesquisaprodutos.h"
#include "gridquery.h"
#include "record.h"
#include "stockmovement.h"
#include "titleband.h"

#include <QApplication>
#include <QEvent>
#include <QSqlQuery>

namespace administracao {

namespace LancamentoEstoque {

Lancamento converte(int produto, bool saida, const QString &data, const QString &notafiscal,
                    const QString &observacao, const QString &quantidade, const QString &custo)
{
    Lancamento l;
    l.produto = produto;
    l.saida = saida;
    l.data = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!l.data.isValid())
        throw RecordError(QStringLiteral("'%1' não é uma data válida").arg(data));
    const auto q = Formats::paraInteiro(quantidade);
    if (!q || *q < 0)
        throw RecordError(QStringLiteral("'%1' não é um valor inteiro válido").arg(quantidade));
    l.quantidade = *q;
    const auto c = Formats::paraNumero(custo);
    if (!c || *c < 0)
        throw RecordError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(custo));
    if (!Dinheiro::limitado(*c))
        throw RecordError(Formats::valorAcimaDoLimite());
    l.custo = *c;
    l.custoGravado = arredondaTexto(custo);
    l.notafiscal = notafiscal;
    l.observacao = observacao;
    return l;
}

Dinheiro arredondaTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    const qsizetype virgula = t.indexOf(',');
    const QString inteiro = virgula < 0 ? t : t.left(virgula);
    const QString fracao = (virgula < 0 ? QString() : t.mid(virgula + 1)) + QStringLiteral("000");
    qint64 c = inteiro.toLongLong() * 100 + fracao.left(2).toLongLong();
    if (fracao.at(2) >= QLatin1Char('5'))
        ++c;
    return Dinheiro::centavos(c);
}

std::optional<Produto> leProduto(const QSqlDatabase &db, int contador)
{
    QSqlQuery q = Db::exec(db, "SELECT " + Db::dinheiro("perc_lucro") + ", " + Db::dinheiro("venda") +
                                   " FROM estoque WHERE contador = :pcontador",
                           {{"pcontador", contador}});
    if (!q.next())
        return std::nullopt;
    Produto p;
    p.margem = Record::singleValue(q.value(0).toDouble());
    // One per cent, not zero: the proposal never equals the bare cost.
    if (p.margem == 0)
        p.margem = 1;
    p.venda = Record::singleValue(q.value(1).toDouble());
    return p;
}

double propostaVenda(double custo, double margem) { return custo + custo / 100 * margem; }

void grava(const QSqlDatabase &db, const Lancamento &l, const std::optional<Atualizacao> &atualizacao)
{
    StockMovement::Lancamento log{l.saida ? QStringLiteral("S") : QStringLiteral("E"), l.data, l.notafiscal,
                                  l.observacao, l.quantidade, l.custo};
    if (!StockMovement(db).movimenta(l.produto, l.saida ? -l.quantidade : l.quantidade, log))
        throw RecordError(QStringLiteral("Produto não encontrado!"));
    Db::exec(db, "UPDATE estoque SET custo = :prec WHERE contador = :cont",
             {{"prec", l.custoGravado.reais()}, {"cont", l.produto}});
    if (atualizacao)
        Db::exec(db, "UPDATE estoque SET venda = :prec, custo = :cust, perc_lucro = :porcent WHERE contador = :cont",
                 {{"prec", atualizacao->venda},
                  {"cust", atualizacao->custo},
                  {"porcent", atualizacao->margem},
                  {"cont", l.produto}});
}

} // namespace LancamentoEstoque

TfmLogEstoque::TfmLogEstoque(const QDateTime &dataAtual, QWidget *parent) : QDialog(parent), ui(new Ui::TfmLogEstoque)
{
    ui->setupUi(this);
    TitleBand::apply(ui->Panel1, ui->Label1);
    filtra(ui->Edit2, QStringLiteral("0-9"), 20);
    filtra(ui->Edit4, QStringLiteral("0-9"), 5);
    filtra(ui->Edit5, QStringLiteral("0-9,"), 10);
    ui->Edit3->setMaxLength(200);
    ui->Edit1->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmLogEstoque::Button1Click);
    connect(ui->actLancar, &QAction::triggered, this, &TfmLogEstoque::actLancarExecute);
    connect(ui->ActSair, &QAction::triggered, this, &TfmLogEstoque::ActSairExecute);
    FormCreate(dataAtual);
}

TfmLogEstoque::~TfmLogEstoque() { delete ui; }

void TfmLogEstoque::FormCreate(const QDateTime &dataAtual)
{
    ui->Edit1->clear();
    ui->Label7->clear();
    ui->Edit2->clear();
    ui->Edit3->clear();
    ui->eddata->setText(dataAtual.date().toString(QStringLiteral("dd/MM/yyyy")));
    ui->Edit4->setText(QStringLiteral("1"));
    ui->Edit5->setText(QStringLiteral("0,00"));
}

bool TfmLogEstoque::eventFilter(QObject *o, QEvent *e)
{
    if (o == ui->Edit1 && e->type() == QEvent::MouseButtonDblClick) {
        Edit1DblClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfmLogEstoque::Button1Click()
{
    TfPesquisaProdutos pesquisa(this);
    if (pesquisa.exec() != QDialog::Accepted)
        return;
    const GridQuery *q = pesquisa.QyPesquisa;
    ui->Edit5->setText(Formats::numero(Record::singleValue(q->value("custo").toDouble()), 2));
    ui->Edit4->clear();
    ContadorProduto = q->value("contador").toInt();
    ui->Edit1->setText(q->value("descricao").toString().trimmed());
    ui->Label7->setText(QStringLiteral("Quantidade no estoque:  ") + q->value("quantidade").toString());
}

void TfmLogEstoque::Edit1DblClick()
{
    ui->Edit1->clear();
    ContadorProduto = 0;
    ui->Label7->clear();
}

void TfmLogEstoque::actLancarExecute() { executaUnidade([this] { lanca(); }); }

void TfmLogEstoque::lanca()
{
    if (ui->Edit1->text().isEmpty()) {
        Dialogs::information(QStringLiteral("Selecione o produto!"));
        return;
    }
    using namespace LancamentoEstoque;
    const QSqlDatabase db = dmDados->ConexaoBD();
    const Lancamento l = converte(ContadorProduto, ui->rbSaida->isChecked(), ui->eddata->text(), ui->Edit2->text(),
                                  ui->Edit3->text(), ui->Edit4->text(), ui->Edit5->text());
    // The proposal is asked before anything is written: the booking and the new
    // sale data go in one unit of work.
    std::optional<Atualizacao> atualizacao;
    if (!l.saida) {
        const auto p = leProduto(db, l.produto);
        if (!p)
            throw RecordError(QStringLiteral("Produto não encontrado!"));
        TfmConfEstoque conf(this);
        conf.preenche(l.custo, p->margem, p->venda);
        if (conf.exec() == QDialog::Accepted)
            atualizacao = conf.valores();
    }
    grava(db, l, atualizacao);
    Db::commit(db);
    if (l.saida)
        Dialogs::information(QStringLiteral("Produto lançado!"));
}

void TfmLogEstoque::ActSairExecute() { close(); }

} // namespace administracao
