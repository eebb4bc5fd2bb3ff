#include "fmsenha.h"
#include "ui_fmsenha.h"

#include "caixa.h"
#include "dados.h"
#include "database.h"
#include "dialogovalor.h"
#include "dialogs.h"

namespace operacao {

TfmSenha::TfmSenha(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmSenha>())
{
    ui->setupUi(this);
    fixaDialogo(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TfmSenha::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TfmSenha::CancelBtnClick);
    FormCreate();
}

TfmSenha::~TfmSenha() = default;

void TfmSenha::FormCreate()
{
    ModoSupervisor = false;
    // The same passwords as the login's box takes.
    ui->edSenha->setMaxLength(Login::maxLength);
    ui->edSenha->setFocus();
}

void TfmSenha::OKBtnClick()
{
    executaUnidade([this] {
        const QSqlDatabase db = dmDados->ConexaoBD();
        const QString senha = ui->edSenha->text();
        if (ModoSupervisor) {
            QString recusa;
            if (const auto login = Caixa::supervisor(db, senha, &recusa)) {
                supervisor = *login;
                accept();
                return;
            }
            if (!recusa.isEmpty()) {
                Dialogs::error(recusa);
                return;
            }
        } else {
            Login login(db, Login::Program::Operacao);
            switch (login.check(senha)) {
            case Login::Check::Accepted:
                operador = login.operatorLoggedIn();
                accept();
                return;
            case Login::Check::Refused: Dialogs::error(login.refusal()); return;
            case Login::Check::Unknown: break;
            }
        }
        // Nobody can log in without a password, so none is ever made up for a first operator.
        if (Db::scalar(db, QStringLiteral("select count(*) from controle where senha <> ''")).toInt() == 0)
            Dialogs::error(QStringLiteral("Operador não cadastrado!"));
    });
}

void TfmSenha::CancelBtnClick() { reject(); }

} // namespace operacao
