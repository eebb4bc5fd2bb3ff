#include "fmlistpratos.h"
#include "ui_fmlistpratos.h"

#include "keypreview.h"

#include <QKeyEvent>

namespace operacao {

TfmListPratos::TfmListPratos(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmListPratos>())
{
    ui->setupUi(this);
    busca = new BuscaConsumo(db, ui->Edit1, ui->DBGrid1, QStringLiteral("qyListaPratos"), &ListaConsumo::sqlPratos, this);
    busca->query.setColumns({{"Descrição", "descricao", {}, Qt::AlignLeft | Qt::AlignVCenter, false, 300},
                             {"Valor", "valor", "R$", Qt::AlignRight | Qt::AlignVCenter}});
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    m_teclas = new KeyPreview(this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

TfmListPratos::~TfmListPratos() = default;

} // namespace operacao
