#pragma once
#include "classificacoes.h"
#include "formats.h"
#include "fpai.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class GridQuery;
class Record;

namespace administracao {

namespace Ui { class TfmClassificacao; }

// Room classes and, for the class shown, its price table.
class TfmClassificacao : public T_FPai {
    Q_OBJECT
public:
    explicit TfmClassificacao(QWidget *parent = nullptr);
    ~TfmClassificacao() override;

    std::unique_ptr<Ui::TfmClassificacao> form;
    Record *tbClassificacao;
    GridQuery *tbPrecos;

    // The refusal when a room still uses the class.
    static QString recusaExclusao();

public slots:
    void ActIncluirExecute() override;
    void ActAlterarExecute() override;
    bool ActGravarExecute() override;
    void btAdicionarClick();
    void btRemoverClick();

protected:
    std::optional<Recusa> confereExclusao() override;
    void excluiComplementos() override;

private:
    void abrePrecos();
    QString m_classePrecos;
    bool m_precosAbertos = false;
};

} // namespace administracao
