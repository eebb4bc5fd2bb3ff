/*
 * Maintains expenses. CategoriasDespesa binds two editable combos to a group query and a subgroup
 * query that follows it. A name typed into a combo becomes a row when the combo is left and, with
 * commitNaSaida, is committed then. TfmDespesas lists expenses in a filtered, ordered grid and
 * switches between read-only labels and edit controls through HabilitaEdicao. Inserts,
 * corrections, deletions and archiving each go through a Despesas function inside executaUnidade,
 * ending with a commit. The flags editando and atualizando, the ids m_corrigida and m_incerta, and
 * categorias->pendente carry state between Button4Click, Button2Click and HabilitaEdicao.
 */
#include "fmdespesas.h"
#include "apptitle.h"
#include "ui_fmdespesas.h"

#include "cadastros.h"
#include "clock.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmmain.h"
#include "formats.h"
#include "fprojetadespesas.h"
#include "gridview.h"
#include "recusa.h"
#include "titleband.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSqlRecord>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QActionGroup>
#include <QTimer>

namespace administracao {

// ------------------------------------------------------------------ group and subgroup combos

CategoriasDespesa::CategoriasDespesa(QComboBox *grupo, QComboBox *subgrupo, bool commitNaSaida, QObject *parent)
    : QObject(parent), m_grupo(grupo), m_subgrupo(subgrupo), m_commit(commitNaSaida)
{
    const QSqlDatabase db = dmDados->ConexaoBD();
    qyGrupoDespesa = new GridQuery(QStringLiteral("qyGrupoDespesa"), this);
    qyGrupoDespesa->setConnection(db);
    qyGrupoDespesa->setSql(QStringLiteral("SELECT * FROM tbgrupodespesa ORDER BY descricao"));
    qyGrupoDespesa->setKeyField(QStringLiteral("idgrupodespesa"));
    qySubGrupoDespesa = new GridQuery(QStringLiteral("qySubGrupoDespesa"), this);
    qySubGrupoDespesa->setConnection(db);
    qySubGrupoDespesa->setSql(
        QStringLiteral("SELECT * FROM tbsubgrupodespesa WHERE idgrupodespesa = :idgrupodespesa ORDER BY descricao"));
    qySubGrupoDespesa->setKeyField(QStringLiteral("idsubgrupodespesa"));
    // Subgroups are filtered by the idgrupodespesa of the group query's current row.
    qySubGrupoDespesa->setMaster(qyGrupoDespesa, QStringLiteral("idgrupodespesa"), QStringLiteral("idgrupodespesa"));
    for (QComboBox *c : {grupo, subgrupo}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // Matches cortaTexto(texto, 50) in escolhe, so a typed name never exceeds what is stored.
        c->lineEdit()->setMaxLength(50);
    }
    connect(qyGrupoDespesa, &GridQuery::currentChanged, this, [this] { mostra(m_grupo, qyGrupoDespesa); });
    connect(qySubGrupoDespesa, &GridQuery::currentChanged, this, [this] { mostra(m_subgrupo, qySubGrupoDespesa); });
    // Picking an item moves the query's current row; currentChanged then refills the combo through
    // mostra.
    connect(grupo, &QComboBox::activated, qyGrupoDespesa, &GridQuery::setCurrent);
    connect(subgrupo, &QComboBox::activated, qySubGrupoDespesa, &GridQuery::setCurrent);
    // A combo is left for another control of its window. A box or another window
    // taking the focus leaves nothing: that exit's own box would take the focus
    // from the control the first one gives it back to, and so on, box after box.
    const auto deixado = [](QComboBox *c) { return QApplication::activeWindow() == c->window(); };
    // editingFinished comes both on Enter and on loss of focus; only an exit within the same
    // window creates anything.
    connect(grupo->lineEdit(), &QLineEdit::editingFinished, this, [this, deixado] {
        if (deixado(m_grupo))
            dbGrupoExit();
    });
    connect(subgrupo->lineEdit(), &QLineEdit::editingFinished, this, [this, deixado] {
        if (deixado(m_subgrupo))
            dbSubGrupoExit();
    });
}

void CategoriasDespesa::mostra(QComboBox *combo, GridQuery *lista)
{
    // Blocking the combo's signals keeps clear and addItem from emitting activated, which would
    // move the query's row back.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    for (int i = 0; i < lista->count(); ++i)
        combo->addItem(lista->value(i, QStringLiteral("descricao")).toString());
    // A current row of -1 (empty list) also blanks the edit text, so no stale name stays visible.
    combo->setCurrentIndex(lista->current());
    if (lista->current() < 0)
        combo->setEditText(QString());
}

void CategoriasDespesa::abre()
{
    qyGrupoDespesa->reopen(qyGrupoDespesa->keyField());
    qySubGrupoDespesa->reopen(qySubGrupoDespesa->keyField());
    // Reached only when both reopens return, so the lists count as fresh only after a full reload.
    m_velhas = false;
}

QVariant CategoriasDespesa::grupo() const { return qyGrupoDespesa->value(QStringLiteral("idgrupodespesa")); }

QVariant CategoriasDespesa::subgrupo() const
{
    const QVariant s = qySubGrupoDespesa->value(QStringLiteral("idsubgrupodespesa"));
    // With no subgroup row, 0 is returned instead of a null value.
    return s.isValid() && !s.isNull() ? s : QVariant(0);
}

QString CategoriasDespesa::nomeGrupo() const { return qyGrupoDespesa->value(QStringLiteral("descricao")).toString(); }
QString CategoriasDespesa::nomeSubgrupo() const
{
    return qySubGrupoDespesa->value(QStringLiteral("descricao")).toString();
}

void CategoriasDespesa::seleciona(const QVariant &grupo, const QVariant &subgrupo)
{
    qyGrupoDespesa->locate(QStringLiteral("idgrupodespesa"), grupo);
    qySubGrupoDespesa->locate(QStringLiteral("idsubgrupodespesa"), subgrupo);
}

void CategoriasDespesa::escolhe(GridQuery *lista, const QString &chave, const QString &texto)
{
    const QSqlDatabase db = dmDados->ConexaoBD();
    // An empty name, or the current row's own name in any case, needs no row.
    if (texto.isEmpty() || texto.compare(lista->value(QStringLiteral("descricao")).toString(), Qt::CaseInsensitive) == 0)
        return;
    // A name the list holds under another case is that row, not a new one.
    for (int i = 0; i < lista->count(); ++i)
        if (lista->value(i, QStringLiteral("descricao")).toString().compare(texto, Qt::CaseInsensitive) == 0) {
            lista->setCurrent(i);
            return;
        }
    // A group is inserted on its own. A subgroup goes under grupo(), the group query's current
    // row, which is why confirmaDigitados settles the group first.
    QSqlQuery q = lista == qyGrupoDespesa
                      ? Db::exec(db, "INSERT INTO tbgrupodespesa (descricao) VALUES (:d)", {{"d", cortaTexto(texto, 50)}})
                      : Db::exec(db, "INSERT INTO tbsubgrupodespesa (idgrupodespesa, descricao) VALUES (:g, :d)",
                                 {{"g", grupo()}, {"d", cortaTexto(texto, 50)}});
    const QVariant id = q.lastInsertId();
    // Marks a row inserted but not yet committed. On failure, sai and Button2Click call desfeita
    // because of it.
    pendente = true;
    lista->close();
    // Reopening brings in the new row, and locate then makes it current by the id the insert
    // returned.
    lista->open();
    lista->locate(chave, id);
}

void CategoriasDespesa::sai(QComboBox *combo, GridQuery *lista, const QString &chave)
{
    const QSqlDatabase db = dmDados->ConexaoBD();
    const QString texto = combo->currentText();
    // Everything runs in one unit: a throw from escolhe or from the commit gives false here.
    const bool ok = executaUnidade([&] {
        if (lista == qyGrupoDespesa)
            escolhe(lista, chave, texto);
        else if (!m_grupo->currentText().isEmpty())
            // The subgroup goes under the group the screen shows, which the group
            // list may not stand on (its creation failed): that group first. With
            // no group shown, no subgroup is made.
            confirmaDigitados();
        if (m_commit) {
            Db::commit(db);
            pendente = false;
        }
    }, QStringLiteral("Não foi possível gravar. Mensagem: \n"));
    if (ok)
        return;
    // The lists may hold a row that went with the failed unit, so they are reread with the typed
    // names kept.
    if (pendente)
        desfeita();
    // The combo keeps the operator's text after the failure.
    combo->setEditText(texto);
}

void CategoriasDespesa::confirmaDigitados()
{
    const QString subgrupo = m_subgrupo->currentText();
    // The subgroup text is saved first, because choosing another group refills the subgroup combo.
    escolhe(qyGrupoDespesa, QStringLiteral("idgrupodespesa"), m_grupo->currentText());
    // Another group brings its own subgroups into the combo; the name typed stays.
    if (!subgrupo.isEmpty())
        m_subgrupo->setEditText(subgrupo);
    // Uses the combo's text after the restore above, under the group now current.
    escolhe(qySubGrupoDespesa, QStringLiteral("idsubgrupodespesa"), m_subgrupo->currentText());
}

void CategoriasDespesa::desfeita()
{
    // m_velhas stays true until rele manages a full reload.
    pendente = false;
    m_velhas = true;
    m_grupoDigitado = m_grupo->currentText();
    m_subgrupoDigitado = m_subgrupo->currentText();
    rele();
}

// Button2Click asks this before writing: one more reload is tried, and false means the lists still
// cannot be trusted.
bool CategoriasDespesa::prontas()
{
    if (m_velhas)
        rele();
    return !m_velhas;
}

void CategoriasDespesa::rele()
{
    // The rows typed went with the unit, and the lists now show some other row: the
    // names stay in the combos, so the category is still the one the operator chose.
    if (!executaUnidade([this] { abre(); }))
        return;
    m_grupo->setEditText(m_grupoDigitado);
    m_subgrupo->setEditText(m_subgrupoDigitado);
}

void CategoriasDespesa::dbGrupoExit()
{
    sai(m_grupo, qyGrupoDespesa, QStringLiteral("idgrupodespesa"));
}

void CategoriasDespesa::dbSubGrupoExit()
{
    sai(m_subgrupo, qySubGrupoDespesa, QStringLiteral("idsubgrupodespesa"));
}

// ------------------------------------------------------------------ window

namespace {
// Unpaid expenses in bold; every second row tinted unless selected.
class PinturaDespesas : public QStyledItemDelegate {
public:
    PinturaDespesas(GridQuery *lista, QObject *parent) : QStyledItemDelegate(parent), m_lista(lista) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Rows are read by index from the query, so the style follows the row order of qyDespesas.
        if (m_lista->value(index.row(), QStringLiteral("quitada")).toString() == QLatin1String("N"))
            option->font.setBold(true);
        if (index.row() % 2 == 1 && !(option->state & QStyle::State_Selected))
            option->backgroundBrush = QColor(0xE6, 0xF2, 0xFF);
    }

private:
    GridQuery *m_lista;
};
} // namespace

TfmDespesas::TfmDespesas(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmDespesas>())
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    TitleBand::apply(ui->Panel1, ui->Label3);
    filtra(ui->JvCalcEdit1, QStringLiteral("0-9,"), 12);
    ui->Memo1->setMaxLength(100);
    ui->DateTimePicker1->setDate(Clock::get().now().date());

    qyDespesas = new GridQuery(QStringLiteral("qyDespesas"), this);
    qyDespesas->setConnection(dmDados->ConexaoBD());
    qyDespesas->setKeyField(QStringLiteral("iddespesa"));
    // Valor is right-aligned with the "R$" prefix; the other columns use the default alignment.
    qyDespesas->setColumns({{"Vencimento", "datavencimento"}, {"Pagamento", "datapagamento"}, {"Grupo", "nomegrupo"},
                            {"Subgrupo", "nomesubgrupo"}, {"Valor", "valor", "R$", Qt::AlignRight | Qt::AlignVCenter},
                            {"Memorando", "obs"}, {"Lançamento", "datalancamento"}, {"Quitada", "quitada"},
                            {"Origem", "origem"}});
    ligaGrade(ui->DBGrid1, qyDespesas);
    ui->DBGrid1->setItemDelegate(new PinturaDespesas(qyDespesas, ui->DBGrid1));
    categorias = new CategoriasDespesa(ui->dbGrupo, ui->dbSubGrupo, true, this);

    PopupMenu1 = new QMenu(this);
    const char *itens[] = {"Por data vencimento", "Por data de lançamento", "Por valor",
                           "Por memorando", "Por Grupo", "Por subgrupo"};
    auto *grupoOrdens = new QActionGroup(this);
    // Six exclusive, checkable actions whose data is their tag. Each tag equals the action's
    // position in PopupMenu1->actions(), which FormShow and DefineOrdem index directly.
    for (int tag = 0; tag < 6; ++tag) {
        QAction *a = PopupMenu1->addAction(QString::fromUtf8(itens[tag]));
        a->setCheckable(true);
        a->setData(tag);
        a->setChecked(tag == 0);
        grupoOrdens->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] { DefineOrdem(tag); });
    }

    tmPesquisa = new QTimer(this);
    tmPesquisa->setObjectName(QStringLiteral("tmPesquisa"));
    // A single shot of 200 ms that Edit2Change restarts on every keystroke, so the list is
    // filtered once typing pauses.
    tmPesquisa->setInterval(200);
    tmPesquisa->setSingleShot(true);
    connect(tmPesquisa, &QTimer::timeout, this, &TfmDespesas::tmPesquisaTimer);
    connect(ui->Edit2, &QLineEdit::textChanged, this, &TfmDespesas::Edit2Change);
    connect(ui->CheckBox1, &QCheckBox::clicked, this, &TfmDespesas::CheckBox1Click);
    connect(ui->CheckBox2, &QCheckBox::clicked, this, &TfmDespesas::CheckBox1Click);
    connect(qyDespesas, &GridQuery::currentChanged, this, &TfmDespesas::dsDespesasDataChange);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmDespesas::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfmDespesas::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TfmDespesas::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TfmDespesas::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TfmDespesas::Button5Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TfmDespesas::Button6Click);
    connect(ui->Button7, &QPushButton::clicked, this, &TfmDespesas::Button7Click);
    connect(ui->Button8, &QPushButton::clicked, this, &TfmDespesas::Button8Click);
    // The filter gives the labels their click and hover, the grid its Delete key and the value
    // edit its Enter key.
    for (QWidget *w : {static_cast<QWidget *>(ui->Label1), static_cast<QWidget *>(ui->Label2),
                       static_cast<QWidget *>(ui->DBGrid1), static_cast<QWidget *>(ui->JvCalcEdit1)})
        w->installEventFilter(this);
}

TfmDespesas::~TfmDespesas() = default;

void TfmDespesas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // FormShow runs only on the first show, not when the dialog is shown again.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

int TfmDespesas::ordem() const
{
    for (QAction *a : PopupMenu1->actions())
        if (a->isChecked())
            return a->data().toInt();
    // With no checked action, the first order is used.
    return 0;
}

void TfmDespesas::FormShow()
{
    // The order saved in the ini file; a value outside 0 to 5 leaves the default order 0 checked.
    const int tag = dmDados->ArquivoIni->readInteger(QStringLiteral("DESPESAS"), QStringLiteral("ORDEM"), 0);
    if (tag >= 0 && tag < 6)
        PopupMenu1->actions()[tag]->setChecked(true);
    // The list is filtered first, then the category lists are opened, and the window starts in
    // view mode.
    FiltraDespesas();
    executaUnidade([this] { categorias->abre(); });
    HabilitaEdicao(false);
}

void TfmDespesas::FiltraDespesas()
{
    preparaLista();
    executaUnidade([this] { qyDespesas->refresh(); });
}

void TfmDespesas::preparaLista()
{
    const QString texto = ui->Edit2->text();
    qyDespesas->setSql(Despesas::sqlLista(ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked(), ordem()));
    // vazio is 1 when the search text is empty, so the query can skip the pattern. padrao passes
    // the text through Db::likeLiteral and wraps it in %, so it matches anywhere in the field.
    qyDespesas->setParam("vazio", texto.isEmpty() ? 1 : 0);
    qyDespesas->setParam("padrao", '%' + Db::likeLiteral(texto) + '%');
    // The query receives the current time from Clock as agora.
    qyDespesas->setParam("agora", Clock::get().now());
}

void TfmDespesas::releLista()
{
    preparaLista();
    // Unlike FiltraDespesas, this refreshes through executaLeitura; it is used after writes that
    // are already committed.
    executaLeitura([this] { qyDespesas->refresh(); });
}

void TfmDespesas::DefineOrdem(int tag)
{
    PopupMenu1->actions()[tag]->setChecked(true);
    // Saved to the ini file so the next opening starts with the same order.
    dmDados->ArquivoIni->writeInteger(QStringLiteral("DESPESAS"), QStringLiteral("ORDEM"), tag);
    FiltraDespesas();
}

// The menu opens at a fixed offset from the window frame's top-left corner.
void TfmDespesas::Label1Click() { PopupMenu1->popup(frameGeometry().topLeft() + QPoint(10, 80)); }

void TfmDespesas::CheckBox1Click() { FiltraDespesas(); }

void TfmDespesas::Edit2Change() { tmPesquisa->start(); }

void TfmDespesas::tmPesquisaTimer()
{
    tmPesquisa->stop();
    FiltraDespesas();
}

void TfmDespesas::dsDespesasDataChange()
{
    // Only rows whose origem is "DESPESA" can be corrected or deleted, and never while editing.
    // Button7 follows Button4's state.
    const bool despesa = qyDespesas->value(QStringLiteral("origem")).toString() == QLatin1String("DESPESA");
    ui->Button4->setEnabled(despesa && !editando);
    ui->Button7->setEnabled(ui->Button4->isEnabled());
    mostraAtual();
}

void TfmDespesas::mostraAtual()
{
    const auto v = [this](const char *c) { return qyDespesas->value(QString::fromLatin1(c)); };
    // An empty list blanks the category, value and paid labels.
    ui->lbCategoria->setText(qyDespesas->isEmpty() ? QString()
                                                   : v("nomegrupo").toString() + " / " + v("nomesubgrupo").toString());
    ui->lbMemorando->setText(v("obs").toString());
    ui->lbValor->setText(qyDespesas->isEmpty() ? QString() : Formats::reais(v("valor").toDouble()));
    ui->lbData->setText(v("datavencimento").isNull() ? QString() : Formats::data(v("datavencimento").toDate()));
    // "S" shows Sim; any other value shows Não, except on an empty list, which shows nothing.
    ui->lbQuitada->setText(v("quitada").toString() == QLatin1String("S") ? QStringLiteral("Sim")
                           : qyDespesas->isEmpty()                       ? QString()
                                                                         : QStringLiteral("Não"));
}

void TfmDespesas::HabilitaEdicao(bool edita)
{
    // While editing, the input controls are shown and the labels hidden. New and projection are
    // disabled; save and cancel are enabled.
    editando = edita;
    for (QWidget *w : {static_cast<QWidget *>(ui->dbGrupo), static_cast<QWidget *>(ui->dbSubGrupo),
                       static_cast<QWidget *>(ui->Memo1), static_cast<QWidget *>(ui->DateTimePicker1),
                       static_cast<QWidget *>(ui->ComboBox1), static_cast<QWidget *>(ui->JvCalcEdit1)})
        w->setVisible(edita);
    for (QWidget *w : {ui->lbCategoria, ui->lbMemorando, ui->lbValor, ui->lbData, ui->lbQuitada})
        w->setVisible(!edita);
    ui->Button3->setEnabled(!edita);
    ui->Button1->setEnabled(!edita);
    ui->Button2->setEnabled(edita);
    ui->Button5->setEnabled(edita);
    // Leaving edit mode forgets the correction and any uncertain insert, restores the save
    // button's caption and recomputes Button4 and Button7 for the current row.
    if (!edita) {
        atualizando = false;
        m_incerta.clear();
        ui->Button2->setText(QStringLiteral("&Inserir"));
        dsDespesasDataChange();
    } else {
        // Correct and delete stay off while editing, whatever row the grid is on.
        ui->Button4->setEnabled(false);
        ui->Button7->setEnabled(false);
    }
}

void TfmDespesas::Button3Click()
{
    ui->Memo1->clear();
    // Starts the value at zero with a comma as the decimal separator.
    ui->JvCalcEdit1->setText(QStringLiteral("0,00"));
    HabilitaEdicao(true);
    ui->dbGrupo->setFocus();
}

void TfmDespesas::Button4Click()
{
    if (qyDespesas->isEmpty())
        return;
    HabilitaEdicao(true);
    atualizando = true;
    // The list may move while correcting (search, filters): the row is this one.
    m_corrigida = qyDespesas->value(QStringLiteral("iddespesa"));
    ui->Button2->setText(QStringLiteral("Atualizar"));
    // Index 0 means paid ("S") and 1 unpaid. lancamento reads index 0 back as quitada.
    ui->ComboBox1->setCurrentIndex(qyDespesas->value(QStringLiteral("quitada")).toString() == QLatin1String("S") ? 0 : 1);
    ui->Memo1->setText(qyDespesas->value(QStringLiteral("obs")).toString());
    ui->JvCalcEdit1->setText(Formats::numero(qyDespesas->value(QStringLiteral("valor")).toDouble(), 2));
    ui->DateTimePicker1->setDate(qyDespesas->value(QStringLiteral("datavencimento")).toDate());
    // Moves both category queries to the expense's own group and subgroup.
    categorias->seleciona(qyDespesas->value(QStringLiteral("idgrupodespesa")),
                          qyDespesas->value(QStringLiteral("idsubgrupodespesa")));
}

void TfmDespesas::Button5Click()
{
    ui->Memo1->clear();
    ui->JvCalcEdit1->setText(QStringLiteral("0,00"));
    HabilitaEdicao(false);
}

Despesas::Lancamento TfmDespesas::lancamento() const
{
    Despesas::Lancamento l;
    l.grupo = categorias->grupo();
    l.subgrupo = categorias->subgrupo();
    l.obs = ui->Memo1->text();
    // Text that does not parse as a number is saved as zero.
    l.valor = Dinheiro::fromReais(Formats::paraNumero(ui->JvCalcEdit1->text()).value_or(0));
    l.quitada = ui->ComboBox1->currentIndex() == 0;
    l.vencimento = ui->DateTimePicker1->date();
    return l;
}

void TfmDespesas::Button2Click()
{
    // Does nothing outside edit mode (Enter in the value edit can arrive here) or while the
    // category lists are stale.
    if (!editando || !categorias->prontas())
        return;
    const QSqlDatabase db = dmDados->ConexaoBD();
    const QDate hoje = Clock::get().now().date();
    // A correction uses the id kept when it began; an insert gets its id from Despesas::insere.
    QVariant id = atualizando ? m_corrigida : QVariant();
    std::optional<Recusa> recusa;
    bool jaGravada = false;
    // The group and subgroup the combos show, created here when they are new, so
    // the expense never goes to a row the lists happened to stand on.
    const bool gravado = executaUnidade(
        [&] {
            // An insert whose COMMIT got no answer may stand: repeated, it would be written twice.
            if (!atualizando && m_incerta.isValid()) {
                // m_incerta holds the id of an insert whose commit failed. If that row is there,
                // nothing else is written and the row is located afterwards.
                jaGravada = Despesas::consta(db, m_incerta);
                if (jaGravada) {
                    id = m_incerta;
                    return;
                }
                // The earlier insert is not in the table, so this one goes ahead as new.
                m_incerta.clear();
            }
            // Turns the combos' names into rows inside this unit, before lancamento reads their
            // ids.
            categorias->confirmaDigitados();
            if (atualizando)
                recusa = Despesas::atualiza(db, id, lancamento(), hoje);
            else
                m_incerta = id = Despesas::insere(db, lancamento(), hoje);
            Db::commit(db);
            m_incerta.clear();
        },
        QStringLiteral("Não foi possível gravar. Mensagem: \n"));
    if (jaGravada)
        Dialogs::information(ModuloDados::TextoGravacaoFeita);
    if (!gravado) {
        // Not written, or not known to be: what was typed stays on screen, still editing.
        if (categorias->pendente)
            categorias->desfeita();
        return;
    }
    // The commit also covered any category rows created during this save.
    categorias->pendente = false;
    // A refusal from Despesas::atualiza leaves the window in edit mode with the typed values.
    if (recusa) {
        // The correction stays on screen; the list shows the expense gone.
        recusa->mostra(Dialogs::get());
        releLista();
        return;
    }
    HabilitaEdicao(false);
    releLista();
    // After the reload, the grid moves to the row just inserted or corrected.
    qyDespesas->locate(QStringLiteral("iddespesa"), id);
}

void TfmDespesas::Button7Click()
{
    // The Delete key comes here too, and acts only when the button would.
    if (qyDespesas->isEmpty() || !ui->Button7->isEnabled())
        return;
    const QString texto = QStringLiteral("O lançamento abaixo:\n") +
                          qyDespesas->value(QStringLiteral("nomegrupo")).toString() + '/' +
                          qyDespesas->value(QStringLiteral("nomesubgrupo")).toString() + '\n' +
                          qyDespesas->value(QStringLiteral("obs")).toString() + '\n' +
                          Formats::reais(qyDespesas->value(QStringLiteral("valor")).toDouble()) +
                          QStringLiteral("\n\nSerá excluído! Tem certeza?");
    if (!Dialogs::yesNo(texto))
        return;
    const QSqlDatabase db = dmDados->ConexaoBD();
    // The id is read before the unit, so the row deleted is the one shown in the question.
    const QVariant id = qyDespesas->value(QStringLiteral("iddespesa"));
    executaUnidade(
        [&] {
            Despesas::exclui(db, id);
            Db::commit(db);
        },
        QStringLiteral("Não foi possível excluir. Mensagem: \n"));
    // Edit mode is left and the list reread whether the deletion succeeded or not.
    HabilitaEdicao(false);
    releLista();
}

void TfmDespesas::Button6Click()
{
    if (!Dialogs::yesNo(QStringLiteral("O arquivo morto irá converter apenas as despesas QUITADAS. Após executar esta "
                                       "operação, não será mais possível editar os registros. \nVocê tem certeza?")))
        return;
    const QSqlDatabase db = dmDados->ConexaoBD();
    executaUnidade(
        [&] {
            // Only the list is reread afterwards, whether the unit succeeded or not.
            Despesas::arquiva(db);
            Db::commit(db);
        },
        QStringLiteral("Não foi possível executar a operação. Mensagem: \n"));
    releLista();
}

void TfmDespesas::Button1Click()
{
    QVariant ultima;
    {
        // The block destroys the projection dialog before the list is reread; ultimaDespesa is
        // copied out first.
        TfProjetaDespesas projecao(this);
        projecao.exec();
        ultima = projecao.ultimaDespesa;
    }
    // The projection committed what it wrote.
    releLista();
    // Without a last expense from the projection, the grid keeps whatever row the reload left
    // current.
    if (ultima.isValid())
        qyDespesas->locate(QStringLiteral("iddespesa"), ultima);
    dsDespesasDataChange();
    // The category lists are reopened so they show what the database now holds.
    executaLeitura([this] { categorias->abre(); });
}

void TfmDespesas::Button8Click()
{
    // The main window's expense report, under its rights.
    if (auto *main = qobject_cast<TfmMain *>(parentWidget()))
        if (QAction *a = main->acao(QStringLiteral("Despesas2")))
            a->trigger();
}

bool TfmDespesas::eventFilter(QObject *o, QEvent *e)
{
    const bool rotulo = o == ui->Label1 || o == ui->Label2;
    // A release on either label opens the order menu and is consumed.
    if (rotulo && e->type() == QEvent::MouseButtonRelease) {
        Label1Click();
        return true;
    }
    // Entering either label colours both labels; a Leave clears the colour only when it comes from
    // Label1.
    if (rotulo && (e->type() == QEvent::Enter || (o == ui->Label1 && e->type() == QEvent::Leave))) {
        const QString cor = e->type() == QEvent::Enter ? QStringLiteral("color: #FF8000;") : QString();
        ui->Label1->setStyleSheet(cor);
        ui->Label2->setStyleSheet(cor);
    }
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        // Delete in the grid goes through Button7Click, which checks the button's state itself.
        if (o == ui->DBGrid1 && tecla == Qt::Key_Delete) {
            Button7Click();
            return true;
        }
        // Enter in the value edit saves, as the save button would.
        if (o == ui->JvCalcEdit1 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            Button2Click();
            return true;
        }
    }
    // Every other event goes on to the normal handling.
    return QDialog::eventFilter(o, e);
}

} // namespace administracao
