#pragma once
#include "confmail.h"

#include <QDialog>
#include <memory>

namespace administracao {

namespace Ui { class TfConfigEmail; }

// "Configuração de envio de email (exportação)": the settings row of the
// report e-mail. The stored password is never shown: an empty "Senha" keeps it.
class TfConfigEmail : public QDialog {
    Q_OBJECT
public:
    explicit TfConfigEmail(QWidget *parent = nullptr);
    ~TfConfigEmail() override;

    std::unique_ptr<Ui::TfConfigEmail> ui;

public slots:
    void FormCreate();
    void ActConfirmaExecute();
    void ActSairExecute();
    // Cancel: the controls show the stored values again.
    void Button1Click();
    // Save: writes the row and commits.
    void Button2Click();

private:
    void mostra();
    ConfMail m_conf;
};

} // namespace administracao
