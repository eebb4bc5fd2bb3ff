#pragma once
#include "projecaodespesas.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

namespace administracao {

class CategoriasDespesa;
namespace Ui { class TfProjetaDespesas; }

// The projection window of the expense book.
class TfProjetaDespesas : public QDialog {
    Q_OBJECT
public:
    explicit TfProjetaDespesas(QWidget *parent = nullptr);
    ~TfProjetaDespesas() override;

    std::unique_ptr<Ui::TfProjetaDespesas> ui;
    CategoriasDespesa *categorias;
    // The key of the last instalment written, invalid before any.
    QVariant ultimaDespesa;

    ProjecaoDespesas::PlanoProjecao parametros() const;

public slots:
    void Edit4Exit();
    void actProjetarExecute();
    void actCancelarExecute();

protected:
    void done(int r) override;
};

} // namespace administracao
