#include "fmmain.h"
#include "ui_fmmain.h"

#include "billmonitor.h"
#include "dbcredentials.h"
#include "dialogs.h"
#include "formats.h"
#include "inifile.h"
#include "paths.h"
#include "picture.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QtDebug>
#include <algorithm>

namespace conta {

namespace {

// Tahoma where it is installed; Liberation Sans is the closest in width here, so
// the texts keep to the boxes laid out for Tahoma.
QFont fonte(int pixels, bool negrito = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

void estilo(QWidget *w, const QColor &cor, int pixels, bool negrito = false)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::Text, cor);
    w->setPalette(p);
    w->setFont(fonte(pixels, negrito));
}

QString texto(const QDateTime &t) { return t.isValid() ? Formats::dataHora(t) : QString(); }
// The currency as the guest reads it: "R$ 1.234,50".
QString texto(const std::optional<Dinheiro> &d) { return d ? QStringLiteral("R$ ") + Formats::milhar(*d) : QString(); }
QString texto(const std::optional<int> &n) { return n ? QString::number(*n) : QString(); }

// `font` at `pixels`, or smaller until `text` fits `width`: a wide figure must
// neither be cut (the guest would read a wrong amount) nor spread over its label.
QFont cabe(QFont font, int pixels, const QString &text, int width)
{
    constexpr int menor = 8;
    font.setPixelSize(pixels);
    while (pixels > menor && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(--pixels);
    return font;
}

// A right-aligned figure in its own box, at the box's font size while it fits
// the box and the room that the caption before it leaves.
void valor(QLabel *l, const QString &text, const QLabel *rotulo = nullptr)
{
    int pixels = l->property("pixels").toInt();
    if (pixels == 0) {
        pixels = l->font().pixelSize();
        l->setProperty("pixels", pixels);
    }
    int inicio = l->x() + 2;
    if (rotulo)
        inicio = std::max(inicio, rotulo->x() + rotulo->fontMetrics().horizontalAdvance(rotulo->text()) + 4);
    l->setFont(cabe(l->font(), pixels, text, l->geometry().right() + 1 - inicio));
    l->setText(text);
}

QTableWidgetItem *celula(const QString &text, Qt::Alignment align)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A grid cell whose text keeps clear of the cell's margins.
QTableWidgetItem *celula(QTableWidget *grid, int column, const QString &text, Qt::Alignment align)
{
    QTableWidgetItem *item = celula(text, align);
    const QFont f = grid->font();
    const int margens = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    item->setFont(cabe(f, f.pixelSize(), text, grid->columnWidth(column) - margens));
    return item;
}

} // namespace

TfmMain::TfmMain(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfmMain>()), Timer1(new QTimer(this)), Timer2(new QTimer(this)), Timer3(new QTimer(this))
{
    ui->setupUi(this);
    // A caption bar without any border button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    aplicaEstilo();
    Timer1->setInterval(1000);
    Timer2->setInterval(400);
    Timer3->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TfmMain::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TfmMain::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TfmMain::Timer3Timer);
}

TfmMain::~TfmMain() = default;

void TfmMain::aplicaEstilo()
{
    QPalette preto = palette();
    preto.setColor(QPalette::Window, Qt::black);
    setPalette(preto);
    setAutoFillBackground(true);

    estilo(ui->Label12, Qt::white, 25);
    estilo(ui->dbnumero, QColor(0, 255, 0), 27);
    estilo(ui->dbdescricao, QColor(0, 255, 0), 27);
    // The group captions stay small; the texts inside are large.
    estilo(ui->GroupBox1, Qt::yellow, 13);
    for (QLabel *l : ui->GroupBox1->findChildren<QLabel *>())
        l->setFont(fonte(21));
    estilo(ui->Label7, Qt::white, 29, true);
    estilo(ui->dbtotal_conta, Qt::white, 29, true);
    estilo(ui->GroupBox2, Qt::cyan, 13);
    estilo(ui->lbempresa, QColor(192, 192, 192), 21);

    QTableWidget *grid = ui->DBGrid1;
    QPalette g = QGuiApplication::palette();
    g.setColor(QPalette::Base, Qt::white);
    g.setColor(QPalette::Text, Qt::black);
    g.setColor(QPalette::WindowText, Qt::black);
    g.setColor(QPalette::ButtonText, Qt::black);
    // White also around the titles, the row indicators and the rows: the table
    // sits on its white panel, not on the window's black.
    g.setColor(QPalette::Window, Qt::white);
    grid->setPalette(g);
    grid->setFont(fonte(13));
    QFont titulo(QStringLiteral("Arial"));
    titulo.setPixelSize(13);
    titulo.setBold(true);
    grid->horizontalHeader()->setFont(titulo);
    grid->setColumnWidth(0, 50);
    grid->setColumnWidth(1, 280);
    grid->setColumnWidth(2, 80);
    // The row indicator column.
    grid->verticalHeader()->setFixedWidth(11);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(18);
    // The form's place for the grid starts on the group's caption line, which this
    // style draws lower: the grid keeps inside the frame, down to the same bottom.
    ui->GroupBox2->ensurePolished();
    const QRect quadro = ui->GroupBox2->contentsRect();
    QRect lugar = grid->geometry();
    lugar.setTop(std::max(lugar.top(), quadro.top()));
    grid->setGeometry(lugar.intersected(quadro));
}

bool TfmMain::FormCreate()
{
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    move(tela.topLeft());
    setFixedSize(tela.size());
    ui->Panel1->move(width() / 2 - 400, height() / 2 - 300);

    IniFile ini(Paths::stationFolder() + QStringLiteral("/SISTEMA.INI"));
    QString erro;
    try {
        m_monitor = std::make_unique<BillMonitor>(ContaSettings::read(ini));
        m_monitor->start();
    } catch (const CredentialsError &e) {
        erro = e.text();
    } catch (const DbError &e) {
        erro = e.text();
    }
    if (!erro.isNull()) {
        Dialogs::error(QStringLiteral("Erro ao conectar ao servidor\n") + erro);
        return false;
    }
    mostra();
    Timer2->start();
    Timer3->start();
    Timer1->start();
    setWindowTitle(QStringLiteral(" VORMALEK REVIRUVI DEZODOVADIRA") + QString(69, ' ') + QStringLiteral(MOTEL_CONTA_SITE));
    ui->lbempresa->setText(m_monitor->companyName());
    return true;
}

void TfmMain::Timer1Timer()
{
    Timer1->stop();
    try {
        if (m_monitor && m_monitor->tick())
            mostra();
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("conta: atualização falhou: %1").arg(QString::fromLocal8Bit(e.what()));
    }
    Timer1->start();
}

void TfmMain::Timer2Timer() { ui->Label12->setVisible(ui->Label12->isHidden()); }

void TfmMain::Timer3Timer()
{
    if (m_monitor)
        m_monitor->heartbeat();
}

// Puts the monitor's state on screen.
void TfmMain::mostra()
{
    const BillMonitor &m = *m_monitor;
    ui->Notebook1->setCurrentIndex(int(m.page()));
    ui->Label12->setText(m.message());

    const ContaExibida &b = m.bill();
    ui->dbnumero->setText(b.numero);
    ui->dbdescricao->setText(b.descricao);
    ui->dbdatahora_e->setText(texto(b.datahoraE));
    ui->dbdatahora_s->setText(texto(b.datahoraS));
    valor(ui->dbqtd_horas, texto(b.qtdHoras));
    valor(ui->dbv_hospedagem, texto(b.vHospedagem), ui->Label3);
    valor(ui->dbv_desconto, texto(b.vDesconto), ui->Label4);
    valor(ui->dbsubtotal, texto(b.subtotal), ui->Label5);
    valor(ui->dbv_consumo, texto(b.vConsumo), ui->Label6);
    valor(ui->dbtotal_conta, texto(b.totalConta), ui->Label7);

    QTableWidget *grid = ui->DBGrid1;
    const QList<BillLine> &linhas = m.lines();
    grid->setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r) {
        grid->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
        grid->setItem(r, 0, celula(texto(linhas[r].quantidade), Qt::AlignHCenter));
        grid->setItem(r, 1, celula(linhas[r].descricao, Qt::AlignLeft));
        grid->setItem(r, 2, celula(grid, 2, texto(linhas[r].valor), Qt::AlignHCenter));
    }

    CarregaFotoExibe(m.waitingPhoto());
    CarregaFotoAgradece(m.thanksPhoto());
    if (mostrado)
        mostrado();
}

void TfmMain::CarregaFotoExibe(const PhotoSlot &slot) { carregaFoto(ui->Image1, slot, m_fotoExibe); }
void TfmMain::CarregaFotoAgradece(const PhotoSlot &slot) { carregaFoto(ui->Image2, slot, m_fotoAgradece); }

// Loads the page's picture when the monitor moved it on; a missing or unreadable
// file leaves the page black.
void TfmMain::carregaFoto(QLabel *image, const PhotoSlot &slot, int &shown)
{
    if (slot.serial == shown)
        return;
    shown = slot.serial;
    QImage img;
    if (!slot.file.isEmpty()) {
        QString why;
        img = loadPicture(slot.file, &why);
        if (img.isNull() && !m_avisadas.contains(slot.file)) {
            m_avisadas.insert(slot.file);
            qWarning().noquote() << QStringLiteral("conta: imagem não exibida: %1 (%2)").arg(slot.file, why);
        }
    }
    if (img.isNull()) {
        image->clear();
        image->hide();
    } else {
        image->setPixmap(QPixmap::fromImage(img));
        image->show();
    }
    image->update();
}

} // namespace conta
