#pragma once
// Hanging a window or report on the owner's menu:
//  1. declare a public slot of TfmMain below, named after the item
//     (`Classificao1Click` for the item "Classificao1"), and define it in a file
//     of your own, fmmain_<group>.cpp (fmmain_cadastros.cpp, fmmain_relatorios.cpp),
//     as the item's handler: create the window, exec() it, let it go;
//  2. put `&M::Classificao1Click` in the action column of the item's row in
//     menuprincipal.cpp. The row already holds the caption and the right.
// Every item is a QAction whose objectName is its name in that table; acao()
// finds it. An item whose row has no action yet is shown and follows the rights,
// but does nothing. Run the handler inside executaUnidade() (dados.h) when it can fail.
#include <QDateTime>
#include <QMainWindow>
#include <QSet>
#include <functional>
#include <memory>

class QLabel;
class QTimer;

namespace administracao {

namespace Ui { class TfmMain; }

// The owner's main window: the menu that opens every window of the program,
// enabled by the operator's rights once at creation, the status bar with the
// date, and the two buttons.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    // Runs FormCreate; the data module must be logged in.
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    std::unique_ptr<Ui::TfmMain> ui;
    QTimer *Timer1;
    // The program's current date and time, the default date of other windows;
    // invalid until the window is first shown, then at most 10 s old.
    QDateTime DataAtual;
    // Where the front desk program is looked for (the programs' folder).
    QString PastaProgramas;

    // The menu item of that name, nullptr when there is none.
    QAction *acao(const QString &nome) const;
    // Text of status panel 0 to 2.
    QString painel(int i) const;

public slots:
    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void AtualizaStatusData();
    void AplicaPermissoes();
    // Places the logo and the buttons at the bottom right of the window.
    void Posiciona();

    void SpeedButton1Click();
    void SpeedButton2Click();

    // Menu items (menuprincipal.cpp).
    void Hspedes1Click();
    void Feriados2Click();
    void ComunicaocomRTR1Click();
    void Configuraesgerais1Click();
    void Parmetros1Click();
    void Operao1Click();
    void Sobre1Click();
    void Sair1Click();
    // Management reports (fmmain_relatorios.cpp).
    void Movimentaesnasportas2Click();
    void Movimentaesdoslocaisdeacesso1Click();
    void Consistnciademovimentaes1Click();
    void ocorrencias1Click();
    void FiltrodeMovimentaes1Click();
    void Dirio1Click();
    void Semanal1Click();
    void Mensal1Click();
    void Faturamento1Click();
    void Analtico1Click();
    void Analtico24horas1Click();
    void Ocupaesnosquartos1Click();
    void Visitasporquarto1Click();
    void Caixa1Click();
    // Registration lists, guests, stock and expenses (fmmain_relcadastros.cpp).
    void Classificao2Click();
    void Estoque2Click();
    void Fornecedores2Click();
    void Planosdecontas1Click();
    void Compas1Click();
    void Configuraesdeenviodeemail1Click();
    void Movimentaesdeestoque1Click();
    void Vendasdeprodutos1Click();
    void DadosGerais1Click();
    void PontuaoVIP1Click();
    void VisitasporCliente1Click();
    void Despesas2Click();

    // Registration windows (fmmain_cadastros.cpp).
    void Classificao1Click();
    void Aptos1Click();
    void Locaisdeacesso1Click();
    void Senha1Click();
    void Fornecedores1Click();
    void Descritivodeestoque1Click();
    void Pratos1Click();
    void Feriados1Click();
    void Gruposdeplanodecontas1Click();
    // Stock, expenses and the deletion of movements (fmmain_movimentos.cpp).
    void EntradasAcerto1Click();
    void ExclusodeMovimentos1Click();
    void Lanamentos1Click();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void montaMenu();
    // The menu items the operator's rights open.
    QSet<QString> itensPermitidos() const;
    bool m_mostrado = false;
    QList<QLabel *> m_paineis;
};

} // namespace administracao
