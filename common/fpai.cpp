/*
 * Implements the base registration window that descendants fill with their own form and record.
 * The constructor wires the seven toolbar actions, an Enter filter on the search edit, a
 * four-panel status bar and a key preview; setDataset then ties the enabling of the actions to the
 * record's signals. Database steps run through executaUnidade, and saves and deletions take a
 * snapshot of the record first, so a failed unit puts back what the operator saw. A save whose
 * COMMIT got no answer is kept in m_incerta and checked on the server before any repeat.
 */
#include "fpai.h"
#include "apptitle.h"
#include "ui_fpai.h"

#include "dados.h"
#include "database.h"
#include "datasource.h"
#include "dialogs.h"
#include "keypreview.h"
#include "record.h"
#include "rotinas.h"
#include "titleband.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

// Enter in the search field searches and goes no further: the field would pass it
// on to the window, whose default button (the last one focused) would take it too.
class EnterPesquisa : public QObject {
public:
    // Parented to the edit, the filter lives as long as the edit and needs no other owner.
    EnterPesquisa(QObject *edit, std::function<void()> f) : QObject(edit), m_f(std::move(f))
    {
        edit->installEventFilter(this);
    }

protected:
    // Only Return and Enter are consumed; every other event passes on to the edit unchanged.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        m_f();
        return true;
    }

private:
    std::function<void()> m_f;
};

} // namespace

T_FPai::T_FPai(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::T_FPai>())
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    TitleBand::apply(ui->Panel1, ui->Label1);

    DtsPadrao = new DataSource(this);
    DtsPadrao->setObjectName(QStringLiteral("DtsPadrao"));

    const struct {
        QAction *action;
        QStyle::StandardPixmap icon;
    } acoes[] = {
        {ui->ActIncluir, QStyle::SP_FileIcon},
        {ui->ActAlterar, QStyle::SP_FileDialogDetailedView},
        {ui->ActExcluir, QStyle::SP_TrashIcon},
        {ui->ActGravar, QStyle::SP_DialogSaveButton},
        {ui->ActCancelar, QStyle::SP_DialogCancelButton},
        {ui->ActLocalizar, QStyle::SP_FileDialogContentsView},
        {ui->ActSair, QStyle::SP_DialogCloseButton},
    };
    for (const auto &a : acoes) {
        a.action->setIcon(style()->standardIcon(a.icon));
        // A toolbar button drops the "&" of its text, so the letter needs a shortcut of its own.
        a.action->setShortcut(QKeySequence::mnemonic(a.action->text()));
        if (QWidget *b = ui->ToolBar1->widgetForAction(a.action))
            b->setMinimumSize(66, 36);
    }
    connect(ui->ActIncluir, &QAction::triggered, this, [this] { ActIncluirExecute(); });
    connect(ui->ActAlterar, &QAction::triggered, this, [this] { ActAlterarExecute(); });
    connect(ui->ActExcluir, &QAction::triggered, this, [this] { ActExcluirExecute(); });
    connect(ui->ActGravar, &QAction::triggered, this, [this] { ActGravarExecute(); });
    connect(ui->ActCancelar, &QAction::triggered, this, [this] { ActCancelarExecute(); });
    connect(ui->ActLocalizar, &QAction::triggered, this, [this] { ActLocalizarExecute(); });
    connect(ui->ActSair, &QAction::triggered, this, [this] { ActSairExecute(); });
    new EnterPesquisa(ui->edPesquisa, [this] { edPesquisaEnter(); });

    // Company, version, operator, date.
    const int larguras[] = {200, 80, 120, 50};
    // Panels 0 to 2 get fixed widths, and panel 3 gets stretch 1 and takes the rest of the bar.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(ui->StatusBar1);
        l->setObjectName(QStringLiteral("Painel%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(larguras[i]);
        if (i < 3)
            l->setFixedWidth(larguras[i]);
        ui->StatusBar1->addWidget(l, i == 3 ? 1 : 0);
        m_paineis << l;
    }
    // With dmDados null, company and operator stay blank; the version and the date do not need it.
    if (dmDados) {
        m_paineis[0]->setText(dmDados->NomeEmpresa);
        m_paineis[2]->setText(dmDados->NomeOperador);
    }
    m_paineis[1]->setText(VersaoPrograma());
    m_paineis[3]->setText(DataPorExtenso());

    new KeyPreview(this, [this](QKeyEvent *k) { return FormKeyDown(k); });
    resize(660, 292);
    // Running the updates with no record yet leaves every action disabled until setDataset.
    atualizaAcoes();
}

T_FPai::~T_FPai() = default;

void T_FPai::setDataset(Record *record)
{
    // The previous record's signals are cut first, so a replaced record no longer drives this
    // window's actions.
    if (m_record)
        disconnect(m_record, nullptr, this, nullptr);
    m_record = record;
    DtsPadrao->setRecord(record);
    // A pending uncertain save belongs to the old record and must not be checked against the new
    // one.
    m_incerta.reset();
    if (record) {
        // Out of edit (cancelled), a save whose answer never came is looked for no more:
        // whether it stands is what the record shows once it is read again.
        connect(record, &Record::stateChanged, this, [this] {
            if (!m_record->isEditing())
                m_incerta.reset();
        });
        // Data changes re-run the updates too, since Alterar and Excluir also depend on whether
        // the record is empty.
        connect(record, &Record::stateChanged, this, &T_FPai::atualizaAcoes);
        connect(record, &Record::dataChanged, this, &T_FPai::atualizaAcoes);
    }
    atualizaAcoes();
}

QWidget *T_FPai::corpo() const { return ui->pnlCorpo; }
QString T_FPai::titulo() const { return ui->Label1->text(); }
// QList::value gives null for an index outside 0 to 3, so such a request returns an empty string.
QString T_FPai::painel(int i) const { return m_paineis.value(i) ? m_paineis[i]->text() : QString(); }

void T_FPai::setPesquisa(const Pesquisa &pesquisa, int chave)
{
    m_pesquisa = pesquisa;
    m_chave = chave;
}

void T_FPai::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The flag makes FormShow run on the first show only; later show events, such as after a
    // minimise, skip it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void T_FPai::FormShow()
{
    // Opening the record, the audit row and the commit run as one unit whose result is not
    // checked, so the window stays up even when it fails.
    executaUnidade([this] {
        if (m_record)
            m_record->open();
        dmDados->GravaLogSistema(titulo(), QStringLiteral("Abertura do formulário"));
        dmDados->Commit();
    });
}

bool T_FPai::FormClose()
{
    // An edit in progress is saved or cancelled before closing; a failed save returns false, so
    // the window and the typed data stay.
    if (m_record && m_record->isEditing()) {
        if (Dialogs::yesNo(QStringLiteral("Salvar as alterações?"), Dialogs::Confirmation, QStringLiteral("Aviso"))) {
            if (!ActGravarExecute())
                return false;
        } else {
            ActCancelarExecute();
        }
    }
    executaUnidade([this] {
        dmDados->GravaLogSistema(titulo(), QStringLiteral("Fechamento do formulário"));
        dmDados->Commit();
    });
    return true;
}

void T_FPai::closeEvent(QCloseEvent *e)
{
    // ignore() keeps the window open; after an accepted close, done(Rejected) ends the exec() of
    // the caller.
    if (!FormClose()) {
        e->ignore();
        return;
    }
    e->accept();
    QDialog::done(QDialog::Rejected);
}

// Routing reject() through close() makes every rejection pass closeEvent, with its question about
// unsaved changes and its closing audit row.
void T_FPai::reject() { close(); }

bool T_FPai::FormKeyDown(QKeyEvent *key)
{
    // The keypad flag is removed so keypad keys count as plain ones; any real modifier leaves the
    // key untaken.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    switch (key->key()) {
    // These three keys are reported as taken even when their action is disabled and nothing runs.
    case Qt::Key_Escape:
        if (ui->ActCancelar->isEnabled())
            ActCancelarExecute();
        return true;
    case Qt::Key_Insert:
        if (ui->ActIncluir->isEnabled())
            ActIncluirExecute();
        return true;
    case Qt::Key_F3:
        if (ui->ActLocalizar->isEnabled())
            ActLocalizarExecute();
        else if (ui->edPesquisa->isEnabled() && ui->edPesquisa->isVisible())
            ui->edPesquisa->setFocus();
        return true;
    default:
        return false;
    }
}

void T_FPai::ActIncluirExecute()
{
    if (m_record)
        executaUnidade([this] { m_record->insert(); });
}

void T_FPai::ActAlterarExecute()
{
    if (m_record)
        m_record->edit();
}

void T_FPai::gravaComplementos(bool) {}
std::optional<Recusa> T_FPai::confereExclusao() { return std::nullopt; }
void T_FPai::excluiComplementos() {}

bool T_FPai::confereGravacaoIncerta(bool &feita)
{
    feita = false;
    if (!m_incerta)
        return true;
    // Asking whether the unanswered save stands is a unit of its own; if the server cannot be
    // asked, the save stops with feita still false.
    if (!executaUnidade([&] { feita = m_record->stands(m_incerta->salvo, m_incerta->inserida); }))
        return false;
    const Record::Snapshot salvo = m_incerta->salvo;
    // Once the server has answered, the pending save is dropped either way, so the next attempt is
    // an ordinary save.
    m_incerta.reset();
    if (!feita)
        return true;
    // When it stood, the window is put back to the saved state instead of saving again, which
    // would write it twice.
    m_record->restore(salvo);
    DtsPadrao->refresh();
    Dialogs::information(ModuloDados::TextoGravacaoFeita);
    return false;
}

bool T_FPai::ActGravarExecute()
{
    if (!m_record || !m_record->isEditing())
        return false;
    // An earlier unanswered save that turns out to stand ends here with true, so FormClose treats
    // the window as saved.
    if (bool feita = false; !confereGravacaoIncerta(feita))
        return feita;
    const bool inserindo = m_record->state() == Record::Insert;
    bool gravou = false;
    std::optional<Record::Snapshot> antes;
    const bool ok = executaUnidade([&] {
        DtsPadrao->flush();
        // What the operator typed stays in the window when the save fails.
        antes = m_record->snapshot();
        // A rule that refuses the save throws its refusal, which the guard shows.
        m_record->post();
        gravaComplementos(inserindo);
        // Written after the save, so a refused or failed save leaves no audit row.
        dmDados->GravaLogSistema(titulo(), inserindo
            ? QStringLiteral("Gravação da inserção do registro (%1)").arg(m_record->name())
            : QStringLiteral("Edição registro (%1)").arg(m_record->name()));
        // Kept should the COMMIT get no answer: a repeat looks for this save first.
        m_incerta = GravacaoIncerta{m_record->snapshot(), inserindo};
        dmDados->Commit();
        // Reached only when Commit returned; if it threw, m_incerta stays set and the next
        // ActGravarExecute checks it first.
        m_incerta.reset();
        gravou = true;
    });
    // antes is empty when the unit failed before the snapshot, and then nothing is restored.
    if (!ok && antes)
        m_record->restore(*antes);
    return ok && gravou;
}

void T_FPai::ActCancelarExecute()
{
    if (m_record)
        m_record->cancel();
    DtsPadrao->refresh();
}

void T_FPai::ActExcluirExecute()
{
    // Deletion needs a browsing record that is not empty; otherwise the call does nothing.
    if (!m_record || !m_record->isBrowsing() || m_record->isEmpty())
        return;
    std::optional<Recusa> recusa;
    if (!executaUnidade([&] { recusa = confereExclusao(); }))
        return;
    if (recusa) {
        recusa->mostra(Dialogs::get());
        return;
    }
    Dialogs::Message m{Dialogs::Confirmation, QStringLiteral("Aviso"),
                       QStringLiteral("Confirma a exclusão do registro?"), Dialogs::Yes | Dialogs::No};
    // No is the default, so a stray Enter does not delete.
    m.defaultButton = Dialogs::No;
    if (Dialogs::get().show(m) != Dialogs::Yes) {
        m_record->cancel();
        return;
    }
    const Record::Snapshot antes = m_record->snapshot();
    // The first field's text is read before remove(), for the audit row.
    const QString registro = m_record->text(0);
    const bool ok = executaUnidade([&] {
        excluiComplementos();
        m_record->remove();
        // A deletion never stands without its audit row.
        dmDados->GravaLogSistema(titulo(), QStringLiteral("Exclusão do registro (%1) Registro: %2")
                                               .arg(m_record->name(), registro));
        dmDados->Commit();
    });
    // A failed unit restores the snapshot, so the window shows again the row that still exists.
    if (!ok)
        m_record->restore(antes);
}

void T_FPai::localiza(const QString &textoInicial)
{
    if (!m_pesquisa || !m_record)
        return;
    // The search and the record it chose are one unit: while the server is away
    // the window does not open.
    executaUnidade([&] {
        const std::optional<ValoresPesquisa> r = AbrePesquisa(*m_pesquisa, textoInicial, this);
        if (r)
            m_record->open((*r)[size_t(qBound(0, m_chave, 5))]);
    });
}

void T_FPai::ActLocalizarExecute() { localiza({}); }

void T_FPai::edPesquisaEnter() { localiza(ui->edPesquisa->text()); }

void T_FPai::ActSairExecute() { close(); }

// Each update enables its action from the record's state alone; with no record all six are
// disabled.
void T_FPai::ActIncluirUpdate() { ui->ActIncluir->setEnabled(m_record && m_record->isBrowsing()); }
void T_FPai::ActAlterarUpdate() { ui->ActAlterar->setEnabled(m_record && m_record->isBrowsing() && !m_record->isEmpty()); }
void T_FPai::ActExcluirUpdate() { ui->ActExcluir->setEnabled(m_record && m_record->isBrowsing() && !m_record->isEmpty()); }
void T_FPai::ActGravarUpdate() { ui->ActGravar->setEnabled(m_record && m_record->isEditing()); }
void T_FPai::ActCancelarUpdate() { ui->ActCancelar->setEnabled(m_record && m_record->isEditing()); }
void T_FPai::ActLocalizarUpdate() { ui->ActLocalizar->setEnabled(m_record && m_record->isBrowsing()); }

void T_FPai::atualizaAcoes()
{
    ActIncluirUpdate();
    ActAlterarUpdate();
    ActExcluirUpdate();
    ActGravarUpdate();
    ActCancelarUpdate();
    ActLocalizarUpdate();
}
