/*
 * Shows the station's settings from the ini file in edits, check boxes and radio buttons, and
 * writes them back. A single table from campos() pairs each key with its control, so loading in
 * FormCreate and saving in btOKClick walk the same entries in the same order. Radio entries are
 * skipped on load and set from their keys separately. The file buttons go through the replaceable
 * escolheArquivo function and fill an edit only when a file comes back.
 */
#include "fmconfig.h"
#include "apptitle.h"
#include "ui_fmconfig.h"

#include "inifile.h"
#include "paths.h"
#include "stationsettings.h"

#include <QApplication>
#include <QFileDialog>

namespace administracao {


Tfmconfig::Tfmconfig(IniFile &ini, QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Tfmconfig>()), m_ini(ini)
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    // By default, the picker is the native open-file dialog, parented to this window so it stays
    // modal over it.
    escolheArquivo = [this](const QString &titulo, const QString &pasta, const QString &filtro) {
        return QFileDialog::getOpenFileName(this, titulo, pasta, filtro);
    };
    connect(ui->btImagemAguarde, &QToolButton::clicked, this, &Tfmconfig::btImagemAguardeClick);
    connect(ui->btImagemAgradece, &QToolButton::clicked, this, &Tfmconfig::btImagemAgradeceClick);
    connect(ui->btDesperta, &QToolButton::clicked, this, &Tfmconfig::btDespertaClick);
    connect(ui->btOK, &QPushButton::clicked, this, &Tfmconfig::btOKClick);
    connect(ui->btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after every connection is made, so the controls already show m_ini's values when the
    // dialog opens.
    FormCreate();
}

Tfmconfig::~Tfmconfig() = default;

// Each entry sets exactly one of texto or marca; the three entries flagged true are the radio
// buttons that FormCreate sets on their own. The list order is the order in which the keys are
// written.
QList<Tfmconfig::Campo> Tfmconfig::campos() const
{
    namespace K = StationKeys;
    return {
        {K::PATHIMAGENSEXIBEFOTO, ui->edPathExibe, nullptr},
        {K::PATHIMAGENSAGRADECE, ui->edPathAgradece, nullptr},
        {K::NUMERODOMONITOR, ui->edNumeroMonitor, nullptr},
        {K::UMAIMAGEM, nullptr, ui->cbUmaImagem},
        {K::IMAGEMAGUARDE, ui->edImagemAguarde, nullptr},
        {K::IMAGEMAGRADECE, ui->edImagemAgradece, nullptr},
        {K::DESP, nullptr, ui->cbDesp},
        {K::DESPERTA, ui->edDesperta, nullptr},
        {K::VIP, nullptr, ui->cbVip},
        {K::COMUNICAPORTA, nullptr, ui->cbComunicaPorta},
        {K::USARIMPRESSORASERIAL, nullptr, ui->cbImpressoraSerial},
        {K::comunicamonitor, nullptr, ui->cbComunicaMonitor},
        {K::mostrarportas, nullptr, ui->cbMostrarPortas},
        {K::USARCONTROLEDEPORTAS, nullptr, ui->cbControlePortas},
        {K::MostraPergMonitorExterno, nullptr, ui->cbPergMonitor},
        {K::modulomesa, nullptr, ui->cbModuloMesa},
        {K::TIPORELATORIO, nullptr, ui->rbModoTexto, true},
        {K::RELATORIOARQUIVO, nullptr, ui->rbArquivo, true},
        {K::RELATORIOIMPRESSORA, nullptr, ui->rbImpressora, true},
        {K::IMPRIMEEM, ui->edImprimeEm, nullptr},
        {K::LINEFEED, ui->edLineFeed, nullptr},
    };
}

void Tfmconfig::FormCreate()
{
    // Text keys fill their edits and plain switches take on(); radio entries fall through both
    // branches and are left for the code below.
    for (const Campo &c : campos()) {
        if (c.texto)
            c.texto->setText(c.chave.text(m_ini));
        else if (!c.radio)
            c.marca->setChecked(c.chave.on(m_ini));
    }
    // A receipt mode without a button here (2: no receipt) is shown as neither,
    // and "&OK" keeps it unless the operator picks one.
    const int tipo = StationKeys::TIPORELATORIO.number(m_ini);
    // For example, 1 checks rbModoTexto, 0 checks rbModoGrafico, and any other value leaves both
    // unchecked.
    if (tipo == 0 || tipo == 1)
        (tipo == 1 ? ui->rbModoTexto : ui->rbModoGrafico)->setChecked(true);
    // The front desk prints to the device unless RELATORIOIMPRESSORA is off, so
    // one of this pair is always chosen.
    const bool impressora = StationKeys::RELATORIOIMPRESSORA.on(m_ini);
    (impressora ? ui->rbImpressora : ui->rbArquivo)->setChecked(true);
}

void Tfmconfig::escolhe(QLineEdit *edit, const QString &filtro)
{
    // The caption is the window title, and the first folder is whatever Paths::fromWindows makes
    // of the drive root.
    const QString arquivo = escolheArquivo(windowTitle(), Paths::fromWindows(QStringLiteral("c:\\")), filtro);
    // An empty result means the picker was cancelled, so the edit keeps its old text.
    if (!arquivo.isEmpty())
        edit->setText(arquivo);
}

void Tfmconfig::btImagemAguardeClick()
{
    escolhe(ui->edImagemAguarde, QStringLiteral("Arquivos de imagem (*.bmp *.jpg *.jpeg)"));
}

void Tfmconfig::btImagemAgradeceClick()
{
    escolhe(ui->edImagemAgradece, QStringLiteral("Arquivos de imagem (*.bmp *.jpg *.jpeg)"));
}

void Tfmconfig::btDespertaClick() { escolhe(ui->edDesperta, QStringLiteral("Arquivos de som (*.wav)")); }

void Tfmconfig::btOKClick()
{
    // Edits write their text. Every switch writes its checked state, including rbArquivo and
    // rbImpressora, so those two keys always get opposite values.
    for (const Campo &c : campos()) {
        if (c.texto)
            c.chave.write(m_ini, c.texto->text());
        else if (c.marca == ui->rbModoTexto && !ui->rbModoTexto->isChecked() && !ui->rbModoGrafico->isChecked())
            continue; // a mode this window cannot show stays as it is
        else
            c.chave.write(m_ini, c.marca->isChecked());
    }
    // Closes only after every key in the table has been written.
    accept();
}

} // namespace administracao
