/*
 * Main window of the administration module. It builds its menu from the MenuPrincipal table and
 * enables the items and the two buttons by the operator's rights. A ten-second timer keeps the
 * date in the status bar. The constructor creates the status panels, icons and menu, then
 * FormCreate applies the rights and shows the operator's name. The first show runs FormShow, which
 * reads the clock, records the module's entry and places the logo and buttons. acao() finds items
 * by the object names that montaMenu gives them.
 */
#include "fmmain.h"
#include "ui_fmmain.h"

#include "clock.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmconfig.h"
#include "fenviaemail.h"
#include "fmhospedes.h"
#include "fmmonitorfinanceiro.h"
#include "fmparametros.h"
#include "fmrelferiadoq.h"
#include "fmrtr.h"
#include "fmsobre.h"
#include "menuprincipal.h"
#include "paths.h"
#include "rotinas.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace administracao {

namespace {

// The button icons are drawn here.
QIcon desenhaGrafico()
{
    // The icon draws axes along the left and bottom and four bars 12 px apart standing on y=56;
    // the first bar spans x 12–21 and y 36–56 for its height of 20.
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 2));
    g.drawLine(6, 58, 60, 58);
    g.drawLine(6, 58, 6, 4);
    const int alturas[] = {20, 34, 26, 46};
    const QColor cores[] = {Qt::red, QColor(0, 150, 0), Qt::blue, QColor(230, 160, 0)};
    for (int i = 0; i < 4; ++i)
        g.fillRect(12 + i * 12, 56 - alturas[i], 9, alturas[i], cores[i]);
    return QIcon(p);
}

QIcon desenhaDespesas()
{
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(120, 90, 0), 2));
    g.setBrush(QColor(240, 200, 40));
    // The coin is a circle of radius 26 centred in the 64×64 pixmap, with "R$" centred over it.
    g.drawEllipse(QPoint(32, 32), 26, 26);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(22);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("R$"));
    return QIcon(p);
}

} // namespace

TfmMain::TfmMain(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::TfmMain>())
{
    ui->setupUi(this);
    // The menu bar's height is added, so the area under it stays 514 px tall.
    resize(822, 514 + ui->MainMenu1->sizeHint().height());
    PastaProgramas = QCoreApplication::applicationDirPath();

    // This creates three panels named Panel0 to Panel2, 173, 173 and 50 px wide; only the third is
    // added with stretch 1 and takes the spare width.
    for (int largura : {173, 173, 50}) {
        auto *l = new QLabel(ui->StatusBar1);
        l->setObjectName(QStringLiteral("Panel%1").arg(m_paineis.size()));
        l->setMinimumWidth(largura);
        l->setFrameShape(QFrame::StyledPanel);
        ui->StatusBar1->addWidget(l, m_paineis.size() == 2 ? 1 : 0);
        m_paineis.append(l);
    }
    ui->Image2->setPixmap(TfmSobre::logo());
    ui->SpeedButton1->setIcon(desenhaGrafico());
    ui->SpeedButton2->setIcon(desenhaDespesas());
    // The menu must exist before FormCreate, because AplicaPermissoes looks its items up by name.
    montaMenu();
    // The previews of this program carry "Enviar email".
    TfEnviaEmail::instala();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TfmMain::Timer1Timer);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfmMain::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TfmMain::SpeedButton2Click);

    FormCreate();
    // The timer starts after FormCreate. Its first tick comes after 10 s, but FormShow reads the
    // clock at once.
    Timer1->start();
}

TfmMain::~TfmMain() = default;

void TfmMain::montaMenu()
{
    // Parents are looked up only among submenus already built, so a row must follow its parent's
    // row in the table.
    QHash<QString, QMenu *> submenus;
    const QList<ItemMenu> &itens = MenuPrincipal::itens();
    for (const ItemMenu &i : itens) {
        const QString nome = QLatin1String(i.nome);
        QMenu *pai = i.pai ? submenus.value(QLatin1String(i.pai)) : nullptr;
        if (!i.titulo) {
            // A row without a title is a separator and needs a parent menu.
            pai->addSeparator()->setObjectName(nome);
            continue;
        }
        const QString titulo = QString::fromUtf8(i.titulo);
        // A row becomes a submenu when any row of the table names it as parent; otherwise it is a
        // plain action.
        const bool temItens = std::any_of(itens.begin(), itens.end(),
                                          [&](const ItemMenu &j) { return j.pai && nome == QLatin1String(j.pai); });
        QAction *a = nullptr;
        if (temItens) {
            QMenu *m = pai ? pai->addMenu(titulo) : ui->MainMenu1->addMenu(titulo);
            m->setObjectName(nome);
            submenus.insert(nome, m);
            a = m->menuAction();
        } else {
            // A row without an action is shown but does nothing when chosen.
            a = pai ? pai->addAction(titulo) : ui->MainMenu1->addAction(titulo);
            if (i.acao)
                connect(a, &QAction::triggered, this, i.acao);
        }
        // The item's action gets the row's name, which is what acao() and AplicaPermissoes search
        // for.
        a->setObjectName(nome);
    }
}

QAction *TfmMain::acao(const QString &nome) const
{
    // This is a linear search over all child actions and returns the first with that name.
    for (QAction *a : findChildren<QAction *>())
        if (a->objectName() == nome)
            return a;
    return nullptr;
}

// QList::value gives nullptr outside 0–2, so such an index yields an empty string.
QString TfmMain::painel(int i) const { return m_paineis.value(i) ? m_paineis.value(i)->text() : QString(); }

// ------------------------------------------------------------------ life

void TfmMain::FormCreate()
{
    AplicaPermissoes();
    move(0, 0);
    // Panel 1 holds the operator's name; the timer writes only panels 0 and 2.
    m_paineis[1]->setText(dmDados->NomeOperador);
}

void TfmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The flag runs FormShow once, not on each later show.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TfmMain::FormShow()
{
    // DataAtual is filled before anything else, so other windows get a valid date from here on.
    // The entry record and its commit run as one unit.
    Timer1Timer();
    executaUnidade([] {
        dmDados->GravaAnormal(QStringLiteral("Entrada módulo administração "), dmDados->NomeOperador,
                              QStringLiteral("O"), QStringLiteral("005"));
        dmDados->Commit();
    });
    // The placement needs the frame geometry, which is only known once the window is shown.
    Posiciona();
}

void TfmMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    Posiciona();
}

void TfmMain::Posiciona()
{
    const QSize janela = frameGeometry().size();
    QLabel *logo = ui->Image2;
    // The logo sits 20 px from the frame's right edge and 100 px above its bottom. For example, a
    // 822×540 frame and a 100×80 logo place it at (702, 360).
    logo->move(janela.width() - logo->width() - 20, janela.height() - logo->height() - 100);
    // The buttons go 30 px below the logo's top, at x 96 and 8.
    ui->SpeedButton1->move(96, logo->y() + 30);
    ui->SpeedButton2->move(8, logo->y() + 30);
}

void TfmMain::Timer1Timer()
{
    DataAtual = Clock::get().now();
    AtualizaStatusData();
}

void TfmMain::AtualizaStatusData()
{
    m_paineis[0]->setText(NomeDiaSemana(DataAtual.date()));
    m_paineis[2]->setText(DiaDoMes(DataAtual.date()));
}

void TfmMain::AplicaPermissoes()
{
    const QSet<QString> sim = itensPermitidos();
    // Rights are computed once. Separators have no title and are skipped, and every titled row was
    // given an action by montaMenu.
    for (const ItemMenu &i : MenuPrincipal::itens())
        if (i.titulo)
            acao(QLatin1String(i.nome))->setEnabled(sim.contains(QLatin1String(i.nome)));
    // Each button opens what a menu path opens, so it follows that path's rights.
    ui->SpeedButton1->setEnabled(sim.contains(QStringLiteral("Gerenciais1")));
    ui->SpeedButton2->setEnabled(sim.contains(QStringLiteral("Lanamentos1")));
}

// ------------------------------------------------------------------ buttons and items

QSet<QString> TfmMain::itensPermitidos() const
{
    const Operator &operador = dmDados->operador;
    // MenuPrincipal::habilitados decides the items, asking the operator for each right through
    // this predicate.
    return MenuPrincipal::habilitados(MenuPrincipal::itens(),
                                      [&operador](const QString &direito) { return operador.granted(direito); });
}

void TfmMain::SpeedButton1Click()
{
    // The monitor shows the management figures: it asks for that path's right
    // however it is reached.
    if (!itensPermitidos().contains(QStringLiteral("Gerenciais1")))
        return;
    // The right is tested again on each click, whatever the button's enabled state.
    executaUnidade([this] {
        TfmMonitorFinanceiro fmMonitorFinanceiro(dmDados->ConexaoBD(), this);
        fmMonitorFinanceiro.exec();
    });
}

// Triggering the menu item runs the handler connected to it in montaMenu.
void TfmMain::SpeedButton2Click()
{
    // The same handler as the expenses item.
    acao(QStringLiteral("Lanamentos1"))->trigger();
}

void TfmMain::Hspedes1Click()
{
    executaUnidade([this] {
        TfmHospedes fmHospedes(this);
        fmHospedes.exec();
    });
}

void TfmMain::Feriados2Click()
{
    executaUnidade([this] {
        const QSqlDatabase db = dmDados->ConexaoBD();
        // The report's header data come from the same connection the report reads.
        TfmRelFeriadoQ::executa(db, Reports::HeaderData::fromDatabase(db), this);
    });
}

void TfmMain::ComunicaocomRTR1Click()
{
    // These windows run without executaUnidade.
    TfmRTR fmRTR(this);
    fmRTR.exec();
}

void TfmMain::Configuraesgerais1Click()
{
    Tfmconfig fmconfig(*dmDados->ArquivoIni, this);
    fmconfig.exec();
}

void TfmMain::Parmetros1Click()
{
    // The window reads its table's columns as it binds its edits.
    executaUnidade([this] {
        TfmParametros fmParametros(this);
        fmParametros.exec();
    });
}

// The program "operacao" is started from PastaProgramas.
void TfmMain::Operao1Click()
{
    // As the original, a missing front desk is not reported.
    Paths::startProgram(PastaProgramas, QStringLiteral("operacao"));
}

void TfmMain::Sobre1Click()
{
    TfmSobre fmSobre(this);
    fmSobre.exec();
}

void TfmMain::Sair1Click()
{
    // Nothing stops or closes unless the operator confirms.
    if (!Dialogs::yesNo(QStringLiteral("Deseja sair do sistema?")))
        return;
    // The timer is stopped before the data module shuts down, so no tick runs during the close.
    Timer1->stop();
    // The data module commits what is pending and disconnects; the program ends
    // with its last window.
    dmDados->DataModuleDestroy();
    close();
}

} // namespace administracao
