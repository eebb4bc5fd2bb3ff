#pragma once
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QTimer;

namespace conta {

class BillMonitor;
struct PhotoSlot;
namespace Ui { class TfmMain; }

// The bill monitor's only window: a black screen with the centred 800 x 600 panel,
// the blinking message bar and the three pages (photos, bill, thanks).
class TfmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    // Start-up: settings, connection, tables, first page, timers. False when the
    // connection failed (the error box was shown and the program must end).
    bool FormCreate();

    BillMonitor *monitor() const { return m_monitor.get(); }
    // Runs each time the screen was brought up to date.
    std::function<void()> mostrado;

    std::unique_ptr<Ui::TfmMain> ui;
    QTimer *Timer1; // refresh tick
    QTimer *Timer2; // blink of the message bar
    QTimer *Timer3; // heartbeat

public slots:
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

private:
    void mostra();
    void carregaFoto(QLabel *image, const PhotoSlot &slot, int &shown);
    void CarregaFotoExibe(const PhotoSlot &slot);
    void CarregaFotoAgradece(const PhotoSlot &slot);
    void aplicaEstilo();

    std::unique_ptr<BillMonitor> m_monitor;
    int m_fotoExibe = 0;    // serial of the picture on each page
    int m_fotoAgradece = 0;
    QSet<QString> m_avisadas; // unreadable pictures already logged
};

} // namespace conta
