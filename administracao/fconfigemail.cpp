/*
 * Dialog for the e-mail settings row. At creation it reads the row into m_conf and shows it. Save
 * copies the controls into a ConfMail, writes and commits it in one unit, and closes only when
 * that unit succeeds. Cancel puts the stored values back on screen.
 */
#include "fconfigemail.h"
#include "apptitle.h"
#include "ui_fconfigemail.h"

#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "titleband.h"

#include <QCoreApplication>

namespace administracao {

TfConfigEmail::TfConfigEmail(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfConfigEmail>())
{
    ui->setupUi(this);
    TitleBand::apply(ui->Panel1, ui->Label1);
    connect(ui->btConfirma, &QPushButton::clicked, this, &TfConfigEmail::ActConfirmaExecute);
    connect(ui->btCancelar, &QPushButton::clicked, this, &TfConfigEmail::Button1Click);
    connect(ui->btSair, &QPushButton::clicked, this, &TfConfigEmail::ActSairExecute);
    // Runs after the buttons are connected, so the controls already hold the stored row when the
    // dialog opens.
    FormCreate();
}

TfConfigEmail::~TfConfigEmail() = default;

void TfConfigEmail::FormCreate()
{
    setWindowTitle(AppTitle::get());
    m_conf = ConfMail::le(dmDados->ConexaoBD());
    mostra();
}

void TfConfigEmail::mostra()
{
    ui->edHost->setText(m_conf.mailhost);
    ui->edUsuario->setText(m_conf.mailusuario);
    // The password is never loaded into the control. An empty field at save time means the stored
    // password is kept.
    ui->edSenha->clear();
    ui->edEmail->setText(m_conf.mailorigem);
    ui->edNome->setText(m_conf.mailnome);
    ui->ckAutenticar->setChecked(m_conf.mailautenticar);
    ui->edDestinatarios->setPlainText(m_conf.maildestinatarios);
}

void TfConfigEmail::ActConfirmaExecute() { Button2Click(); }

void TfConfigEmail::Button2Click()
{
    // Checked before any write: a text that is too long is refused and the operator must shorten
    // it, because nothing cuts it.
    if (ui->edDestinatarios->toPlainText().size() > ConfMail::larguraDestinatarios) {
        Dialogs::warning(QStringLiteral("Os destinatários gerais não podem passar de %1 caracteres.")
                             .arg(ConfMail::larguraDestinatarios));
        ui->edDestinatarios->setFocus();
        return;
    }
    const QSqlDatabase db = dmDados->ConexaoBD();
    // The dialog is accepted only when the unit reports success. On a failure it stays open with
    // the operator's input intact.
    const bool ok = executaUnidade([&] {
        // The work is done on a copy, so m_conf still matches the database if grava or the commit
        // throws. It is replaced only after the commit.
        ConfMail c = m_conf;
        c.mailhost = ui->edHost->text().trimmed();
        c.mailusuario = ui->edUsuario->text();
        c.mailorigem = ui->edEmail->text().trimmed();
        c.mailnome = ui->edNome->text();
        c.mailautenticar = ui->ckAutenticar->isChecked();
        c.maildestinatarios = ui->edDestinatarios->toPlainText();
        const QString senha = ui->edSenha->text();
        // An empty password field becomes nullopt, which tells grava to keep the sealed password
        // already stored.
        c.grava(db, senha.isEmpty() ? std::nullopt : std::optional<QString>(senha));
        Db::commit(db);
        m_conf = c;
    });
    if (ok)
        accept();
}

// Cancel only redisplays m_conf: it neither closes the dialog nor reads the database again.
void TfConfigEmail::Button1Click() { mostra(); }

void TfConfigEmail::ActSairExecute() { reject(); }

} // namespace administracao
