#pragma once
#include "lancamentoestoque.h"
#include "formats.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QSqlDatabase>
#include <memory>
#include <optional>

namespace administracao {

namespace Ui { class TfmLogEstoque; }

// Stock entries and adjustments: one booking per "&Lançar", moving the product's
// stock and cost; an entry proposes new sale data first.
class TfmLogEstoque : public QDialog {
    Q_OBJECT
public:
    // `dataAtual`: the main window's current date, the booking's default date.
    explicit TfmLogEstoque(const QDateTime &dataAtual, QWidget *parent = nullptr);
    ~TfmLogEstoque() override;

    std::unique_ptr<Ui::TfmLogEstoque> ui;
    int ContadorProduto = 0;

public slots:
    void Button1Click();
    void Edit1DblClick();
    void actLancarExecute();
    void ActSairExecute();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormCreate(const QDateTime &dataAtual);
    void lanca();
};

} // namespace administracao
