#include "fmmain.h"
#include "ui_fmmain.h"

#include "clock.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "doorboard.h"
#include "leituraportas.h"
#include "estadia.h"
#include "fmadvert.h"
#include "locaisacesso.h"
#include "fmsobre.h"
#include "gridview.h"
#include "formats.h"
#include "paths.h"
#include "portas.h"
#include "diapreco.h"
#include "rastro.h"
#include "rotinas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace operacao {

namespace {

// The bill keeps the prompt it is built with; this one asks the boxes in place at
// each question, so boxes put in place after the window was built still answer.
class CaixasEmUso : public OperatorPrompt {
public:
    int show(const Message &m) override { return Dialogs::get().show(m); }
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &value, bool password,
                                 int maxLength) override
    {
        return Dialogs::get().input(caption, prompt, value, password, maxLength);
    }
};

// A door picture of the icon list: open doors in green, the others in red.
QIcon desenhaPorta(bool aberta)
{
    QPixmap p(37, 41);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(120, 80, 40));
    g.drawRect(6, 2, 25, 37); // frame
    if (aberta) {
        g.setBrush(QColor(0, 160, 0));
        const QPoint folha[] = {{6, 2}, {17, 6}, {17, 37}, {6, 39}};
        g.drawPolygon(folha, 4);
    } else {
        g.setBrush(QColor(200, 0, 0));
        g.drawRect(8, 4, 21, 33);
        g.setBrush(Qt::yellow);
        g.drawEllipse(QPoint(25, 21), 2, 2);
    }
    return QIcon(p);
}

void pintaTexto(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::Text, cor);
    w->setPalette(p);
}

} // namespace

TfmMain::TfmMain(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::TfmMain>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(784, 543 + ui->MainMenu1->sizeHint().height());
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    PastaProgramas = QCoreApplication::applicationDirPath();
    ImageList1 = {desenhaPorta(true), desenhaPorta(false)};

    m_ini = dmDados->ArquivoIni.get();
    m_config = std::make_unique<StationSettings>(*m_ini);
    m_board = std::make_unique<QuadroQuartos>(dmDados->ConexaoBD());
    static CaixasEmUso caixas;
    m_conta = std::make_unique<Conta>(dmDados->ConexaoBD(), *m_config, caixas);
    m_board->setImagens(ImageList1);
    qyCaixa.setConnection(dmDados->ConexaoBD());
    qyCaixa.setSql(QStringLiteral("select idcaixa, datahora, descricao, observacao, %1, %2, %3, login from caixa "
                                  "order by idcaixa")
                       .arg(Db::dinheiro("entrada"), Db::dinheiro("saida"), Db::dinheiro("saldo")));
    qyCaixa.setKeyField(QStringLiteral("idcaixa"));
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    qyCaixa.setColumns({{"Data/Hora", "datahora", {}, Qt::AlignLeft | Qt::AlignVCenter, false, 125}, {"Login", "login"}, {"Descrição", "descricao"},
                        {"Entrada", "entrada", "R$", direita}, {"Saída", "saida", "R$", direita},
                        {"Saldo", "saldo", "R$", direita, true}});
    qyCaixa.cellColor = [](const QSqlRecord &r, const GridQuery::Column &c) {
        return DBGrid6DrawColumnCell(r.value("descricao").toString(), r.value("saldo").toDouble(), c.field);
    };

    tDataHora = criaTimer("tDataHora", 500, &TfmMain::tDataHoraTimer);
    Timer1 = criaTimer("Timer1", 6000, &TfmMain::Timer1Timer);
    Timer2 = criaTimer("Timer2", 10000, &TfmMain::Timer2Timer);
    Timer3 = criaTimer("Timer3", 500, &TfmMain::Timer3Timer);
    Timer4 = criaTimer("Timer4", 2000, &TfmMain::Timer4Timer);
    Timer6 = criaTimer("Timer6", 5000, &TfmMain::Timer6Timer);
    TmFaxina = criaTimer("TmFaxina", 3000, &TfmMain::TmFaxinaTimer);
    tmencerraconta = criaTimer("tmencerraconta", 50000, &TfmMain::tmencerracontaTimer);
    tmAPAGAR = criaTimer("tmAPAGAR", 300, &TfmMain::tmAPAGARTimer);

    criaMenus();
    ligaControles();
    ligaConta();
    ligaTransfere();
    ligaExterno();
    connect(dmDados, &TdmDados::servidorMudou, this, [this](bool presente) {
        ui->lbServidor->setVisible(!presente);
        m_recarregar = m_recarregar || presente;
    });
    // Every key reaches the window before the focused control.
    qApp->installEventFilter(this);

    FormCreate();
}

TfmMain::~TfmMain()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QTimer *TfmMain::criaTimer(const char *nome, int intervalo, void (TfmMain::*slot)())
{
    auto *t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(nome));
    t->setInterval(intervalo);
    connect(t, &QTimer::timeout, this, [this, slot] {
        // The handler's unit runs as a tick: it shows no box while the tick is on the stack.
        m_tique = true;
        const auto fim = qScopeGuard([this] { m_tique = false; });
        (this->*slot)();
    });
    return t;
}

QList<QTimer *> TfmMain::timers() const
{
    return {tDataHora, Timer1, Timer2, Timer3, Timer4, Timer6, TmFaxina, tmencerraconta, tmAPAGAR};
}

void TfmMain::criaMenus()
{
    auto item = [this](QMenu *menu, QAction *&a, const char *nome, const QString &texto, bool ativo,
                       void (TfmMain::*slot)() = nullptr) {
        a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        a->setEnabled(ativo);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
    };
    pmDesperta = new QMenu(this);
    pmDesperta->setObjectName("pmDesperta");
    item(pmDesperta, Despertar1, "Despertar1", "Despertar 1", true, &TfmMain::Despertar1Click);
    item(pmDesperta, Despertador21, "Despertador21", "Despertar 2", true, &TfmMain::Despertador21Click);
    item(pmDesperta, Cancelar1, "Cancelar1", "Cancelar", true, &TfmMain::DBGrid3DblClick);
    item(pmDesperta, Limpezadoquarto1, "Limpezadoquarto1", "Limpeza do quarto", true, &TfmMain::Limpezadoquarto1Click);
    item(pmDesperta, Ticket2, "Ticket2", "Ticket", true, &TfmMain::Ticket2Click);
    item(pmDesperta, Observaodehospedagem1, "Observaodehospedagem1", "Observação de hospedagem", false);
    item(pmDesperta, Desassociarquarto1, "Desassociarquarto1", "Desassociar quarto", false);
    item(pmDesperta, Adiantamento1, "Adiantamento1", "Adiantamento", false);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    item(PopupMenu2, Despertar2, "Despertar2", "Despertar", false, &TfmMain::Despertar2Click);
    item(PopupMenu2, Transferir1, "Transferir1", "Transferir", false, &TfmMain::DBGrid1DblClick);
    PopupMenu2->setDefaultAction(Transferir1);
    item(PopupMenu2, Ticket1, "Ticket1", "Ticket", true, &TfmMain::Ticket1Click);
    item(PopupMenu2, Faxina1, "Faxina1", "Iniciar faxina", false, &TfmMain::Faxina1Click);
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TfmMain::PopupMenu2Popup);

    // A menu's items act on the room it was opened on, whatever a refresh did to the
    // list's current row while it was open. The chosen item runs right after the
    // menu hides, before the queued reset.
    auto escolhe = [this](QMenu *menu, GridQuery *lista) {
        connect(menu, &QMenu::aboutToShow, this, [this, lista] { m_escolhaMenu = escolha(*lista); });
        connect(menu, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, [this] { m_escolhaMenu.reset(); }); });
    };
    escolhe(pmDesperta, &m_board->qyOcupados);
    escolhe(PopupMenu2, &m_board->qyDesocupados);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    item(PopupMenu1, Cancelar2, "Cancelar2", "Cancelar", true, &TfmMain::DBGrid5DblClick);
    PopupMenu1->setDefaultAction(Cancelar2);
    item(PopupMenu1, TransferirparaoutraUHJ1, "TransferirparaoutraUHJ1", "Transferir para outra UH", true,
         &TfmMain::TransferirparaoutraUHJ1Click);

    auto popup = [this](QWidget *grid, QMenu *menu) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, menu](const QPoint &p) { menu->popup(grid->mapToGlobal(p)); });
    };
    popup(ui->DBGrid3, pmDesperta);
    popup(ui->dbgOcupados, pmDesperta);
    popup(ui->DBGrid1, PopupMenu2);
    popup(ui->DBGrid5, PopupMenu1);

    connect(ui->Operao1, &QAction::triggered, this, &TfmMain::Operao1Click);
    connect(ui->Sobre1, &QAction::triggered, this, &TfmMain::Sobre1Click);
    connect(ui->Sair1, &QAction::triggered, this, &TfmMain::Sair1Click);
}

void TfmMain::ligaControles()
{
    ligaCaixa();
    ligaLancamentos();
    ligaGrade(ui->DBGrid1, &m_board->qyDesocupados);
    ligaGrade(ui->DBGrid2, &m_board->qyPrecosDesocupados);
    ligaGrade(ui->DBGrid3, &m_board->qyOcupados);
    ligaGrade(ui->dbgOcupados, &m_board->qyOcupados);
    ui->DBGrid2->setColumnWidth(0, 40);
    ui->DBGrid3->setColumnHidden(1, true);
    ui->DBGrid3->setColumnHidden(3, true);
    // The occupied rooms at a glance: a long name takes two lines at most.
    linhasPorRegistro(ui->DBGrid3, 2);
    linhasPorRegistro(ui->dbgOcupados, 2);
    ligaGrade(ui->dbgArrumando, &m_board->qyArrumando);
    ligaGrade(ui->DBGrid4, &m_board->qyLocaisAcesso);
    ligaGrade(ui->DBGrid5, &m_board->qyConsumo);
    ligaGrade(ui->DBGrid6, &qyCaixa);
    ui->ListView1->setModel(&m_board->portas);
    ui->ListView1->setViewMode(QListView::IconMode);
    ui->ListView1->setIconSize(QSize(37, 41));
    ui->ListView1->setMovement(QListView::Static);
    ui->ListView1->setResizeMode(QListView::Adjust);
    ui->ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    pintaTexto(ui->GroupBox1, Qt::darkGreen);
    pintaTexto(ui->GroupBox2, Qt::red);
    pintaTexto(ui->GroupBox3, QColor(128, 0, 0));

    // The occupied room's consumption grid columns; the consumption handlers own the rest.
    m_board->qyConsumo.setColumns({{"Descrição", "descricao"}, {"Qtd", "quantidade", {}, Qt::AlignRight | Qt::AlignVCenter},
                                   {"Valor", "valor", "0.00", Qt::AlignRight | Qt::AlignVCenter}});

    connect(&m_board->qyDesocupados, &GridQuery::currentChanged, this, [this] {
        ui->DBMemo1->setPlainText(m_board->qyDesocupados.value("acessorios").toString());
    });
    connect(&m_board->qyOcupados, &GridQuery::currentChanged, this, &TfmMain::dsqyOcupadosDataChange);
    connect(ui->TabbedNotebook1, &QTabWidget::currentChanged, this, &TfmMain::TabbedNotebook1Change);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmMain::Button1Click);
    connect(ui->BitBtn8, &QPushButton::clicked, this, &TfmMain::Despertar1Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TfmMain::BitBtn3Click);
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this, &TfmMain::DBGrid1DblClick);
    connect(ui->DBGrid3, &QAbstractItemView::doubleClicked, this, &TfmMain::DBGrid3DblClick);
    connect(ui->dbgArrumando, &QAbstractItemView::doubleClicked, this, &TfmMain::dbgArrumandoDblClick);
    connect(ui->DBGrid5, &QAbstractItemView::doubleClicked, this, &TfmMain::DBGrid5DblClick);
    connect(ui->Button2, &QPushButton::clicked, this, &TfmMain::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TfmMain::Button3Click);
    connect(ui->edQtd, &QLineEdit::returnPressed, this, &TfmMain::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TfmMain::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TfmMain::Button5Click);
    connect(ui->Edit3, &QLineEdit::returnPressed, this, &TfmMain::Button5Click);
}

bool TfmMain::guarda(bool &emCurso, const std::function<void()> &f)
{
    // Taken by the first unit of a tick, so a window its work opens runs as the operator's.
    const bool tique = std::exchange(m_tique, false);
    if (emCurso || m_fechado)
        return false;
    emCurso = true;
    const auto larga = [&emCurso] { emCurso = false; };
    QList<QTimer *> ativos;
    for (QTimer *t : timers())
        if (t->isActive())
            ativos << t;
    const auto unidade = [&] {
        // A failed unit leaves the timers it stopped running again before its box.
        auto reinicia = qScopeGuard([&] {
            if (!m_fechado)
                for (QTimer *t : std::as_const(ativos))
                    if (!t->isActive())
                        t->start();
        });
        if (std::exchange(m_recarregar, false))
            recarregaListas();
        f();
        reinicia.dismiss();
    };
    // A tick's flag stays taken while its box waits, so its next ticks skip instead of
    // stacking boxes; the timer itself goes on.
    if (tique)
        return executaTique(this, unidade, larga);
    const auto fim = qScopeGuard(larga);
    return executaUnidade(unidade, {}, larga);
}

void TfmMain::recarregaListas()
{
    // A list whose reopen failed while the server was away stands empty.
    m_board->AtualizaListas();
    m_board->qyPrecosDesocupados.refresh();
    m_board->qyLocaisAcesso.refresh();
    qyCaixa.refresh();
}

// ------------------------------------------------------------------ life

void TfmMain::FormCreate()
{
    guarda(m_emCriacao, [this] {
        GravaRastro("1");
        m_conta->UltimoHospedeVip = 0;
        m_conta->CortesiaPontos = false;
        mostraOperador();

        tempoencerra = Db::scalar(dmDados->ConexaoBD(), QStringLiteral("select tempoencerra from parametr"));

        m_board->setOrdemNumero(m_config->ordem() == 1);

        if (!m_config->obsHosp()) {
            ui->dbgOcupados->resize(ui->dbgOcupados->width(), 167);
            ui->button6->hide();
            ui->Label19->hide();
            ui->ComboBox1->hide();
        }

        ContadorTimer2 = 0;
        ui->TabbedNotebook1->setCurrentIndex(0);
        GravaRastro("2");
        GravaRastro("3");

        ArquivoDespertador = m_config->DESPERTA;
        DespertadorAtivo = m_config->DESP;
        ui->BitBtn8->setEnabled(DespertadorAtivo);
        Despertar2->setEnabled(DespertadorAtivo);

        GravaRastro("4");
        m_board->qyOcupados.open();
        GravaRastro("5");
        m_board->qyDesocupados.open();
        GravaRastro("6");
        m_board->qyArrumando.open();
        GravaRastro("7");
        m_board->qyConsumo.open();
        GravaRastro("8");
        m_board->MontaListaPortas();
        GravaRastro("9");

        if (m_config->COMUNICAPORTA && m_config->USARCONTROLEDEPORTAS && !m_config->modulomesa) {
            GravaRastro("10");
            ui->Label37->setText(QStringLiteral("Iniciando comunicação..."));
            Doors::board().Prepara(1, 1, 48);
            ui->Label37->setText(QStringLiteral("Comunicação iniciada"));
        }
    });
    for (QTimer *t : timers())
        t->start();
}

void TfmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TfmMain::FormShow()
{
    guarda(m_emExibicao, [this] {
        GravaRastro("11");
        CalculaDiaPreco();
        dmDados->GravaAnormal(QStringLiteral("Entrada no módulo Operação"), dmDados->NomeOperador,
                              QStringLiteral("O"), QStringLiteral("001"));
        dmDados->Commit();
        m_config->gravaInicio(Clock::get().now());
        QApplication::restoreOverrideCursor();
    });
    GravaRastro("12");
    Timer1Timer();
    GravaRastro("13");
    Timer1->start();
    Timer2Timer();
    GravaRastro("14");
    Timer2->start();
    guarda(m_emExibicao, [this] {
        MostraDataTela();
        tDataHora->start();
        ui->lbRelogio->setText(Formats::formataData(QStringLiteral("hh:nn"), dmDados->DataHoraAtual));
        if (m_config->leVIP()) {
            GravaRastro("15");
            CarregaDigitais();
            GravaRastro("16");
        }
        m_board->qyOcupados.tag = 0;
        GravaRastro("17");
        m_board->qyPrecosDesocupados.refresh();
    });
}

void TfmMain::closeEvent(QCloseEvent *e)
{
    QApplication::restoreOverrideCursor();
    FechaTudo();
    e->accept();
}

void TfmMain::FechaTudo()
{
    if (m_fechado)
        return;
    for (GridQuery *q : m_board->findChildren<GridQuery *>())
        q->close();
    qyCaixa.close();
    for (QTimer *t : findChildren<QTimer *>())
        t->stop();
    m_fechado = true;
    // An orderly end keeps what was written: the data module commits, then disconnects.
    if (dmDados)
        dmDados->DataModuleDestroy();
}

void TfmMain::Sair1Click()
{
    FechaTudo();
    QCoreApplication::exit(0);
}

void TfmMain::Operao1Click()
{
    // The owner's program sits beside this one; a missing or refused start says so.
    if (!Paths::startProgram(PastaProgramas, QStringLiteral("administracao")))
        Dialogs::plain(QStringLiteral("Módulo não disponível!"));
}

void TfmMain::Sobre1Click()
{
    TfmSobre fmSobre(this);
    fmSobre.exec();
}

// ------------------------------------------------------------------ clock

void TfmMain::CalculaDiaPreco()
{
    if (!dmDados->DataHoraAtual.isValid())
        dmDados->DataHoraAtual = Clock::get().now();
    tDataHora->setInterval(10000);
    const QDateTime agora = dmDados->DataHoraAtual;
    ui->lbRelogio->setText(Formats::formataData(QStringLiteral("hh:nn"), agora));
    const QString codigo =
        m_calendario.code(dmDados->ConexaoBD(), agora, dmDados->HoraEncerramentoDia, m_board->marcaFeriados());
    GridQuery &precos = m_board->qyPrecosDesocupados;
    if (codigo != precos.param(QStringLiteral("pards")).toString()) {
        precos.close();
        precos.setParam(QStringLiteral("pards"), codigo);
        precos.open();
        QApplication::restoreOverrideCursor();
    }
    if (ui->lbRelogio->text() == QLatin1String("00:00"))
        MostraDataTela();
}

void TfmMain::tDataHoraTimer()
{
    guarda(m_emDataHora, [this] {
        GravaRastro("tdatahora inicio.....");
        CalculaDiaPreco();
        GravaRastro("tdatahora fim.....");
    });
}

void TfmMain::MostraDataTela()
{
    const QDateTime t = agora();
    ui->lbRelogio->setText(Formats::formataData(QStringLiteral("hh:nn"), t));
    ui->lbSemana->setText(NomeDiaSemana(t.date()));
    ui->lbMes->setText(DiaDoMes(t.date()));
    try {
        const DiaPreco::Feriados f = m_calendario.feriados(dmDados->ConexaoBD(), t.date(), m_board->marcaFeriados());
        const QColor cor = f.feriado ? Qt::red : f.vespera ? Qt::green : Qt::blue;
        for (QLabel *l : {ui->lbSemana, ui->lbMes})
            l->setStyleSheet(QStringLiteral("color: %1;").arg(cor.name()));
    } catch (const DbError &) {
        // The labels keep their colour.
    }
}

// ------------------------------------------------------------------ timers

void TfmMain::Timer1Timer()
{
    guarda(m_emTimer1, [this] {
        GravaRastro("timer1 inicio.....");
        // Every tick that ends, early or not, says so in the trace.
        struct Fim {
            ~Fim() { GravaRastro("timer1 fim....."); }
        } fim;
        const QString tempo = m_config->tempoDespertador();
        dmDados->DataHoraAtual = Clock::get().now();
        const QDateTime T = dmDados->DataHoraAtual;
        QString portas;
        if (m_config->USARCONTROLEDEPORTAS) {
            portas = LeStatusPortas();
            ui->Label36->clear();
            if (portas.size() < 24) {
                ui->Label4->setText(QStringLiteral("Retorno do quelbo menor que o esperado %1").arg(portas.size()));
                ui->Label36->setText(QStringLiteral("R: ") + portas);
                return;
            }
            ui->Label4->clear();
            if (m_config->GUARDARLOGP)
                GravaLogPortas(portas);
            if (!m_config->modulomesa && Estadia::posicao(portas, m_config->PORTAFECHADA) == QLatin1String("A")) {
                Timer1->stop();
                MostraAlarmePortas();
                return;
            }
        }
        if (m_config->COMUNICAPORTA && m_config->USARCONTROLEDEPORTAS) {
            LeituraPortas::Opcoes o;
            o.modulomesa = m_config->modulomesa;
            o.jogaArrumando = m_config->jogaArrumando();
            o.reciboHabilitado = ui->buImprec->isEnabled();
            o.tempo = tempo;
            o.tempoArrumacao = dmDados->TempoArrumacao;
            o.operador = dmDados->NomeOperador;
            const LeituraPortas::Resultado r = LeituraPortas(dmDados->ConexaoBD()).roda(portas, T, o);
            if (r.gravacoes > 0)
                dmDados->Commit();
            if (r.desocupados)
                AtualizaDesocupados();
            if (r.ocupados && !contaProntaParaFechar())
                AtualizaOcupados();
            if (r.arrumando)
                AtualizaArrumando();
            if (r.ocupados)
                ui->DBGrid3->viewport()->update();
        }
    });
}

void TfmMain::MostraAlarmePortas()
{
    const auto retoma = qScopeGuard([this] { Timer1->start(); });
    TfmAdvert fmadvert([this] { return LeStatusPortas(); }, m_config->PORTAFECHADA, this);
    JanelaDoOperador operador;
    fmadvert.exec();
}

bool TfmMain::contaProntaParaFechar() const
{
    return ui->TabbedNotebook1->currentWidget() == ui->TabSheet3 && ui->buSair->isEnabled();
}

void TfmMain::Timer3Timer()
{
    ui->Button1->setEnabled(true);
    Timer3->stop();
}

void TfmMain::Timer4Timer()
{
    guarda(m_emTimer4, [this] {
        GravaRastro("timer4 inicio.....");
        m_board->verificaMudancas(contaProntaParaFechar());
        GravaRastro("timer4 fim.....");
    });
}

void TfmMain::Timer6Timer()
{
    guarda(m_emTimer6, [this] {
        GravaRastro("timer6 inicio.....");
        if (LocaisAcesso(dmDados->ConexaoBD()).roda(LeStatusLocais(), agora()) > 0)
            dmDados->Commit();
        GravaRastro("timer6 fim.....");
    });
}

void TfmMain::TmFaxinaTimer()
{
    guarda(m_emFaxina, [this] {
        const QString tempo = m_config->tempoFaxina();
        const QDateTime relogio = Clock::get().now();
        // One look tells whether a list changed and whether a cleaning has become due.
        const QuadroQuartos::Faxinas faxinas = m_board->leFaxinas();
        bool encerrou = false;
        if (m_config->faxinaAutomatica() == QLatin1String("S")
            && Estadia::faxinaVencida(faxinas.inicioMaisAntigo, relogio, tempo)
            && Estadia(dmDados->ConexaoBD()).encerraFaxinas(relogio, tempo) > 0) {
            dmDados->Commit();
            encerrou = true;
        }
        m_board->mostraFaxinas(faxinas, encerrou);
    });
}

void TfmMain::tmAPAGARTimer()
{
    ui->Label39->setVisible(ui->Label39->isHidden());
    ui->Label39->setText(m_conta->CortesiaPontos ? QStringLiteral("CORTESIA") : QStringLiteral("NORMAL"));
}

// ------------------------------------------------------------------ keys

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (FormKeyDown(k->key(), k->modifiers()))
            return true;
    }
    if (eventoConta(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool TfmMain::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const auto mods = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_F9) {
        TrocaOperador();
        return true;
    }
    if (key == Qt::Key_F2 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        bool feito = false;
        guarda(m_emTecla, [&] {
            Db::exec(dmDados->ConexaoBD(), QStringLiteral("update aptos set usarporta = 0"));
            dmDados->Commit();
            feito = true;
        });
        if (feito)
            Dialogs::plain(QStringLiteral("Quartos bloqueados"));
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ board

QString TfmMain::LeStatusPortas() { return operacao::LeStatusPortas(*m_config, Dialogs::get()); }

void TfmMain::dsqyOcupadosDataChange()
{
    guarda(m_emLista, [this] {
        GridQuery &q = m_board->qyOcupados;
        verificaEstadiaDaConta();
        CarregaQuartosAssociar();
        ui->gbCortesia->setEnabled(false);
        ui->btCortesia->setEnabled(false);
        const bool semPontos = q.value(QStringLiteral("pontuacaoporvisita")).toInt() == 0;
        if (semPontos)
            m_conta->CortesiaPontos = false;
        if (!m_config->VIP() || q.tag == 1 || semPontos)
            return;
        const int idhospede = q.value(QStringLiteral("idhospede")).toInt();
        if (idhospede != m_conta->UltimoHospedeVip) {
            m_conta->CortesiaPontos = false;
            VerificaPontuacao();
        }
        if (idhospede > 0) {
            ui->gbCortesia->setEnabled(true);
            VerificaPontuacao();
        }
        m_conta->UltimoHospedeVip = idhospede;
    });
}

void TfmMain::TabbedNotebook1Change()
{
    guarda(m_emPagina, [this] {
        m_board->AtualizaListas();
        LimpaConta();
        CarregaQuartosAssociar();
        qyCaixa.refresh();
        ui->Button1->setEnabled(true);
    });
}

QVariant TfmMain::DBGrid6DrawColumnCell(const QString &descricao, double saldo, const QString &campo)
{
    if (campo == QLatin1String("saldo"))
        return QColor(saldo >= 0 ? Qt::blue : Qt::red);
    if (descricao.startsWith(QStringLiteral("Sangria:")) || campo == QLatin1String("saida"))
        return QColor(Qt::red);
    if (descricao.startsWith(QStringLiteral("Reforço:")) || campo == QLatin1String("entrada"))
        return QColor(Qt::blue);
    return QColor(Qt::black);
}

// ------------------------------------------------------------------ entry points

QDateTime TfmMain::agora() const
{
    return dmDados->DataHoraAtual.isValid() ? dmDados->DataHoraAtual : Clock::get().now();
}

void TfmMain::mostra(const Recusa &r)
{
    QApplication::restoreOverrideCursor();
    r.mostra(Dialogs::get());
}

TfmMain::Escolha TfmMain::escolha(GridQuery &lista)
{
    return {&lista,
            lista.value(QStringLiteral("codigo")).toInt(),
            lista.value(QStringLiteral("datahora_e")).toDateTime(),
            lista.value(QStringLiteral("datahora_s")).toDateTime(),
            lista.value(QStringLiteral("iniciofaxina")).toDateTime(),
            lista.choiceLost()};
}

TfmMain::Escolha TfmMain::escolhida(GridQuery &lista) const
{
    return m_escolhaMenu && m_escolhaMenu->lista == &lista ? *m_escolhaMenu : escolha(lista);
}

std::optional<Quarto> TfmMain::quartoSelecionado(GridQuery &lista)
{
    const Escolha e = escolhida(lista);
    if (e.codigo <= 0)
        return std::nullopt;
    auto q = Estadia(dmDados->ConexaoBD()).le(e.codigo);
    if (q && &lista == &qyOcupados()) {
        q->datahora_e = e.entrada;
    } else if (q && &lista == &qyArrumando()) {
        q->datahora_s = e.saida;
        q->iniciofaxina = e.inicioFaxina;
    }
    return q;
}

std::optional<Recusa> TfmMain::escolhaPerdida(GridQuery &lista)
{
    if (!escolhida(lista).perdida)
        return std::nullopt;
    if (&lista == &qyDesocupados())
        return Estadia::recusaNaoDesocupado();
    if (&lista == &qyArrumando())
        return Estadia::recusaNaoArrumando();
    return Estadia::recusaOutraHospedagem();
}

std::optional<Quarto> TfmMain::quartoEscolhido(GridQuery &lista)
{
    if (const auto r = escolhaPerdida(lista)) {
        mostra(*r);
        return std::nullopt;
    }
    return quartoSelecionado(lista);
}

QString TfmMain::portasDe(const Quarto &q) { return q.segueAPorta() ? LeStatusPortas() : QString(); }

void TfmMain::atualizaQuartos()
{
    AtualizaDesocupados();
    AtualizaOcupados();
    AtualizaArrumando();
}

void TfmMain::comandoNoOcupado(const Quarto &q, Verificacao verifica, const QString &pergunta,
                               const std::function<bool(const QDateTime &)> &passo)
{
    // A stay ended at another station, before the choice or while the question was open, is said.
    bool feito = q.situacao == QLatin1String("1");
    if (feito) {
        const QDateTime t = agora();
        if (const auto r = verifica(q, t, dmDados->TempoCancelamento, portasDe(q), m_config->modulomesa)) {
            mostra(*r);
            return;
        }
        if (!Dialogs::yesNo(pergunta)) {
            executaLeitura([this] { atualizaQuartos(); });
            return;
        }
        feito = passo(t);
        if (feito)
            dmDados->Commit();
        else
            Db::rollback(dmDados->ConexaoBD());
        QApplication::restoreOverrideCursor();
    }
    executaLeitura([this] { atualizaQuartos(); });
    if (!feito)
        mostra(Estadia::recusaOutraHospedagem());
}

void TfmMain::Button1Click()
{
    guarda(m_emComando, [this] {
        const QString tempo = m_config->tempoDespertador();
        if (!m_config->COMUNICAPORTA) {
            Dialogs::information(QStringLiteral("Este terminal não pode abrir contas"));
            return;
        }
        // A second click within half a second finds the button disabled.
        ui->Button1->setEnabled(false);
        Timer3->start();
        ui->BitBtn3->setFocus();
        const auto q = quartoEscolhido(qyDesocupados());
        if (!q)
            return;
        // Taken at another station since the list was read: said, and the lists show it.
        bool aberta = q->situacao == QLatin1String("0");
        if (aberta) {
            if (const auto r = Estadia::recusaEntrada(*q, portasDe(*q), m_config->modulomesa)) {
                mostra(*r);
                return;
            }
            aberta = Estadia(dmDados->ConexaoBD()).abre(*q, agora(), tempo, dmDados->NomeOperador);
            if (aberta)
                dmDados->Commit();
            else
                Db::rollback(dmDados->ConexaoBD());
        }
        executaLeitura([this] { atualizaQuartos(); });
        ui->DBGrid3->viewport()->update();
        QApplication::restoreOverrideCursor();
        if (!aberta)
            mostra(Estadia::recusaNaoDesocupado());
    });
}

void TfmMain::DBGrid3DblClick()
{
    guarda(m_emComando, [this] {
        if (!m_config->COMUNICAPORTA) {
            Dialogs::information(QStringLiteral("Este terminal não pode cancelar contas"));
            return;
        }
        const auto q = quartoSelecionado(qyOcupados());
        if (!q)
            return;
        comandoNoOcupado(*q, &Estadia::recusaCancelamento, QStringLiteral("Confirma o Cancelamento ?"),
                         [&](const QDateTime &t) { return Estadia(dmDados->ConexaoBD()).cancela(*q, t, dmDados->NomeOperador); });
    });
}

void TfmMain::dbgArrumandoDblClick()
{
    guarda(m_emComando, [this] {
        const auto q = quartoEscolhido(qyArrumando());
        if (!q)
            return;
        // Released, or in another cleaning, since the list was read: said, and the lists show it.
        const bool liberado =
            q->situacao == QLatin1String("2")
            && Estadia(dmDados->ConexaoBD()).liberaArrumacao(*q, agora(), dmDados->TempoArrumacao, dmDados->NomeOperador);
        if (liberado)
            dmDados->Commit();
        else
            Db::rollback(dmDados->ConexaoBD());
        executaLeitura([this] {
            AtualizaDesocupados();
            AtualizaArrumando();
        });
        QApplication::restoreOverrideCursor();
        if (!liberado)
            mostra(Estadia::recusaNaoArrumando());
    });
}

void TfmMain::Limpezadoquarto1Click()
{
    guarda(m_emComando, [this] {
        if (!m_config->COMUNICAPORTA) {
            Dialogs::information(QStringLiteral("Este terminal não pode selecionar quartos a limpar"));
            return;
        }
        const auto q = quartoSelecionado(qyOcupados());
        if (!q)
            return;
        if (q->permitelimpeza != 0) {
            Dialogs::information(QStringLiteral("Quarto não pode utilizar esta opção"));
            return;
        }
        if (ContaOcupados() == 0)
            return;
        comandoNoOcupado(*q, &Estadia::recusaLimpeza, QStringLiteral("Confirma a limpeza ?"),
                         [&](const QDateTime &) { return Estadia(dmDados->ConexaoBD()).liberaOcupado(*q, dmDados->NomeOperador); });
    });
}

void TfmMain::PopupMenu2Popup()
{
    const bool emFaxina = qyDesocupados().value(QStringLiteral("usarporta")).toInt() != 0;
    Faxina1->setText(emFaxina ? QStringLiteral("Faxina encerrada") : QStringLiteral("Iniciar faxina"));
}

void TfmMain::Faxina1Click()
{
    if (!dmDados->DireitoFaxina)
        return;
    guarda(m_emComando, [this] {
        // What the item said when the menu opened is what the operator chose.
        const bool emFaxina = Faxina1->text() == QLatin1String("Faxina encerrada");
        const auto q = quartoEscolhido(qyDesocupados());
        if (!q)
            return;
        Estadia estadia(dmDados->ConexaoBD());
        const QDateTime relogio = Clock::get().now();
        const bool feito = emFaxina ? estadia.encerraFaxina(*q, relogio, dmDados->NomeOperador)
                                    : estadia.iniciaFaxina(*q, relogio, dmDados->NomeOperador);
        // A cleaning already ended elsewhere leaves the room as asked; a room taken is said.
        const bool tomado = !feito && estadia.le(q->codigo).value_or(Quarto{}).situacao != QLatin1String("0");
        if (feito)
            dmDados->Commit();
        else
            Db::rollback(dmDados->ConexaoBD());
        executaLeitura([&] {
            AtualizaDesocupados();
            AtualizaArrumando();
        });
        if (tomado)
            mostra(Estadia::recusaNaoDesocupado());
    });
}

} // namespace operacao
