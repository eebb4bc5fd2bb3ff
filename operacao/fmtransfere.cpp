/*
 * Runs the wait of a room transfer. prepara builds the two door checks and the instruction texts.
 * Every 5 s Timer1Timer reads the door string through the supplied function, shows the state of
 * each check, and accepts once neither check is still waiting. Timer2 animates the waiting label
 * every 3 s on its own, and BitBtn1 rejects the dialog.
 */
#include "fmtransfere.h"
#include "ui_fmtransfere.h"

#include <QTimer>

namespace operacao {

namespace {
void mostraEstado(QLabel *l, Transferencia::Verificacao::Estado e)
{
    using V = Transferencia::Verificacao;
    // Pronto and Ok both show in green; only Aguardando shows in red.
    l->setText(e == V::Pronto ? QStringLiteral("Pronto...") : e == V::Ok ? QStringLiteral("OK") : QStringLiteral("Aguardando..."));
    l->setStyleSheet(e == V::Aguardando ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
}
} // namespace

TfmTransfere::TfmTransfere(std::function<QString()> lePortas, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmTransfere>()), m_lePortas(std::move(lePortas))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(353, 157);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TfmTransfere::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(3000);
    connect(Timer2, &QTimer::timeout, this, &TfmTransfere::Timer2Timer);
    FormCreate();
    Timer1->start();
    Timer2->start();
}

TfmTransfere::~TfmTransfere() = default;

void TfmTransfere::FormCreate() { contador = 0; }

void TfmTransfere::prepara(const Quarto &de, const Quarto &para, bool modulomesa)
{
    // Timer1's first tick comes 5 s after construction and evaluates whatever antigo and novo hold
    // at that moment.
    antigo = Transferencia::verificacaoAntigo(de);
    novo = Transferencia::verificacaoNovo(para);
    // n is the destination and a the origin: the destination's key or door is the one to take out
    // or close, and the origin's the one to insert or open.
    const QString &n = para.numero, &a = de.numero;
    if (modulomesa) {
        ui->Label2->setText(QStringLiteral("Tire a chave do quarto ") + n + QStringLiteral(" e insira a chave do quarto ") + a);
        ui->Label3->setText(QStringLiteral("Aguardando remoção da chave do quarto ") + n);
        ui->Label5->setText(QStringLiteral("Aguardando inserção da chave do quarto ") + a);
    } else {
        ui->Label2->setText(QStringLiteral("Feche a porta do quarto ") + n + QStringLiteral(" e abra a porta do quarto ") + a);
        ui->Label3->setText(QStringLiteral("Aguardando fechamendo da porta do quarto ") + n);
        ui->Label5->setText(QStringLiteral("Aguardando abertura da porta do quarto ") + a);
    }
}

void TfmTransfere::Timer1Timer()
{
    const QString portas = m_lePortas();
    // Both checks read the same snapshot of the door string.
    const auto eAntigo = antigo.estado(portas), eNovo = novo.estado(portas);
    mostraEstado(ui->Label6, eAntigo);
    mostraEstado(ui->Label4, eNovo);
    // Both timers are stopped before accept, so no tick runs once the dialog has closed.
    if (eAntigo != Transferencia::Verificacao::Aguardando && eNovo != Transferencia::Verificacao::Aguardando) {
        Timer1->stop();
        Timer2->stop();
        accept();
    }
}

void TfmTransfere::Timer2Timer()
{
    // From 0 there is one silent step. Then the values 1 to 7 show 0 to 6 dots, and 8 resets to 1
    // without changing the text, so one full cycle takes eight 3 s ticks.
    if (contador >= 1 && contador <= 7) {
        ui->Label7->setText(QStringLiteral("Aguardando") + QString(contador - 1, QLatin1Char('.')));
        ++contador;
    } else if (contador == 8) {
        contador = 1;
    } else {
        ++contador;
    }
}

} // namespace operacao
