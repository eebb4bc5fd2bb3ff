/*
 * Collects the server's host, database, port and credentials, and writes them to the settings file
 * only after a working connection. BitBtn1Click checks the fields, reconfigures the database
 * handle and calls conecta, which opens it, requires the system tables, upgrades the schema and
 * commits. A server error becomes a message, or, for a missing database, an offer to create it
 * through criaBanco. The dialog is accepted only after gravaConfiguracao has run.
 */
#include "fmconfigconexao.h"
#include "ui_fmconfigconexao.h"

#include "base64.h"
#include "database.h"
#include "dialogs.h"
#include "inifile.h"
#include "password.h"
#include "schema.h"
#include "titleband.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <stdexcept>

TfmConfigConexao::TfmConfigConexao(IniFile &ini, QSqlDatabase db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmConfigConexao>()), m_ini(ini), m_db(db)
{
    ui->setupUi(this);
    setFixedSize(465, 359);
    TitleBand::apply(ui->Panel1, ui->Label7, 7);
    QFont bold = ui->Label1->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    for (QLabel *l : {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5})
        l->setFont(bold);
    ui->edporta->installEventFilter(this);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfmConfigConexao::BitBtn1Click);
}

TfmConfigConexao::~TfmConfigConexao() = default;

// Returns true to let the key through. Backspace and Enter pass, keys with no text pass, and
// anything else only as a single digit.
bool TfmConfigConexao::edportaKeyPress(int key, const QString &text) const
{
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    if (text.isEmpty())
        return true; // navigation and modifier keys are not characters
    // Text of more than one character is refused as a whole, even if it is all digits.
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

bool TfmConfigConexao::eventFilter(QObject *o, QEvent *e)
{
    if (o == ui->edporta && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Returning true consumes the event, so a refused key never reaches the edit.
        if (!edportaKeyPress(k->key(), k->text()))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfmConfigConexao::BitBtn1Click()
{
    bool ok = false;
    // An empty port fails the conversion too, and the message then quotes ''.
    const int port = ui->edporta->text().toInt(&ok);
    if (!ok) {
        Dialogs::error(QStringLiteral("'%1' não é um valor inteiro válido").arg(ui->edporta->text()));
        return;
    }
    if (ui->edbanco->text().trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("Informe o nome do banco de dados!"));
        return;
    }
    // The settings file keeps one Latin-1 byte per character: anything else would
    // come back as another text.
    if (!CabeEmLatin1(ui->edusuario->text())) {
        Dialogs::error(QStringLiteral("O usuário contém caracteres que não podem ser gravados na configuração.\n"
                                      "Use apenas letras, números e símbolos do alfabeto latino."));
        return;
    }
    if (!CabeEmLatin1(ui->edsenha->text())) {
        Dialogs::error(QStringLiteral("A senha contém caracteres que não podem ser gravados na configuração.\n"
                                      "Use apenas letras, números e símbolos do alfabeto latino."));
        return;
    }
    // Closed first so that the new host, database, port and credentials take effect at the next
    // open.
    m_db.close();
    m_db.setHostName(ui->edhost->text());
    m_db.setDatabaseName(ui->edbanco->text());
    // A port of 0 falls back to 3306, MySQL's usual port.
    m_db.setPort(port > 0 ? port : 3306);
    m_db.setPassword(ui->edsenha->text());
    m_db.setUserName(ui->edusuario->text());
    // On failure nothing is written and the dialog stays open for another try.
    if (!conecta())
        return;
    gravaConfiguracao();
    accept();
}

bool TfmConfigConexao::conecta()
{
    try {
        Db::open(m_db, Db::Mode::Main);
        // With tables missing the handle is closed and at most five names are listed, with "..."
        // after them if there are more: seven missing show five names and "...".
        const QStringList faltam = Schema::missingTables(m_db);
        if (!faltam.isEmpty()) {
            m_db.close();
            QStringList lista = faltam.mid(0, 5);
            if (faltam.size() > lista.size())
                lista << QStringLiteral("...");
            Dialogs::error(QStringLiteral("O banco de dados %1 não tem as tabelas do sistema.\nTabelas ausentes: %2")
                               .arg(ui->edbanco->text(), lista.join(QStringLiteral(", "))));
            return false;
        }
        // The schema upgrade and its commit run on the connection just checked.
        Schema::upgrade(m_db);
        Db::commit(m_db);
        return true;
    } catch (const DbError &e) {
        const QString host = ui->edhost->text();
        // The server's error number chooses the message; each one quotes the server's text, and
        // every branch returns false except the creation offer.
        switch (e.number()) {
        case 1045:
            Dialogs::information(QStringLiteral("Acesso negado!\nUsuário ou senha inválido !!!\n") + e.text());
            return false;
        case 1049: {
            const int r = Dialogs::get().show({Dialogs::Information, QStringLiteral("Aviso"),
                                               QStringLiteral("Banco de dados inexistente deseja criar?"),
                                               Dialogs::Ok | Dialogs::Cancel});
            if (r != Dialogs::Ok)
                return false;
            // A database created here counts as connected, without the table check above.
            return criaBanco();
        }
        case 2002: // a refused TCP connection reads 2002 on this client
        case 2003:
            Dialogs::information(QStringLiteral("Não foi possivel conectar no ip  ") + host + "\n" + e.text());
            return false;
        case 2005:
            Dialogs::information(QStringLiteral("Não foi possivel conectar no endereço ") + host + "\n" + e.text());
            return false;
        case 2008:
            Dialogs::information(QStringLiteral("Não foi possivel conectar no ip/host/porta \n") + e.text());
            return false;
        default:
            Dialogs::plain(QStringLiteral("Erro no banco de dados: %1\n\nMensagem .............: %2\n\n"
                                          "StatusCode ...........: %3")
                               .arg(e.number()).arg(e.text(), e.statusText()));
            return false;
        }
    } catch (const std::exception &e) {
        // Any error that is not a database error also closes the handle before it is shown.
        m_db.close();
        Dialogs::error(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

bool TfmConfigConexao::criaBanco()
{
    // The wait cursor is restored on success and on a CreationError alike.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Schema::createDatabase(m_db, Db::Mode::Main, ui->edbanco->text(), Password::initialAdministrator(),
                               [](const QString &step) {
                                   // Events are processed only at the "tables" step, so the window
                                   // can repaint during the longest part.
                                   if (step == QLatin1String("tables"))
                                       QCoreApplication::processEvents();
                               });
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const Schema::CreationError &e) {
        QApplication::restoreOverrideCursor();
        // A failure in the defaults shows an extra box before the error text.
        if (e.inDefaults())
            Dialogs::plain(QStringLiteral("deu erro!!!"));
        Dialogs::error(e.text());
        return false;
    }
}

void TfmConfigConexao::gravaConfiguracao()
{
    // The credentials go into a file only its owner reads, whatever rights it had before.
    if (QFile::exists(m_ini.fileName()) &&
        !QFile::setPermissions(m_ini.fileName(), QFile::ReadOwner | QFile::WriteOwner))
        throw std::runtime_error(("cannot make private " + m_ini.fileName()).toStdString());
    m_ini.writeString("BANCO", "HOSTNAME", ui->edhost->text());
    m_ini.writeString("BANCO", "DATABASE", ui->edbanco->text());
    m_ini.writeString("BANCO", "PORTA", ui->edporta->text());
    // User and password are stored through CodificaBase64, not as typed.
    m_ini.writeString("BANCO", "USER", CodificaBase64(ui->edusuario->text()));
    m_ini.writeString("BANCO", "PASSWORD", CodificaBase64(ui->edsenha->text()));
    // Every save resets these three options to 0.
    m_ini.writeString("CONFIG", "modulomesa", "0");
    m_ini.writeString("CONFIG", "COMUNICAPORTA", "0");
    m_ini.writeString("CONFIG", "USARCONTROLEDEPORTAS", "0");
}
