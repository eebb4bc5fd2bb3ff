#include "fmdesperta.h"
#include "ui_fmdesperta.h"

#include "clock.h"
#include "dialogs.h"
#include "formats.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>

namespace operacao {

namespace {
const QString padraoData = QStringLiteral("dd/mm/yyyy hh:nn");
}

TfmDesperta::TfmDesperta(const QDateTime &entrada, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmDesperta>()), m_entrada(entrada)
{
    ui->setupUi(this);
    setFixedSize(size());
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // Three columns, filled top to bottom.
    auto *grade = new QGridLayout(ui->RadioGroup1);
    grade->setContentsMargins(8, 4, 8, 4);
    grade->setVerticalSpacing(0);
    for (int i = 0; i < 15; ++i) {
        auto *b = new QRadioButton(QStringLiteral("%1:00").arg(i + 1, 2, 10, QLatin1Char('0')), ui->RadioGroup1);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        RadioGroup1.addButton(b, i);
        grade->addWidget(b, i % 5, i / 5);
    }
    RadioGroup1.button(1)->setChecked(true);
    ui->edData->setText(Formats::formataData(padraoData, entrada));
    for (QRadioButton *b : {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3})
        connect(b, &QRadioButton::toggled, this, &TfmDesperta::habilita);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfmDesperta::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    habilita();
}

TfmDesperta::~TfmDesperta() = default;

void TfmDesperta::habilita()
{
    ui->edData->setEnabled(ui->RadioButton1->isChecked());
    ui->RadioGroup1->setEnabled(ui->RadioButton2->isChecked());
}

Despertador::Escolha TfmDesperta::escolha() const
{
    if (ui->RadioButton3->isChecked())
        return Despertador::NaoDespertar;
    return ui->RadioButton2->isChecked() ? Despertador::AposHoras : Despertador::Hora;
}

QString TfmDesperta::horas() const
{
    const QAbstractButton *b = RadioGroup1.checkedButton();
    return b ? b->text() : QString();
}

QString TfmDesperta::chamar() const { return Despertador::texto(escolha(), m_hora, horas(), PreAgendamento); }

void TfmDesperta::BitBtn1Click()
{
    const Despertador::Escolha e = escolha();
    if (e == Despertador::AposHoras)
        ui->edData->setText(Formats::formataData(
            padraoData, Despertador::aposHoras(PreAgendamento, m_entrada, Clock::get().now(),
                                               RadioGroup1.checkedId() + 1, Tempo)));
    if (e != Despertador::NaoDespertar) {
        const QDateTime t = Formats::paraDataHora(ui->edData->text());
        if (!t.isValid()) {
            Dialogs::error(QStringLiteral("'%1' não é uma data e hora válida").arg(ui->edData->text()));
            return;
        }
        if (Clock::get().now() >= t) {
            Dialogs::warning(QStringLiteral("Data/hora para despertar já passou. O programa não irá despertar"));
            return;
        }
        m_hora = t;
    }
    accept();
}

} // namespace operacao
