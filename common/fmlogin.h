#pragma once
#include "login.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfmLogin; }

// The password box of the start-up. It only collects the typed text; Login checks it.
class TfmLogin : public QDialog, public PasswordPrompt {
    Q_OBJECT
public:
    explicit TfmLogin(QWidget *parent = nullptr);
    ~TfmLogin() override;

    std::optional<QString> ask() override;
    void clear() override;

    std::unique_ptr<Ui::TfmLogin> ui;
};
