#pragma once
#include "fpai.h"

#include <memory>

class QListWidgetItem;
class QMenu;
class Record;
namespace Ui { class TfmHospedes; }

// The guest window of both main programs: the guests' data, their search, and the
// fingers whose prints are enrolled, with the enrolment and deletion of a print.
// The guest the window leaves current in tbHospede is the one the caller reads;
// "UH Desoc." and "UH Ocup." close it with Desocupado and Ocupado.
class TfmHospedes : public T_FPai {
    Q_OBJECT
public:
    // exec() results besides QDialog::Rejected (Fechar, the window's button).
    enum Resultado { Desocupado = 6, Ocupado = 7 };

    explicit TfmHospedes(QWidget *parent = nullptr);
    ~TfmHospedes() override;

    std::unique_ptr<Ui::TfmHospedes> form;
    Record *tbHospede;
    QMenu *PopupMenu1;

    // Key filters: what passes into the phone and the state edits.
    static bool Sonumeros(QChar c);
    static bool Soletras(QChar c);

public slots:
    void ActLocalizarExecute() override;
    // edPesquisaKeyPress: Enter with a text searches with it.
    void edPesquisaEnter() override;
    void ActIncluirExecute() override;
    bool ActGravarExecute() override;
    void ActExcluirExecute() override;
    void btDigitaisClick();
    void Excluir1Click();
    void PageControl1Change();
    void actSelecionaExecute();
    void actSeleciona1Execute();
    // The fingers of the current guest, by name.
    void ListaDigitais();

protected:
    // The guest's prints go with the guest, in the same unit.
    void excluiComplementos() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void pesquisa(const QString &textoInicial);
    // The key of the current guest once it is saved; NULL otherwise.
    QVariant hospedeGravado() const;
    void fechaCom(int resultado);

    int m_resultado = 0;
};
