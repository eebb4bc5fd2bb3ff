/*
 * Builds the about box: a painted logo, the version line, centred text and two labels styled as
 * links that open the site and a support message through the desktop's handlers. Clicks on those
 * labels reach eventFilter, which dispatches them, while a KeyPreview hands keys to FormKeyDown.
 * The logo and both addresses are static, so other windows can use them without the dialog.
 */
#include "fmsobre.h"
#include "ui_fmsobre.h"

#include "dados.h"
#include "fmfolks.h"
#include "keypreview.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

// Only styles the label as a link, with an underlined font and blue text; the click itself comes
// through the dialog's event filter.
void link(QLabel *l, const QString &texto)
{
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(pal);
    l->setText(texto);
}

} // namespace

// Paints the logo on each call: a rounded rectangle of 210 x 58, one pixel inside a white 212 x 60
// pixmap, with a left-to-right blue gradient and the bold white word centred.
QPixmap TfmSobre::logo()
{
    QPixmap p(212, 60);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 212, 0);
    fundo.setColorAt(0, QColor(51, 94, 168));
    fundo.setColorAt(1, QColor(120, 160, 220));
    g.setBrush(fundo);
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(1, 1, 210, 58), 10, 10);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(30);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 212, 60), Qt::AlignCenter, QStringLiteral("MOTEL"));
    return p;
}

TfmSobre::TfmSobre(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmSobre>())
{
    ui->setupUi(this);
    setFixedSize(499, 294);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    ui->Image2->setPixmap(logo());
    QFont nome(QStringLiteral("Arial"));
    nome.setBold(true);
    nome.setPixelSize(15);
    ui->Label1->setFont(nome);
    QFont texto(QStringLiteral("Arial"));
    texto.setPixelSize(11);
    ui->Label7->setFont(texto);
    ui->Label7->setText(QStringLiteral("Versão ") + VersaoPrograma());

    ui->Memo4->setFont(texto);
    QTextCursor c(ui->Memo4->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(centro);

    link(ui->Label5, QStringLiteral(MOTEL_SITE));
    link(ui->Label6, QStringLiteral(MOTEL_SUPPORT_MAIL));
    // Labels have no clicked signal, so the dialog filters their events and turns a mouse release
    // into the click.
    ui->Label5->installEventFilter(this);
    ui->Label6->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmSobre::Button1Click);
    new KeyPreview(this, [this](QKeyEvent *k) { return FormKeyDown(k); });
    ui->Button1->setFocus();
}

TfmSobre::~TfmSobre() = default;

QUrl TfmSobre::enderecoSite() { return QUrl::fromUserInput(QStringLiteral(MOTEL_SITE)); }

QUrl TfmSobre::enderecoEmail()
{
    return QUrl(QStringLiteral("mailto:%1?subject=Dúvidas no motel").arg(QStringLiteral(MOTEL_SUPPORT_MAIL)));
}

void TfmSobre::Label5Click() { QDesktopServices::openUrl(enderecoSite()); }
void TfmSobre::Label6Click() { QDesktopServices::openUrl(enderecoEmail()); }
void TfmSobre::Button1Click() { accept(); }

bool TfmSobre::FormKeyDown(QKeyEvent *key)
{
    // The keypad flag is dropped so only Ctrl and Shift count; any other key or modifier set
    // returns false and leaves the event alone.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() != Qt::Key_F2 || mods != (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    AbreJogo(this);
    return true;
}

bool TfmSobre::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == ui->Label5) {
            Label5Click();
            // Returning true consumes the release once the link has been opened.
            return true;
        }
        if (o == ui->Label6) {
            Label6Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
