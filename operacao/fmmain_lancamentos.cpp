// Cash entries outside a closing: "Sangria" and "Reforço" on the page "Caixa", and
// the advance of an occupied room.
#include "fmmain.h"
#include "ui_fmmain.h"

#include "caixa.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmdescricaopreco.h"
#include "fmsenha.h"
#include "fmvalor.h"

#include <QApplication>
#include <QEvent>

namespace operacao {

namespace {

// Runs `f` when `edit` loses the focus, read-only or not.
class AoSair : public QObject {
public:
    AoSair(QObject *edit, std::function<void()> f) : QObject(edit), m_f(std::move(f)) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut)
            m_f();
        return false;
    }

private:
    std::function<void()> m_f;
};

} // namespace

void TfmMain::ligaLancamentos()
{
    ui->Button9->setEnabled(true);
    ui->Button10->setEnabled(true);
    Adiantamento1->setEnabled(true);
    connect(ui->Button9, &QPushButton::clicked, this, &TfmMain::Button9Click);
    connect(ui->Button10, &QPushButton::clicked, this, &TfmMain::Button10Click);
    connect(Adiantamento1, &QAction::triggered, this, &TfmMain::Adiantamento1Click);
    new AoSair(ui->edAdiantamento, [this] { edAdiantamentoExit(); });
}

void TfmMain::Button9Click() { lancamentoAutorizado(true); }

void TfmMain::Button10Click() { lancamentoAutorizado(false); }

void TfmMain::lancamentoAutorizado(bool sangria)
{
    const TipoLancamento tipo = sangria ? TipoLancamento::Sangria : TipoLancamento::Reforco;
    guarda(m_emCaixa, [&] {
        if (lancamentoJaGravado(tipo))
            return;
        // Everything is asked first: the password check may commit a rehash of its own.
        QString supervisor;
        {
            TfmSenha fmSenha(this);
            fmSenha.ModoSupervisor = true;
            if (fmSenha.exec() != QDialog::Accepted) {
                Dialogs::error(QStringLiteral("Operação não permitida!"));
                return;
            }
            supervisor = fmSenha.supervisor;
        }
        if (!Dialogs::yesNo(sangria ? QStringLiteral("Deseja fazer uma SANGRIA no caixa?")
                                    : QStringLiteral("Deseja fazer um REFORÇO no caixa?")))
            return;
        TfmDescricaoPreco fmDescricaoPreco(this);
        if (fmDescricaoPreco.exec() != QDialog::Accepted)
            return;
        Caixa caixa(dmDados->ConexaoBD());
        caixa.ativo = dmDados->DireitoCaixa;
        const QString descricao = fmDescricaoPreco.descricao();
        const Dinheiro valor = fmDescricaoPreco.valor();
        if (sangria)
            caixa.sangria(descricao, valor, supervisor, dmDados->NomeOperador);
        else
            caixa.reforco(descricao, valor, supervisor, dmDados->NomeOperador);
        gravaLancamento(caixa, tipo);
        executaLeitura([this] {
            qyCaixa.refresh();
            qyCaixa.setCurrent(qyCaixa.count() - 1);
        });
    });
}

void TfmMain::Adiantamento1Click()
{
    guarda(m_emComando, [this] {
        if (lancamentoJaGravado(TipoLancamento::Adiantamento))
            return;
        // The room and its stay as the operator chose them, before the window.
        const auto q = quartoSelecionado(qyOcupados());
        if (!q)
            return;
        const int codigo = q->codigo;
        std::optional<Dinheiro> valor;
        if (q->situacao == QLatin1String("1")) {
            TfmValor fmValor(this);
            if (fmValor.exec() != QDialog::Accepted)
                return;
            valor = fmValor.valor();
        }
        Caixa caixa(dmDados->ConexaoBD());
        const bool feito = valor && caixa.adiantamento(codigo, q->datahora_e, *valor, dmDados->NomeOperador);
        if (!feito) {
            // Ended at another station, before the choice or while the amount was typed.
            Db::rollback(dmDados->ConexaoBD());
            executaLeitura([this] { AtualizaOcupados(); });
            mostra(Estadia::recusaOutraHospedagem());
            return;
        }
        gravaLancamento(caixa, TipoLancamento::Adiantamento);
        // A bill computed before the advance would take the old one off the cash entry.
        if (feito && m_conta->quarto && m_conta->quarto->codigo == codigo)
            LimpaConta();
        executaLeitura([this] {
            AtualizaOcupados();
            qyCaixa.refresh();
        });
        QApplication::restoreOverrideCursor();
        if (feito)
            Dialogs::information(QStringLiteral("Lançamento feito!"));
    });
}

void TfmMain::gravaLancamento(TipoLancamento tipo, const std::optional<Gravacao> &g)
{
    if (g)
        m_lancamentosIncertos[tipo] = *g;
    Db::commit(dmDados->ConexaoBD());
    m_lancamentosIncertos.erase(tipo);
}

void TfmMain::gravaLancamento(const Caixa &caixa, TipoLancamento tipo, const QString &nome)
{
    std::optional<Gravacao> g;
    if (const std::optional<Caixa::Lancamento> l = caixa.lancado())
        g = Gravacao{[e = *l](const QSqlDatabase &db) { return Caixa::consta(db, e); },
                     nome.isEmpty() ? l->descricao + QStringLiteral(" (") + Formats::reais(l->valor) + ')' : nome};
    gravaLancamento(tipo, g);
}

bool TfmMain::lancamentoJaGravado(TipoLancamento tipo)
{
    const auto it = m_lancamentosIncertos.find(tipo);
    if (it == m_lancamentosIncertos.end())
        return false;
    const Gravacao g = it->second;
    // Not found, the work went with its unit, and this action does it.
    const bool consta = g.consta(dmDados->ConexaoBD());
    m_lancamentosIncertos.erase(tipo);
    if (consta)
        Dialogs::information(ModuloDados::TextoGravacaoFeita + QStringLiteral("\n\n") + g.nome);
    return consta;
}

void TfmMain::edAdiantamentoExit()
{
    if (ui->edDinheiro->text().isEmpty()) {
        ui->edDinheiro->setText(QStringLiteral("0,00"));
        pagamentoDblClick(Conta::Pagamento::Dinheiro);
    }
}

} // namespace operacao
