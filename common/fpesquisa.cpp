/*
 * Implements the modal search dialog. prepara copies a Pesquisa's titles, fields, table, join and
 * condition, restores the row limit and sort order saved in the ini file and runs a first search.
 * Typing in the incremental edit or the limit restarts a 200 ms single-shot timer whose timeout
 * rebuilds the SELECT and reloads the grid, each run inside its own unit of work. Enter confirms
 * the current row, and valores() hands its column values to AbrePesquisa, which returns nothing
 * when the dialog is cancelled.
 */
#include "fpesquisa.h"
#include "apptitle.h"
#include "ui_fpesquisa.h"

#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "gridview.h"
#include "inifile.h"
#include "record.h"
#include "titleband.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTimer>

namespace {
// Ini sections for the row limit and the sort order, each keyed by the lower-cased table name.
const QString secaoLimite = QStringLiteral("PESQLIMIT");
const QString secaoOrdem = QStringLiteral("Pesquisa");

// Shows a FLOAT column with the digits it holds: a view would print the double
// with six significant digits (12345,67 as 12345,7).
class ModeloPesquisa : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QSet<int> colunasFloat;

    // Only the display and edit values of columns marked as float are changed; other roles and
    // columns pass through.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant v = QSqlQueryModel::data(index, role);
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || !colunasFloat.contains(index.column()))
            return v;
        if (v.isNull())
            return role == Qt::DisplayRole ? QVariant() : v;
        // The value passes through Record::singleValue first; EditRole gets that number, and
        // display gets locale text with the shortest digits that read back to it.
        const double d = Record::singleValue(v.toDouble());
        if (role == Qt::EditRole)
            return d;
        return QLocale().toString(d, 'f', QLocale::FloatingPointShortest);
    }
};
} // namespace

TfPesquisa::TfPesquisa(QSqlDatabase db, IniFile *ini, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfPesquisa>()), m_db(db), m_ini(ini)
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    setFixedSize(772, 526);
    setAutoFillBackground(true);
    TitleBand::apply(ui->Panel1, ui->Label1);

    QyPesquisa = new ModeloPesquisa(this);
    QyPesquisa->setObjectName(QStringLiteral("QyPesquisa"));
    ui->DBGrid1->setModel(QyPesquisa);
    QFont titles(QStringLiteral("Tahoma"));
    titles.setBold(true);
    ui->DBGrid1->horizontalHeader()->setFont(titles);
    ui->DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ui->DBGrid1->verticalHeader()->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfPesquisa::Timer1Timer);

    // The limit takes up to four digits or nothing, so 0 to 9999.
    ui->edLimite->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    // Each limit change is saved under the table at once; the search itself waits for the timer.
    connect(ui->edLimite, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_ini && !TabelaPesquisa.isEmpty())
            m_ini->writeString(secaoLimite, TabelaPesquisa, text);
        Timer1->start();
    });
    connect(ui->EdtIncremental, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        // setText fires textChanged again with the upper-cased text, and that second call starts
        // the timer; the cursor is put back because setText moves it to the end.
        if (upper != text) {
            const int pos = ui->EdtIncremental->cursorPosition();
            ui->EdtIncremental->setText(upper);
            ui->EdtIncremental->setCursorPosition(pos);
            return;
        }
        Timer1->start();
    });
    connect(ui->ckIncremental, &QCheckBox::clicked, this, [this] {
        ui->EdtIncremental->setFocus();
        ExecutaPesquisa();
    });
    connect(ui->ComboBox1, &QComboBox::activated, this, [this](int index) {
        if (m_ini && !TabelaPesquisa.isEmpty())
            m_ini->writeInteger(secaoOrdem, TabelaPesquisa, index);
        ExecutaPesquisa();
        ui->EdtIncremental->setFocus();
    });
    connect(ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfPesquisa::ordemPeloTitulo);
    // A double-click on an empty grid rejects the dialog, so no empty values are confirmed.
    connect(ui->DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (linhas() > 0)
            accept();
        else
            reject();
    });
    connect(ui->BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    ui->EdtIncremental->installEventFilter(this);
    ui->ComboBox1->installEventFilter(this);
    ui->EdtIncremental->setFocus();
}

TfPesquisa::~TfPesquisa() = default;

void TfPesquisa::prepara(const Pesquisa &p, const QString &textoInicial)
{
    TextoInicial = textoInicial;
    ui->Label1->setText(p.titulo);
    TitulosPesquisa.clear();
    CamposPesquisa.clear();
    // At most six titles and fields are kept, and an empty one after the first is skipped; the
    // first is kept even when empty, so index 0 exists whenever the Pesquisa has one.
    for (int i = 0; i < p.titulos.size() && i < 6; ++i)
        if (i == 0 || !p.titulos[i].isEmpty())
            TitulosPesquisa << p.titulos[i];
    for (int i = 0; i < p.campos.size() && i < 6; ++i)
        if (i == 0 || !p.campos[i].isEmpty())
            CamposPesquisa << p.campos[i];
    CondicaoExtra = p.condicao;
    // The lower-cased table name is the ini key and the name matched in information_schema.
    TabelaPesquisa = p.tabela.toLower();
    TabelaJoin = p.tabelaJoin;
    CampoJoin = p.campoJoin;
    LimitePesquisa = p.limite;
    ConfiguraGrade();
}

void TfPesquisa::ConfiguraGrade()
{
    // The default limit is 100; a stored order outside the titles falls back to the first.
    ui->edLimite->setText(m_ini ? m_ini->readString(secaoLimite, TabelaPesquisa, QStringLiteral("100"))
                                : QStringLiteral("100"));
    ui->ComboBox1->clear();
    ui->ComboBox1->addItems(TitulosPesquisa);
    int ordem = m_ini ? m_ini->readInteger(secaoOrdem, TabelaPesquisa, 0) : 0;
    if (ordem < 0 || ordem >= TitulosPesquisa.size())
        ordem = 0;
    ui->ComboBox1->setCurrentIndex(ordem);
    ExecutaPesquisa();
}

void TfPesquisa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    ui->EdtIncremental->setText(TextoInicial);
    ui->EdtIncremental->setFocus();
    // Here a missing stored limit reads as 0, unlike 100 in ConfiguraGrade; executa ignores 0 and
    // keeps the limit already in force.
    ui->edLimite->setText(m_ini ? m_ini->readString(secaoLimite, TabelaPesquisa, QStringLiteral("0"))
                                : ui->edLimite->text());
    // The opening's own search runs now, with what the window opened with, as a step
    // of the action that opened it (a server gone meanwhile is said once), not after a
    // pause as typing does.
    if (Timer1->isActive())
        ExecutaPesquisa();
}

// Only the join column is qualified with the searched table, since both tables have it and a bare
// name would be ambiguous.
QString TfPesquisa::campoSql(const QString &campo) const
{
    const QString c = Db::quoteIdentifier(campo);
    if (!CampoJoin.isEmpty() && campo.compare(CampoJoin, Qt::CaseInsensitive) == 0)
        return Db::quoteIdentifier(TabelaPesquisa) + '.' + c;
    return c;
}

void TfPesquisa::executa()
{
    bool ok = false;
    // An empty limit removes it and a positive number replaces it; 0 or an unreadable text keeps
    // the previous one.
    const QString limite = ui->edLimite->text().trimmed();
    const int n = limite.toInt(&ok);
    if (limite.isEmpty())
        LimitePesquisa.clear();
    else if (ok && n > 0)
        LimitePesquisa = limite;

    QString texto = ui->EdtIncremental->text();
    // Quotes are stripped from the typed text before it is escaped for LIKE and bound.
    texto.remove('"').remove('\'');

    const QString tabela = Db::quoteIdentifier(TabelaPesquisa);
    const QSet<QString> floats = camposFloat();
    QSet<int> colunasFloat;
    QStringList campos;
    for (int i = 0; i < CamposPesquisa.size(); ++i) {
        const QString &c = CamposPesquisa[i];
        if (floats.contains(c.toLower())) {
            // Float columns go through Db::dinheiro under their own name, and their positions tell
            // the model which columns to format.
            campos << Db::dinheiro(campoSql(c), Db::quoteIdentifier(c));
            colunasFloat.insert(i);
        } else {
            campos << campoSql(c);
        }
    }
    static_cast<ModeloPesquisa *>(QyPesquisa)->colunasFloat = colunasFloat;
    QString sql = "SELECT distinct " + campos.join(',') + " FROM " + tabela;
    if (!TabelaJoin.isEmpty() && !CampoJoin.isEmpty()) {
        const QString join = Db::quoteIdentifier(TabelaJoin);
        const QString campo = Db::quoteIdentifier(CampoJoin);
        sql += " INNER JOIN " + join + " ON " + join + '.' + campo + " = " + tabela + '.' + campo;
    }
    QStringList likes;
    // Only fields with a title are matched, each by LIKE on the searched table's column; fields
    // past the titles are returned but not searched.
    for (int i = 0; i < TitulosPesquisa.size() && i < CamposPesquisa.size(); ++i)
        likes << tabela + '.' + Db::quoteIdentifier(CamposPesquisa[i]) + " LIKE :texto";
    sql += " WHERE (" + likes.join(" OR ") + ")";
    if (!CondicaoExtra.isEmpty())
        sql += " and " + CondicaoExtra;
    // The combo index, clamped to the field count, picks the ORDER BY column: index 2 with two
    // fields orders by field 1.
    const int ordem = qBound(0, ui->ComboBox1->currentIndex(), int(CamposPesquisa.size()) - 1);
    sql += "\norder by " + campoSql(CamposPesquisa.value(ordem));
    bool comLimite = false;
    // A limit that does not read as a number, including the cleared empty one, leaves the query
    // without LIMIT.
    const int limiteLinhas = LimitePesquisa.toInt(&comLimite);
    if (comLimite)
        sql += "\nLimit :limite";
    ComandoSQL = sql;

    // One bound value serves every LIKE: the typed ab becomes %ab% around what Db::likeLiteral
    // returns.
    QVariantMap binds{{QStringLiteral("texto"), '%' + Db::likeLiteral(texto) + '%'}};
    if (comLimite)
        binds.insert(QStringLiteral("limite"), limiteLinhas);
    QyPesquisa->setQuery(Db::exec(m_db, sql, binds));
    // All rows are fetched, so rowCount is the full count and the columns are sized to all of
    // them.
    while (QyPesquisa->canFetchMore())
        QyPesquisa->fetchMore();
    for (int i = 0; i < CamposPesquisa.size(); ++i) {
        if (i < TitulosPesquisa.size())
            QyPesquisa->setHeaderData(i, Qt::Horizontal, TitulosPesquisa[i]);
        // Columns past the titles are hidden, but valores() still reads them.
        ui->DBGrid1->setColumnHidden(i, i >= TitulosPesquisa.size());
    }
    larguraPorConteudo(ui->DBGrid1);
    selecionaLinha(0);
}

QSet<QString> TfPesquisa::camposFloat()
{
    // The set of float columns is cached per table-and-join pair, so information_schema is queried
    // again only when the tables change.
    const QString chave = TabelaPesquisa + '\n' + TabelaJoin;
    if (chave == m_floatsDe)
        return m_floats;
    QSet<QString> floats;
    QSqlQuery r = Db::exec(m_db,
        "SELECT LOWER(COLUMN_NAME) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
        " AND TABLE_NAME IN (:tabela, :join) AND DATA_TYPE = 'float'",
        {{"tabela", TabelaPesquisa}, {"join", TabelaJoin}});
    while (r.next())
        floats.insert(r.value(0).toString());
    m_floats = floats;
    m_floatsDe = chave;
    return floats;
}

void TfPesquisa::ExecutaPesquisa()
{
    // Stopping the timer first keeps a pending keystroke search from running again right after
    // this one.
    Timer1->stop();
    // Each search is a unit of work of its own: a lost server is said once and
    // marked away, and a later keystroke reconnects once it answers. Rows of a
    // failed search are not offered for confirmation.
    if (!executaUnidade([this] { executa(); }))
        QyPesquisa->clear();
}

void TfPesquisa::Timer1Timer() { ExecutaPesquisa(); }

int TfPesquisa::linhas() const { return QyPesquisa->rowCount(); }

void TfPesquisa::selecionaLinha(int row)
{
    if (linhas() == 0)
        return;
    // The row is clamped, so Up on the first row or Down on the last stays where it is.
    row = qBound(0, row, linhas() - 1);
    ui->DBGrid1->selectRow(row);
    ui->DBGrid1->setCurrentIndex(QyPesquisa->index(row, 0));
}

ValoresPesquisa TfPesquisa::valores() const
{
    ValoresPesquisa v;
    // With no current row the first one is used; an empty grid gives default-constructed values.
    int row = ui->DBGrid1->currentIndex().row();
    if (row < 0 && linhas() > 0)
        row = 0;
    if (row < 0)
        return v;
    // Values are read in field order as EditRole, hidden columns included, so float columns come
    // back as numbers.
    for (int i = 0; i < int(v.size()) && i < CamposPesquisa.size(); ++i)
        v[i] = QyPesquisa->index(row, i).data(Qt::EditRole);
    return v;
}

void TfPesquisa::confirma()
{
    // A search still waiting for its timer runs first, so the row confirmed is one
    // of what the operator typed.
    if (Timer1->isActive())
        ExecutaPesquisa();
    if (linhas() > 0)
        accept();
}

void TfPesquisa::ordemPeloTitulo(int section)
{
    const QString titulo = TitulosPesquisa.value(section);
    const int item = ui->ComboBox1->findText(titulo);
    // A header with no matching combo item, or the order already in use, does nothing.
    if (item < 0 || item == ui->ComboBox1->currentIndex())
        return;
    ui->ComboBox1->setCurrentIndex(item);
    ExecutaPesquisa();
}

bool TfPesquisa::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (o == ui->EdtIncremental) {
        const int row = ui->DBGrid1->currentIndex().row();
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            confirma();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Up:
            selecionaLinha(row - 1);
            return true;
        case Qt::Key_Down:
            selecionaLinha(row + 1);
            return true;
        case Qt::Key_Left:
            selecionaLinha(row - 1);
            return false; // the caret moves too
        case Qt::Key_Right:
            selecionaLinha(row + 1);
            return false;
        default:
            break;
        }
    } else if (o == ui->ComboBox1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        ui->DBGrid1->setFocus();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

std::optional<ValoresPesquisa> AbrePesquisa(const QStringList &titulos, const QStringList &campos,
                                            const QString &tabela, const QString &titulo,
                                            const QString &tabelaJoin, const QString &campoJoin,
                                            const QString &condicao, const QString &limite,
                                            const QString &textoInicial, QWidget *parent)
{
    return AbrePesquisa(Pesquisa{titulo, tabela, titulos, campos, tabelaJoin, campoJoin, condicao, limite},
                        textoInicial, parent);
}

std::optional<ValoresPesquisa> AbrePesquisa(const Pesquisa &p, const QString &textoInicial, QWidget *parent)
{
    // The dialog lives on the stack for one exec() and uses dmDados's connection and ini file.
    TfPesquisa f(dmDados->ConexaoBD(), dmDados->ArquivoIni.get(), parent);
    f.prepara(p, textoInicial);
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.valores();
}
