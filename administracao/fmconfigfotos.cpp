/*
 * Keeps the bill monitor's two picture pages: 0 for the waiting list (Lista::Exibe) and 1 for the
 * thank-you list (Lista::Agradece). Each page has a folder browser, a file list and a preview. The
 * single grid query qyFotos shows the database list of whichever page is current, and mostraPagina
 * swaps its SQL. Adding and deleting run inside a database unit and commit at once. The folders
 * held in m_pasta reach the ini file only through btGravarClick. The page index passes through
 * every helper and is turned into a Lista by lista().
 */
#include "fmconfigfotos.h"
#include "apptitle.h"
#include "ui_fmconfigfotos.h"

#include "dados.h"
#include "database.h"
#include "datasets.h"
#include "dialogs.h"
#include "gridview.h"
#include "paths.h"
#include "record.h"
#include "stationsettings.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QTabBar>

namespace administracao {

using FotosMonitor::Lista;

namespace {
// Any page other than 0 is taken as the thank-you list.
Lista lista(int pagina) { return pagina == 0 ? Lista::Exibe : Lista::Agradece; }
} // namespace

TfmConfigFotos::TfmConfigFotos(IniFile &ini, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmConfigFotos>()), m_ini(ini)
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    // With the tab bar hidden, pages change only through btExibicao and btAgradecimento, which
    // call mostraPagina.
    ui->PageControl1->tabBar()->hide();

    qyFotos = new GridQuery(QStringLiteral("qyFotos"), this);
    qyFotos->setConnection(dmDados->ConexaoBD());
    // The grid has one column, and foto is its key, so rows are known by picture name.
    qyFotos->setColumns({{QStringLiteral("Foto"), QStringLiteral("foto")}});
    qyFotos->setKeyField(QStringLiteral("foto"));
    ligaGrade(ui->DBGrid1, qyFotos);

    connect(ui->btExibicao, &QPushButton::clicked, this, &TfmConfigFotos::btExibicaoClick);
    connect(ui->btAgradecimento, &QPushButton::clicked, this, &TfmConfigFotos::btAgradecimentoClick);
    connect(ui->btGravar, &QPushButton::clicked, this, &TfmConfigFotos::btGravarClick);
    connect(ui->btRetornar, &QPushButton::clicked, this, &QDialog::reject);
    const QPushButton *adicionar[] = {ui->btAdicionar1, ui->btAdicionar2};
    const QPushButton *excluir[] = {ui->btExcluir1, ui->btExcluir2};
    const QPushButton *todas[] = {ui->btExcluirTodas1, ui->btExcluirTodas2};
    // Both pages share the same handlers. Each lambda captures p, so the handler knows which
    // page's widgets and list it acts on.
    for (int p = 0; p < 2; ++p) {
        connect(adicionar[p], &QPushButton::clicked, this, [this, p] { adicionaClick(p); });
        connect(excluir[p], &QPushButton::clicked, this, [this, p] { excluiClick(p); });
        connect(todas[p], &QPushButton::clicked, this, [this, p] { excluiTodasClick(p); });
        // An activated item (double-click or Enter) opens that folder, and ".." goes up one level.
        connect(pastas(p), &QListWidget::itemActivated, this, [this, p](QListWidgetItem *i) { entraPasta(p, i); });
        connect(arquivos(p), &QListWidget::currentRowChanged, this, [this, p] { previa(p); });
    }
    FormCreate();
}

TfmConfigFotos::~TfmConfigFotos() = default;

QListWidget *TfmConfigFotos::pastas(int pagina) const { return pagina == 0 ? ui->DirectoryListBox1 : ui->DirectoryListBox2; }
QListWidget *TfmConfigFotos::arquivos(int pagina) const { return pagina == 0 ? ui->FileListBox1 : ui->FileListBox2; }
QLabel *TfmConfigFotos::imagem(int pagina) const { return pagina == 0 ? ui->Image1 : ui->Image2; }

void TfmConfigFotos::FormCreate()
{
    // A station without the keys starts from FOTOS in its own folder.
    const StationKey *chaves[] = {&StationKeys::PATHIMAGENSEXIBEFOTO, &StationKeys::PATHIMAGENSAGRADECE};
    for (int p = 0; p < 2; ++p) {
        // When the key exists its value is used even if it is empty; only a missing key falls back
        // to "FOTOS".
        const QString valor = m_ini.valueExists(QLatin1String(chaves[p]->section), QLatin1String(chaves[p]->key))
                                  ? chaves[p]->text(m_ini)
                                  : QStringLiteral("FOTOS");
        const QString pasta = Paths::fromWindows(valor);
        // Creates the folder when it does not exist; the result of mkpath is not checked.
        QDir().mkpath(pasta);
        mostraPasta(p, pasta);
    }
    // Shows the waiting page first and runs its query.
    mostraPagina(0);
}

void TfmConfigFotos::mostraPasta(int pagina, const QString &pasta)
{
    const QDir dir(pasta);
    // The absolute, cleaned path turns entries like ".." into real folders: /x/FOTOS joined with
    // ".." becomes /x.
    m_pasta[pagina] = QDir::cleanPath(dir.absolutePath());
    (pagina == 0 ? ui->lbPasta1 : ui->lbPasta2)->setText(m_pasta[pagina]);
    QListWidget *l = pastas(pagina);
    l->clear();
    // A root folder has no parent, so it gets no ".." item.
    if (!dir.isRoot())
        l->addItem(QStringLiteral(".."));
    l->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    QListWidget *f = arquivos(pagina);
    f->clear();
    // Only names matching *.bmp and *.jpg are offered for adding.
    f->addItems(dir.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // The previous preview belonged to a file of the old folder, so it is cleared.
    imagem(pagina)->clear();
}

void TfmConfigFotos::entraPasta(int pagina, QListWidgetItem *item)
{
    // A null item does nothing.
    if (item)
        mostraPasta(pagina, QDir(m_pasta[pagina]).filePath(item->text()));
}

void TfmConfigFotos::previa(int pagina)
{
    QListWidgetItem *item = arquivos(pagina)->currentItem();
    QLabel *l = imagem(pagina);
    l->clear();
    // No current file, or a name for which FotosMonitor::temPrevia says no preview, leaves the
    // label empty.
    if (!item || !FotosMonitor::temPrevia(item->text()))
        return;
    // Read by content, so a .jpg that holds a bitmap still shows.
    QImageReader leitor(QDir(m_pasta[pagina]).filePath(item->text()));
    leitor.setDecideFormatFromContent(true);
    // When the file cannot be decoded, the pixmap is null and the label stays blank.
    l->setPixmap(QPixmap::fromImageReader(&leitor));
}

void TfmConfigFotos::mostraPagina(int pagina)
{
    ui->PageControl1->setCurrentIndex(pagina);
    // The button of the page already shown is disabled; the other one is enabled.
    ui->btExibicao->setEnabled(pagina != 0);
    ui->btAgradecimento->setEnabled(pagina == 0);
    // The table comes from FotosMonitor::tabela for this page's list, so the grid always matches
    // the page on screen.
    qyFotos->setSql(QStringLiteral("select foto from %1 order by foto").arg(FotosMonitor::tabela(lista(pagina))));
    executaUnidade([this] { qyFotos->open(); });
}

void TfmConfigFotos::btExibicaoClick() { mostraPagina(0); }
void TfmConfigFotos::btAgradecimentoClick() { mostraPagina(1); }

void TfmConfigFotos::adicionaClick(int pagina)
{
    QListWidgetItem *item = arquivos(pagina)->currentItem();
    // With no file selected, the name is empty. r starts as SemNome, so with no result the switch
    // below shows nothing.
    const QString nome = item ? item->text() : QString();
    FotosMonitor::Inclusao r = FotosMonitor::Inclusao::SemNome;
    const bool ok = executaUnidade([&] {
        r = FotosMonitor::adiciona(dmDados->ConexaoBD(), lista(pagina), nome);
        dmDados->Commit();
    });
    // A failed unit ends here and the grid is not refreshed.
    if (!ok)
        return;
    // Only a new row refreshes the grid; a duplicate or an overlong name gets a message instead.
    switch (r) {
    case FotosMonitor::Inclusao::JaCadastrada:
        Dialogs::information(QStringLiteral("Imagem já cadastrada."));
        return;
    case FotosMonitor::Inclusao::NomeLongo:
        Dialogs::warning(QStringLiteral("O nome da imagem não pode ter mais de %1 caracteres!").arg(FotosMonitor::largura));
        return;
    case FotosMonitor::Inclusao::SemNome:
        return;
    case FotosMonitor::Inclusao::Incluida:
        break;
    }
    executaLeitura([this] { qyFotos->refresh(); });
}

void TfmConfigFotos::excluiClick(int pagina)
{
    // The name is taken from the grid's current row, not from the file list. On an empty grid
    // nothing is deleted, but the commit still runs.
    const QString nome = qyFotos->value(QStringLiteral("foto")).toString();
    executaUnidade([&] {
        if (!nome.isEmpty())
            FotosMonitor::exclui(dmDados->ConexaoBD(), lista(pagina), nome);
        dmDados->Commit();
    });
    // The grid is refreshed even when the unit failed, so it shows what the table holds.
    executaLeitura([this] { qyFotos->refresh(); });
}

void TfmConfigFotos::excluiTodasClick(int pagina)
{
    // Nothing is removed unless the operator confirms.
    if (!Dialogs::yesNo(QStringLiteral("Deseja excluir todas as imagens da lista?")))
        return;
    executaUnidade([&] {
        FotosMonitor::excluiTodas(dmDados->ConexaoBD(), lista(pagina));
        dmDados->Commit();
    });
    executaLeitura([this] { qyFotos->refresh(); });
}

void TfmConfigFotos::btGravarClick()
{
    // Both folders are written through FotosMonitor::valorPasta, changed or not, and the dialog
    // then closes with accept.
    StationKeys::PATHIMAGENSEXIBEFOTO.write(m_ini, FotosMonitor::valorPasta(m_pasta[0]));
    StationKeys::PATHIMAGENSAGRADECE.write(m_ini, FotosMonitor::valorPasta(m_pasta[1]));
    accept();
}

} // namespace administracao
