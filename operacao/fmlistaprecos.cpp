#include "fmlistaprecos.h"
#include "ui_fmlistaprecos.h"

#include "keypreview.h"

#include <QKeyEvent>

namespace operacao {

TfmListaPrecos::TfmListaPrecos(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmListaPrecos>())
{
    ui->setupUi(this);
    connect(ui->edPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t == t.toUpper())
            return;
        const int pos = ui->edPesquisa->cursorPosition();
        ui->edPesquisa->setText(t.toUpper());
        ui->edPesquisa->setCursorPosition(pos);
    });
    busca = new BuscaConsumo(db, ui->edPesquisa, ui->DBGrid1, QStringLiteral("qyListaEstoque"), &ListaConsumo::sqlProdutos,
                             this);
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    busca->query.setColumns({{"Descrição", "descricao", {}, Qt::AlignLeft | Qt::AlignVCenter, false, 280},
                             {"Preço", "venda", "R$", direita},
                             {"Quantidade", "quantidade", {}, direita}});
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    m_teclas = new KeyPreview(this, [this](QKeyEvent *e) { return tecla(e); });
}

TfmListaPrecos::~TfmListaPrecos() = default;

bool TfmListaPrecos::tecla(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return true;
    }
    if (e->key() == Qt::Key_Escape)
        return true;
    if (ui->DBGrid1->hasFocus() && e->key() != Qt::Key_Up && e->key() != Qt::Key_Down && e->key() != Qt::Key_PageUp
        && e->key() != Qt::Key_PageDown)
        ui->edPesquisa->setFocus();
    return false;
}

} // namespace operacao
