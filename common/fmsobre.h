#pragma once
#include <QDialog>
#include <QPixmap>
#include <QUrl>
#include <memory>

class QKeyEvent;
namespace Ui { class TfmSobre; }

// The about box of the two main programs: product, version, the support contacts
// and two links. Ctrl+Shift+F2, and nothing else, opens the maze game.
class TfmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TfmSobre(QWidget *parent = nullptr);
    ~TfmSobre() override;

    std::unique_ptr<Ui::TfmSobre> ui;

    // The product logo, 212 x 60; the owner's main window shows it too.
    static QPixmap logo();
    // The maker's web page and a new message to its support.
    static QUrl enderecoSite();
    static QUrl enderecoEmail();

public slots:
    void Label5Click();
    void Label6Click();
    void Button1Click();
    // True when the key was taken.
    bool FormKeyDown(QKeyEvent *key);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};
