#pragma once
#include "fpai.h"

#include <QString>
#include <QVariant>
#include <memory>

class QButtonGroup;
class Record;

namespace administracao {

namespace Ui { class TfmParametros; }

// The rules of the parameter row.
namespace Parametros {
// The charging modes in the order of the window's radio group; there is no "05".
inline const QStringList tabelas = {"01", "02", "03", "04", "06", "07"};
// The columns the window shows and writes back: never the receipt counter or
// anything else the front desk keeps in the row.
inline const QStringList colunas = {"tmpcancela", "tmptolera", "tmpfechamento", "horaencerradia", "margemesqrec",
                                    "tmparrumando", "tabprecos", "atualizaconta", "timer_atualiza1",
                                    "nome_empresa", "CIDADE", "mens_aguarde", "mens_conta", "mens_despedida",
                                    "mensrec1", "mensrec2", "mensrec3", "tempoencerra"};
// The business day ends at a whole hour of the day.
bool horaValida(const QVariant &horaencerradia);
QString recusaHora();
} // namespace Parametros

// The motel-wide parameters, the single row of parametr, and the order of the
// free rooms at this station's front desk.
class TfmParametros : public T_FPai {
    Q_OBJECT
public:
    explicit TfmParametros(QWidget *parent = nullptr);
    ~TfmParametros() override;

    std::unique_ptr<Ui::TfmParametros> form;
    Record *tbParametro;
    QButtonGroup *rgTabPrecos;
    QButtonGroup *rgOrdem;

public slots:
    void FormShow() override;
    bool FormClose() override;
    bool ActGravarExecute() override;
    void ActIncluirUpdate() override;
    void ActExcluirUpdate() override;
    void ActLocalizarUpdate() override;
    void btCaminhoFotosClick();

protected:
    void gravaComplementos(bool inserting) override;

private:
    void mostraTabela();
};

} // namespace administracao
