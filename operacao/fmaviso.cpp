#include "fmaviso.h"
#include "ui_fmaviso.h"

#include <QGuiApplication>
#include <QScreen>

namespace operacao {

Tfmaviso::Tfmaviso(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Tfmaviso>())
{
    ui->setupUi(this);
    setFixedSize(565, 386);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    connect(ui->OK, &QPushButton::clicked, this, &Tfmaviso::OKClick);
}

Tfmaviso::~Tfmaviso() = default;

void Tfmaviso::OKClick() { accept(); }

} // namespace operacao
