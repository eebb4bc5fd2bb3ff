/*
 * Lists stock items whose description matches the edit and refreshes the list through a
 * single-shot timer that each change restarts, so a search runs only after typing pauses. Arrow
 * keys in the edit step the grid's current row, Enter or a double click accepts, and Escape or
 * Fechar rejects. A first search runs during construction, so the dialog opens with a full list.
 */
#include "fpesquisaprodutos.h"
#include "apptitle.h"
#include "ui_fpesquisaprodutos.h"

#include "cadastros.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "gridview.h"
#include "keypreview.h"
#include "titleband.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace administracao {

TfPesquisaProdutos::TfPesquisaProdutos(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfPesquisaProdutos>())
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    TitleBand::apply(ui->Panel1, ui->Label1);
    filtra(ui->EdtIncremental, {}, 0, true);

    QyPesquisa = new GridQuery(QStringLiteral("QyPesquisa"), this);
    QyPesquisa->setConnection(dmDados->ConexaoBD());
    // The other selected fields stay in each row for the caller, though the grid shows only four;
    // :texto is bound by pesquisa() before every open.
    QyPesquisa->setSql("SELECT contador, codigo, descricao, unidade, quantidade, " + Db::dinheiro("custo") + ", " +
                       Db::dinheiro("perc_lucro") + ", " + Db::dinheiro("frac_maxima") + ", " + Db::dinheiro("venda") +
                       ", " + Db::dinheiro("minimo") + ", fornecedor, " + Db::dinheiro("cont_frac") +
                       ", imprimir FROM estoque WHERE descricao LIKE :texto ORDER BY descricao");
    QyPesquisa->setColumns({{"Código", "codigo"}, {"Descrição", "descricao"}, {"Valor", "venda", "R$"},
                            {"Saldo", "quantidade"}});
    QyPesquisa->setKeyField("contador");
    ligaGrade(ui->DBGrid1, QyPesquisa);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    // Typing "abc" quickly restarts the timer three times and runs one search 200 ms after the
    // "c".
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfPesquisaProdutos::Timer1Timer);
    connect(ui->EdtIncremental, &QLineEdit::textChanged, this, &TfPesquisaProdutos::EdtIncrementalChange);
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this, &TfPesquisaProdutos::DBGrid1DblClick);
    connect(ui->BtnFechar, &QPushButton::clicked, this, &TfPesquisaProdutos::BtnFecharClick);
    new KeyPreview(this, [this](QKeyEvent *k) {
        // Up and Down in the edit are taken there and never reach FormKeyDown; every other key,
        // and any key while focus is elsewhere, falls through to it.
        return (ui->EdtIncremental->hasFocus() && EdtIncrementalKeyDown(k)) || FormKeyDown(k);
    });
    ui->EdtIncremental->setFocus();
    // With the edit empty, either mode binds a pattern of only "%", so every description matches.
    pesquisa();
}

TfPesquisaProdutos::~TfPesquisaProdutos() = default;

void TfPesquisaProdutos::pesquisa()
{
    // Typed text is matched literally: "%" and "_" are no wildcards here.
    const QString texto = Db::likeLiteral(ui->EdtIncremental->text());
    // Checked, "ab" becomes "ab%", a match at the start; unchecked, it becomes "%ab%", a match
    // anywhere in the description.
    QyPesquisa->setParam("texto", ui->ckIncremental->isChecked() ? texto + '%' : '%' + texto + '%');
    executaUnidade([this] { QyPesquisa->open(); });
}

void TfPesquisaProdutos::Timer1Timer()
{
    Timer1->stop();
    pesquisa();
}

void TfPesquisaProdutos::EdtIncrementalChange() { Timer1->start(); }

void TfPesquisaProdutos::DBGrid1DblClick() { accept(); }

void TfPesquisaProdutos::BtnFecharClick() { reject(); }

bool TfPesquisaProdutos::EdtIncrementalKeyDown(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Up) {
        QyPesquisa->setCurrent(QyPesquisa->current() - 1);
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        QyPesquisa->setCurrent(QyPesquisa->current() + 1);
        return true;
    }
    return false;
}

bool TfPesquisaProdutos::FormKeyDown(QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

} // namespace administracao
