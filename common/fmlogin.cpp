/*
 * Builds the modal password box, centred on the primary screen, whose ask() returns the typed text
 * or nothing and whose clear() empties the field.
 */
#include "fmlogin.h"
#include "ui_fmlogin.h"

#include <QGuiApplication>
#include <QScreen>

TfmLogin::TfmLogin(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmLogin>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui->edit1->setMaxLength(Login::maxLength);
    // Centred on the screen, not on a parent.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfmLogin::~TfmLogin() = default;

std::optional<QString> TfmLogin::ask()
{
    ui->edit1->setFocus();
    // Closing or rejecting gives nullopt, which a caller can tell apart from an accepted empty
    // text.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return ui->edit1->text();
}

void TfmLogin::clear() { ui->edit1->clear(); }
