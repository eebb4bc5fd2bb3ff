/*
 * Dialog for composing a message and handing it to ThEnviaEmail. At creation the recipients are
 * preset from the settings row. Send reads the row again, opens the sealed password and fills a
 * MensagemEmail with the server settings, the typed fields and the ListaAnexos files.
 * EnviaEmailClick is the entry point for a report preview: it saves the report as a PDF and opens
 * this dialog with that file attached.
 */
#include "fenviaemail.h"
#include "apptitle.h"
#include "ui_fenviaemail.h"

#include "confmail.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "mailsecret.h"
#include "reportpreview.h"
#include "thenviaemail.h"
#include "titleband.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace administracao {

TfEnviaEmail::TfEnviaEmail(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfEnviaEmail>())
{
    ui->setupUi(this);
    TitleBand::apply(ui->Panel1, ui->Label1);
    connect(ui->btEnviar, &QPushButton::clicked, this, &TfEnviaEmail::ActConfirmaExecute);
    connect(ui->btFechar, &QPushButton::clicked, this, &TfEnviaEmail::ActSairExecute);
    FormCreate();
}

TfEnviaEmail::~TfEnviaEmail() = default;

void TfEnviaEmail::FormCreate()
{
    setWindowTitle(AppTitle::get());
    ListaAnexos.clear();
    // The result of the unit is ignored: if the read fails, the recipients field simply stays
    // empty.
    executaUnidade([this] { ui->edPara->setPlainText(ConfMail::le(dmDados->ConexaoBD()).maildestinatarios); });
}

void TfEnviaEmail::ActConfirmaExecute()
{
    ConfMail conf;
    // The row is read again at send time, so settings changed while the dialog was open are the
    // ones used.
    if (!executaUnidade([&conf] { conf = ConfMail::le(dmDados->ConexaoBD()); }))
        return;
    // Without a host there is no server to send through, so nothing is built.
    if (conf.mailhost.trimmed().isEmpty()) {
        Dialogs::warning(QStringLiteral("É preciso configurar o envio de email para continuar, mas você não tem "
                                        "permissão. Favor consultar o Administrador"));
        return;
    }
    MensagemEmail m;
    m.host = conf.mailhost;
    m.usuario = conf.mailusuario;
    std::optional<QString> senha;
    try {
        // A MailSecret::Error is shown and stops the send. A nullopt result is handled separately
        // below.
        senha = MailSecret().open(conf.mailsenha);
    } catch (const MailSecret::Error &e) {
        Dialogs::error(e.texto());
        return;
    }
    if (!senha) {
        // Sealed under another station's key: nothing to send with.
        qWarning("e-mail not sent: the stored password does not open with this station's key");
        Dialogs::error(QStringLiteral("Não foi possível enviar o email! Verifique as configurações com o Administrador"));
        return;
    }
    m.senha = *senha;
    m.origem = conf.mailorigem;
    m.nome = conf.mailnome;
    m.autenticar = conf.mailautenticar;
    m.destinatarios = ui->edPara->toPlainText();
    m.assunto = ui->edAssunto->text();
    // The body is passed as a list of lines, split at each newline of the text.
    m.corpo = ui->Memo1->toPlainText().split(QLatin1Char('\n'));
    m.anexos = ListaAnexos;
    // The sending object is local, so it exists only until this method returns.
    ThEnviaEmail envio(m);
}

void TfEnviaEmail::ActSairExecute() { reject(); }

void TfEnviaEmail::EnviaEmailClick(ReportPreview &preview)
{
    // The folder and the PDF inside it are removed when this object is destroyed, which happens
    // after exec returns, so the file exists for as long as the dialog is open.
    const QTemporaryDir pasta;
    if (!pasta.isValid()) {
        Dialogs::error(QStringLiteral("Não foi possível gravar o arquivo relatorio.pdf."));
        return;
    }
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    // When saving fails this returns with no message of its own here.
    if (!preview.saveTo(arquivo, Reports::SaveFormat::Pdf))
        return;
    // The preview is the parent, and exec keeps the dialog modal until it closes.
    TfEnviaEmail fEnviaEmail(&preview);
    fEnviaEmail.ListaAnexos << arquivo;
    fEnviaEmail.ui->edAssunto->setText(QStringLiteral("Envio de relatório para conferência"));
    fEnviaEmail.exec();
}

void TfEnviaEmail::instala() { ReportPreview::setEmailSender(&TfEnviaEmail::EnviaEmailClick); }

} // namespace administracao
