/*
 * Paints a panel as the title band through an event filter owned by the panel, and restyles the
 * optional title label. The filter returns false, so the panel's own painting still runs after the
 * band is drawn.
 */
#include "titleband.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {
const QColor bandColor(51, 94, 168);

class Painter : public QObject {
public:
    Painter(QWidget *panel, int strip) : QObject(panel), m_strip(strip) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            auto *w = static_cast<QWidget *>(o);
            QPainter p(w);
            p.fillRect(w->rect(), bandColor);
            // With the band's height of 41 and a strip of 4, the strip covers rows 37 to 40 across
            // the full width.
            const QRect strip(0, w->height() - m_strip, w->width(), m_strip);
            QLinearGradient g(strip.topLeft(), strip.topRight());
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, bandColor);
            p.fillRect(strip, g);
            return false;
        }
        return false;
    }

private:
    int m_strip;
};
} // namespace

namespace TitleBand {
void apply(QWidget *panel, QLabel *title, int stripHeight)
{
    // The painter is parented to the panel, so it is deleted together with it.
    panel->installEventFilter(new Painter(panel, stripHeight));
    // Clearing this keeps a style sheet from drawing its background over the band.
    panel->setAttribute(Qt::WA_StyledBackground, false);
    if (title) {
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        f.setPixelSize(19);
        title->setFont(f);
        QPalette pal = title->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        title->setPalette(pal);
        title->move(8, 8);
    }
}
} // namespace TitleBand
