#pragma once
#include <QDialog>
#include <memory>

namespace operacao {

namespace Ui {
class Tfmaviso;
}

// The closing reminder: a large red window naming the room whose bill waits.
class Tfmaviso : public QDialog {
    Q_OBJECT
public:
    explicit Tfmaviso(QWidget *parent = nullptr);
    ~Tfmaviso() override;

    std::unique_ptr<Ui::Tfmaviso> ui;

public slots:
    void OKClick();
};

} // namespace operacao
