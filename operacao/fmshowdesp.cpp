/*
 * Builds the wake-up alarm dialog, a fixed-size frameless box centred on the primary screen. Both
 * timers start in the constructor: Timer1 flashes the panel every 300 ms, and Timer2 replays the
 * configured wave file every 6 s while AlarmeAtivo is set. Either button stops the flashing and
 * closes the dialog, with Accepted or with ChamarDepois.
 */
#include "fmshowdesp.h"
#include "ui_fmshowdesp.h"

#include "paths.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace operacao {

TfmShowDesp::TfmShowDesp(const QString &arquivoSom, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmShowDesp>()), Timer1(new QTimer(this)), Timer2(new QTimer(this)),
      m_arquivo(arquivoSom)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(424, 246);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // The colour the panel returns to between red ticks, read from its Button role.
    m_cor = ui->Panel1->palette().color(QPalette::Button);
    Timer1->setInterval(300);
    Timer2->setInterval(6000);
    connect(Timer1, &QTimer::timeout, this, &TfmShowDesp::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TfmShowDesp::Timer2Timer);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfmShowDesp::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfmShowDesp::BitBtn2Click);
    Timer1->start();
    Timer2->start();
}

TfmShowDesp::~TfmShowDesp() = default;

void TfmShowDesp::Timer1Timer()
{
    // The first tick paints the panel's own colour, the next red, and so on.
    m_vermelho = !m_vermelho;
    QPalette p = ui->Panel1->palette();
    p.setColor(QPalette::Window, m_vermelho ? QColor(Qt::red) : m_cor);
    ui->Panel1->setPalette(p);
}

QString TfmShowDesp::arquivoSom() const
{
    const QString caminho = Paths::fromWindows(m_arquivo);
    // The path from the settings is mapped to this station. An empty setting, or a path that is
    // not an existing regular file, gives an empty string, and that keeps Timer2Timer silent.
    return !m_arquivo.isEmpty() && QFileInfo(caminho).isFile() ? caminho : QString();
}

void TfmShowDesp::Timer2Timer()
{
    if (!AlarmeAtivo)
        return;
    const QString arquivo = arquivoSom();
    if (arquivo.isEmpty())
        return;
    // No sound device or a file that cannot be played leaves the alarm silent:
    // the effect reports it in its status, never in a box.
    if (!m_som)
        m_som = new QSoundEffect(this);
    const QUrl url = QUrl::fromLocalFile(arquivo);
    if (m_som->source() != url)
        m_som->setSource(url);
    // Stopping first makes each 6 s tick start the sound from its beginning, even while it is
    // still playing.
    m_som->stop();
    m_som->play();
}

void TfmShowDesp::BitBtn1Click()
{
    Timer1->stop();
    done(Accepted);
}

void TfmShowDesp::BitBtn2Click()
{
    Timer1->stop();
    done(ChamarDepois);
}

} // namespace operacao
