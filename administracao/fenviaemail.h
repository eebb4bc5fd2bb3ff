#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

class ReportPreview;

namespace administracao {

namespace Ui { class TfEnviaEmail; }

// "Enviar email": recipients, subject and text of a message with the files of
// ListaAnexos attached, sent through the server of confmail.
class TfEnviaEmail : public QDialog {
    Q_OBJECT
public:
    explicit TfEnviaEmail(QWidget *parent = nullptr);
    ~TfEnviaEmail() override;

    std::unique_ptr<Ui::TfEnviaEmail> ui;
    QStringList ListaAnexos;

    // The preview's "Enviar email": the report as "relatorio.pdf" in a private
    // temporary folder, removed when the window closes, attached to a new window.
    static void EnviaEmailClick(ReportPreview &preview);
    // Puts that button on every preview of this program.
    static void instala();

public slots:
    void FormCreate();
    void ActConfirmaExecute();
    void ActSairExecute();
};

} // namespace administracao
