/*
 * A dialog asks for a month and a four-digit year, both preset from today's date taken from Clock.
 * On OK it passes both to the subclass's executa, inside Gerencial::protege with the dialog's
 * database. A bad year shows an error box and runs nothing, and the dialog stays open so another
 * month can be run.
 */
#include "fmmesano.h"
#include "ui_fmmesano.h"

#include "clock.h"
#include "dialogs.h"
#include "gerencial.h"
#include "titleband.h"

#include <QGuiApplication>
#include <QStyle>

TfmMesAno::TfmMesAno(const QSqlDatabase &db, const QString &titulo, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmMesAno>()), m_db(db)
{
    ui->setupUi(this);
    ui->Label2->setText(titulo);
    Gerencial::preparaDialogo(*this, ui->Panel1, ui->Label2, ui->buOK, ui->buCancelar);
    const QDate hoje = Clock::get().now().date();
    // The combo lists the months in order, so index = month − 1; mes() adds the 1 back.
    ui->ComboBox1->setCurrentIndex(hoje.month() - 1);
    ui->edAno->setText(QString::number(hoje.year()));
    connect(ui->buOK, &QPushButton::clicked, this, &TfmMesAno::ActOKExecute);
}

TfmMesAno::~TfmMesAno() = default;

int TfmMesAno::mes() const { return ui->ComboBox1->currentIndex() + 1; }

std::optional<int> TfmMesAno::ano() const
{
    // All four digits: "26" is not the year 26.
    const QString texto = ui->edAno->text().trimmed();
    // Any length but 4 leaves ok false, so toInt is skipped and the error box shows: "2025" gives
    // 2025, while "25" or "20255" fail.
    bool ok = texto.size() == 4;
    const int a = ok ? texto.toInt(&ok) : 0;
    if (!ok || a < 1 || a > 9998) {
        Dialogs::error(QStringLiteral("'%1' não é um ano válido").arg(ui->edAno->text().trimmed()));
        return std::nullopt;
    }
    return a;
}

void TfmMesAno::ActOKExecute()
{
    Gerencial::protege(m_db, [this] {
        if (const std::optional<int> a = ano())
            executa(mes(), *a);
    });
}
