// The handlers of the page "Consumo/S&aída": the bill, its discounts and payments.
#include "fmmain.h"
#include "ui_fmmain.h"

#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fechamento.h"
#include "fmlancaobs.h"
#include "fmobservacao.h"
#include "fmrecibo.h"
#include "frichrecibo.h"
#include "preencherecibo.h"
#include "recibo.h"
#include "reportform.h"

#include <QApplication>
#include <QEvent>
#include <QPrinter>
#include <QSignalBlocker>

namespace operacao {

void TfmMain::ligaConta()
{
    m_conta->mostraObservacao = [this](const QString &texto) { (new TfmObservacao(texto, this))->show(); };
    ui->rgTipoSaida->setStyleSheet(QStringLiteral("color: red;"));
    connect(ui->buFecharconta, &QPushButton::clicked, this, &TfmMain::buFecharcontaClick);
    connect(ui->buSair, &QPushButton::clicked, this, &TfmMain::buSairClick);
    connect(ui->buImprec, &QPushButton::clicked, this, &TfmMain::buImprecClick);
    connect(ui->btCortesia, &QPushButton::clicked, this, &TfmMain::btCortesiaClick);
    connect(ui->rbAptos, &QRadioButton::clicked, this, &TfmMain::rgTipoSaidaClick);
    connect(ui->rbSoConsumo, &QRadioButton::clicked, this, &TfmMain::rgTipoSaidaClick);
    // Typing a percent clears the amount and the other way round; the exits work it out again.
    connect(ui->edPercDesc, &QLineEdit::textEdited, this, [this] {
        if (!m_conta->CalculandoConta)
            ui->edValDesc->setText(QStringLiteral("0,00"));
    });
    connect(ui->edValDesc, &QLineEdit::textEdited, this, [this] {
        if (!m_conta->CalculandoConta)
            ui->edPercDesc->setText(QStringLiteral("0"));
    });
    connect(ui->Edit1, &QLineEdit::textEdited, this, [this] { ui->edConsumo->setText(QStringLiteral("0,00")); });
    connect(ui->edPercDesc, &QLineEdit::editingFinished, this, &TfmMain::edPercDescExit);
    connect(ui->edValDesc, &QLineEdit::editingFinished, this, &TfmMain::edPercDescExit);
    connect(ui->Edit1, &QLineEdit::editingFinished, this, &TfmMain::Edit1Exit);
    const std::pair<QLineEdit *, Conta::Pagamento> pagamentos[] = {{ui->edDinheiro, Conta::Pagamento::Dinheiro},
                                                                  {ui->edCheque, Conta::Pagamento::Cheque},
                                                                  {ui->edCartao, Conta::Pagamento::Cartao},
                                                                  {ui->edFiadorec, Conta::Pagamento::Fiado}};
    for (const auto &[edit, p] : pagamentos)
        connect(edit, &QLineEdit::editingFinished, this, [this, p = p] { pagamentoExit(p); });
    mostraConta();
}

bool TfmMain::eventoConta(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    if (watched == ui->edDinheiro)
        pagamentoDblClick(Conta::Pagamento::Dinheiro);
    else if (watched == ui->edCheque)
        pagamentoDblClick(Conta::Pagamento::Cheque);
    else if (watched == ui->edCartao)
        pagamentoDblClick(Conta::Pagamento::Cartao);
    else if (watched == ui->edFiadorec)
        pagamentoDblClick(Conta::Pagamento::Fiado);
    else if (watched == ui->edFiado)
        edFiadoDblClick();
    else
        return false;
    return true;
}

void TfmMain::leConta()
{
    PainelConta &p = m_conta->painel;
    p.edPercDesc = ui->edPercDesc->text();
    p.edValDesc = ui->edValDesc->text();
    p.Edit1 = ui->Edit1->text();
    p.edDinheiro.digita(ui->edDinheiro->text());
    p.edCheque.digita(ui->edCheque->text());
    p.edCartao.digita(ui->edCartao->text());
    p.edFiadorec.digita(ui->edFiadorec->text());
}

void TfmMain::mostraConta()
{
    const PainelConta &p = m_conta->painel;
    const std::pair<QLineEdit *, const QString *> edits[] = {
        {ui->edHorasGastas, &p.edHorasGastas}, {ui->edPercDesc, &p.edPercDesc}, {ui->edValDesc, &p.edValDesc},
        {ui->Edit1, &p.Edit1},
        {ui->edConsumo, &p.edConsumo.texto},
        {ui->edDinheiro, &p.edDinheiro.texto},
        {ui->edCheque, &p.edCheque.texto},
        {ui->edCartao, &p.edCartao.texto},
        {ui->edFiadorec, &p.edFiadorec.texto},
        {ui->edTroco, &p.edTroco.texto},
        {ui->edAdiantamento, &p.edAdiantamento.texto}};
    for (const auto &[edit, texto] : edits) {
        const QSignalBlocker b(edit);
        if (edit->text() != *texto)
            edit->setText(*texto);
    }
    ui->edValHosp->setText(p.edValHosp.texto);
    ui->edFiado->setText(p.edFiado.texto);
    ui->edTotal->setText(p.edTotal.texto);
    ui->buImprec->setEnabled(p.buImprec);
    ui->buSair->setEnabled(p.buSair);
    ui->GroupBox5->setEnabled(p.GroupBox5);
}

void TfmMain::LimpaConta()
{
    m_conta->LimpaConta();
    mostraConta();
}

void TfmMain::verificaEstadiaDaConta()
{
    const std::optional<Quarto> &q = m_conta->quarto;
    GridQuery &lista = qyOcupados();
    if (lista.current() >= 0)
        m_numeroEscolhido = lista.value(QStringLiteral("numero")).toString();
    // The discount and payments typed for a stay that left the list go with it: no
    // other room's bill takes them.
    if (!q && !soConsumo() && !m_conta->CalculandoConta && lista.choiceLost() && !m_numeroEscolhido.isEmpty()) {
        const QString numero = std::exchange(m_numeroEscolhido, QString());
        const bool digitado = !QStringList{QStringLiteral("0"), QString()}.contains(ui->edPercDesc->text())
                              || !QStringList{QStringLiteral("0,00"), QString()}.contains(ui->edValDesc->text())
                              || !(ui->edDinheiro->text() + ui->edCheque->text() + ui->edCartao->text()
                                   + ui->edFiadorec->text())
                                      .isEmpty();
        LimpaConta();
        if (digitado)
            ui->lbStatus->setText(QStringLiteral("Conta da UH %1 limpa: UH liberada").arg(numero));
        return;
    }
    // A bill being computed keeps its stay until the click ends, which checks the stay itself.
    if (!q || m_conta->soConsumo || m_conta->CalculandoConta || !lista.isOpen())
        return;
    for (int i = 0; i < lista.count(); ++i)
        if (lista.value(i, QStringLiteral("codigo")).toInt() == q->codigo
            && lista.value(i, QStringLiteral("datahora_e")).toDateTime() == q->datahora_e)
            return;
    const QString numero = q->numero;
    m_numeroEscolhido.clear();
    LimpaConta();
    ui->lbStatus->setText(QStringLiteral("Conta da UH %1 limpa: UH liberada").arg(numero));
}

void TfmMain::buFecharcontaClick()
{
    ui->lbStatus->clear();
    guarda(m_emConta, [this] {
        leConta();
        Conta::Pedido p;
        GridQuery &lista = qyOcupados();
        p.codigo = lista.value(QStringLiteral("codigo")).toInt();
        p.entrada = lista.value(QStringLiteral("datahora_e")).toDateTime();
        p.soConsumo = soConsumo();
        // The room chosen left the list: no other room takes its bill.
        if (!p.soConsumo && lista.choiceLost()) {
            mostra(Estadia::recusaOutraHospedagem());
            return;
        }
        p.tabelaPrecos = dmDados->TabelaPrecos;
        p.horaEncerramento = dmDados->HoraEncerramentoDia;
        p.tolerancia = dmDados->TempoTolerancia;
        p.agora = agora();
        const bool gravou = m_conta->FecharConta(p);
        mostraConta();
        if (gravou) {
            AtualizaOcupados();
            AtualizaDesocupados();
            AtualizaArrumando();
            AtualizaConsumo();
        }
        QApplication::restoreOverrideCursor();
    });
    // A failed click leaves the bill as it was before it, which the list may have left meanwhile.
    mostraConta();
    verificaEstadiaDaConta();
}

void TfmMain::buSairClick()
{
    guarda(m_emConta, [this] {
        leConta();
        Caixa caixa(dmDados->ConexaoBD());
        caixa.ativo = dmDados->DireitoCaixa;
        Fechamento f(dmDados->ConexaoBD(), *m_config, *m_conta, caixa);
        f.pedeTexto = [this](const QString &titulo, const QString &rotulo) {
            return TfmLancaOBS::pede(this, titulo, rotulo);
        };
        const Fechamento::Resultado r = f.buSairClick(dmDados->NomeOperador, agora());
        mostraConta();
        if (r.recusa)
            mostra(*r.recusa);
        if (r.gravou)
            executaLeitura([this] {
                AtualizaOcupados();
                AtualizaArrumando();
                AtualizaConsumo();
                qyCaixa.refresh();
            });
        for (const QString &aviso : r.avisos)
            Dialogs::warning(aviso);
        QApplication::restoreOverrideCursor();
    });
    mostraConta();
}

void TfmMain::VerificaPontuacao()
{
    const QVariant soma = Db::scalar(dmDados->ConexaoBD(),
                                     QStringLiteral("select sum(pontuacaodisponivel) as soma from vippontuacao "
                                                    "where idhospede = :idhospede"),
                                     {{"idhospede", qyOcupados().value(QStringLiteral("idhospede"))}});
    const QVariant necessaria = qyOcupados().value(QStringLiteral("pontuacaocortesia"));
    ui->DBText2->setText(soma.isNull() ? QString() : soma.toString());
    ui->DBText3->setText(necessaria.isNull() ? QString() : necessaria.toString());
    ui->btCortesia->setEnabled(soma.toInt() >= necessaria.toInt());
}

void TfmMain::btCortesiaClick()
{
    ui->btCortesia->setEnabled(false);
    leConta();
    m_conta->btCortesiaClick(qyOcupados().value(QStringLiteral("codigo")).toInt(),
                             qyOcupados().value(QStringLiteral("datahora_e")).toDateTime());
    mostraConta();
}

void TfmMain::edPercDescExit()
{
    guarda(m_emConta, [this] {
        m_conta->edPercDescExit(ui->edPercDesc->text(), ui->edValDesc->text());
    });
    mostraConta();
}

void TfmMain::Edit1Exit()
{
    guarda(m_emConta, [this] {
        m_conta->Edit1Exit(ui->Edit1->text());
    });
    mostraConta();
}

void TfmMain::pagamentoDblClick(Conta::Pagamento p)
{
    guarda(m_emConta, [&] {
        leConta();
        m_conta->pagamentoDblClick(p);
    });
    mostraConta();
}

void TfmMain::pagamentoExit(Conta::Pagamento p)
{
    guarda(m_emConta, [&] {
        QLineEdit *edit = p == Conta::Pagamento::Dinheiro ? ui->edDinheiro
                          : p == Conta::Pagamento::Cheque ? ui->edCheque
                          : p == Conta::Pagamento::Cartao ? ui->edCartao
                                                         : ui->edFiadorec;
        m_conta->pagamentoExit(p, edit->text());
    });
    mostraConta();
}

void TfmMain::edFiadoDblClick()
{
    guarda(m_emConta, [this] {
        leConta();
        m_conta->edFiadoDblClick();
    });
    mostraConta();
}

void TfmMain::rgTipoSaidaClick()
{
    guarda(m_emConta, [this] {
        const bool so = soConsumo();
        const QString cor = so ? QStringLiteral("color: blue;") : QStringLiteral("color: red;");
        ui->edFiadorec->setEnabled(!so);
        ui->rgTipoSaida->setStyleSheet(cor);
        ui->GroupBox7->setTitle(so ? QStringLiteral("SOMENTE CONSUMO") : QStringLiteral("Consumo (UH)"));
        if (!so)
            ui->GroupBox5->setTitle(QStringLiteral("UHs OCUPADOS"));
        else
            ui->GroupBox5->setTitle(QString());
        for (QWidget *w : {static_cast<QWidget *>(ui->GroupBox7), static_cast<QWidget *>(ui->DBGrid5)})
            w->setStyleSheet(cor);
        if (!so)
            for (QWidget *w : {static_cast<QWidget *>(ui->GroupBox5), static_cast<QWidget *>(ui->dbgOcupados)})
                w->setStyleSheet(cor);
        board().qyConsumo.fixaParametro(so ? std::optional<QVariant>(0) : std::nullopt);
        LimpaConta();
    });
}

void TfmMain::buImprecClick()
{
    QList<PecaRecibo> previa;
    guarda(m_emConta, [&] {
        leConta();
        TipoRelatorio = m_config->tipoRelatorio();
        if (TipoRelatorio == 0) {
            TfmRecibo fmRecibo(dmDados->ConexaoBD());
            preencheRecibo(fmRecibo, *m_conta, dmDados->ConexaoBD());
            mostraConta();
            if (!ui->rbImpressora->isChecked()) {
                Reports::run(fmRecibo.QuickRep1, this);
            } else if (imprimeRecibo) {
                imprimeRecibo(fmRecibo);
            } else {
                QPrinter impressora(QPrinter::HighResolution);
                fmRecibo.imprime(impressora);
            }
        } else if (TipoRelatorio == 1) {
            previa = ImprimeReciboTexto();
        }
    });
    mostraConta();
    // The preview opens once the receipt's unit of work is over, so its "Imprimir" is a click of its own.
    if (previa.isEmpty())
        return;
    TfRichRecibo fRichRecibo(this);
    fRichRecibo.mostra(previa);
    fRichRecibo.imprime = [this] {
        ui->rbImpressora->setChecked(true);
        buImprecClick();
    };
    fRichRecibo.exec();
}

QList<PecaRecibo> TfmMain::ImprimeReciboTexto()
{
    ReciboTexto recibo(dmDados->ConexaoBD(), *m_config);
    const ReciboTexto::Resultado r = recibo.imprime(*m_conta, ui->rbImpressora->isChecked(), dmDados->NomeEmpresa);
    dmDados->Commit();
    if (r.gravouRecibo)
        Dialogs::plain(QStringLiteral("O recibo está gravado em C:\\RECIBO.TXT"));
    return r.previa;
}

} // namespace operacao
