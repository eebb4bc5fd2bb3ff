/*
 * The guest registration window, on top of T_FPai: it binds twelve line edits to the guest record,
 * filters the phone and state edits, and adds the search, the list of enrolled fingers and two
 * closing actions. Database steps run inside executaUnidade. ListaDigitais rebuilds the finger
 * list from the database after a search, a tab change, an insert, a save, a deletion, an enrolment
 * and a print deletion. hospedeGravado gates every print action: it needs a saved guest with a
 * positive key.
 */
#include "fmhospedes.h"
#include "ui_fmhospedes.h"
#include "ui_fpai.h"

#include "biometria.h"
#include "dados.h"
#include "datasets.h"
#include "datasource.h"
#include "dedos.h"
#include "dialogs.h"
#include "fcaddigital.h"
#include "fselecionadedo.h"
#include "pesquisa.h"
#include "record.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>

namespace {

// Drops every typed character the predicate refuses; keys without a printable
// character (Backspace, arrows, Enter) pass.
class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QObject *parent, bool (*aceita)(QChar)) : QObject(parent), m_aceita(aceita) {}

protected:
    // One refused printable character drops the whole key press; text of several characters is
    // checked character by character.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent *>(e)->text();
            for (const QChar c : t)
                if (c.isPrint() && !m_aceita(c))
                    return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool (*m_aceita)(QChar);
};

// Capital letters as they are typed.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Upper-cases the text in place and always accepts, so this validator refuses nothing.
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// The comma passes as well as digits; '\b' is accepted here, although the filter only asks about
// printable characters.
bool TfmHospedes::Sonumeros(QChar c) { return (c >= '0' && c <= '9') || c == ',' || c == '\b'; }

bool TfmHospedes::Soletras(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\b'; }

TfmHospedes::TfmHospedes(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmHospedes>())
{
    // The window's own widgets are built inside the base window's body; ui is the base window's
    // form.
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Hóspedes"));
    tbHospede = Datasets::create(Datasets::tbHospede(), this);
    setDataset(tbHospede);

    const struct {
        QLineEdit *edit;
        const char *coluna;
    } campos[] = {
        {form->DBEdit1, "nome"}, {form->DBEdit2, "documento"}, {form->DBEdit3, "desconto"},
        {form->DBEdit4, "lastregistro"}, {form->DBEdit5, "telefone"}, {form->DBEdit6, "endereco"},
        {form->DBEdit7, "bairro"}, {form->DBEdit8, "cidade"}, {form->DBEdit9, "uf"},
        {form->DBEdit10, "obs"}, {form->DBEdit11, "oferta"}, {form->DBEdit12, "quartopreferencial"},
    };
    // Each edit shows and edits the column named beside it, through the base window's data source.
    for (const auto &c : campos)
        DtsPadrao->bind(c.edit, QString::fromLatin1(c.coluna));
    // The binding sizes edits by their column; the discount is a number of up to 10 characters.
    form->DBEdit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,10}$")),
                                                                form->DBEdit3));
    // The filter is a child of its edit and is deleted with it.
    form->DBEdit5->installEventFilter(new FiltroTeclas(form->DBEdit5, &TfmHospedes::Sonumeros));
    form->DBEdit9->installEventFilter(new FiltroTeclas(form->DBEdit9, &TfmHospedes::Soletras));
    // The state edit is limited to letters by the filter and upper-cased by the validator.
    form->DBEdit9->setValidator(new Maiusculas(form->DBEdit9));

    for (QAction *a : {form->actSeleciona, form->actSeleciona1}) {
        a->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
        ui->ToolBar1->addAction(a);
        // widgetForAction may return null, in which case no minimum size is set.
        if (QWidget *b = ui->ToolBar1->widgetForAction(a))
            b->setMinimumSize(66, 36);
    }
    connect(form->actSeleciona, &QAction::triggered, this, [this] { actSelecionaExecute(); });
    connect(form->actSeleciona1, &QAction::triggered, this, [this] { actSeleciona1Execute(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(form->Excluir1);
    connect(form->Excluir1, &QAction::triggered, this, [this] { Excluir1Click(); });
    // The click position comes in viewport coordinates and is mapped to the screen for the menu.
    connect(form->ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(form->ListView1->viewport()->mapToGlobal(p)); });
    connect(form->btDigitais, &QPushButton::clicked, this, [this] { btDigitaisClick(); });
    connect(form->PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    form->PageControl1->setCurrentIndex(0);
    resize(660, 420);
}

TfmHospedes::~TfmHospedes() = default;

void TfmHospedes::pesquisa(const QString &textoInicial)
{
    // The search and the guest it chose are one unit, as in every registration window.
    const bool aberto = executaUnidade([&] {
        const std::optional<ValoresPesquisa> r = AbrePesquisa(Pesquisas::hospedes, textoInicial, this);
        if (dmDados)
            dmDados->ResultadoPesquisa = r ? *r : ValoresPesquisa{};
        if (r)
            tbHospede->open((*r)[3]);
    });
    if (aberto)
        ListaDigitais();
}

void TfmHospedes::ActLocalizarExecute() { pesquisa({}); }

void TfmHospedes::edPesquisaEnter()
{
    const QString texto = ui->edPesquisa->text();
    if (!texto.isEmpty())
        pesquisa(texto);
}

void TfmHospedes::ActIncluirExecute()
{
    T_FPai::ActIncluirExecute();
    // If the base did not enter insert mode, the page, focus and list are left as they were.
    if (tbHospede->state() != Record::Insert)
        return;
    form->PageControl1->setCurrentIndex(0);
    form->DBEdit1->setFocus();
    // During an insert hospedeGravado is null, so this only empties the list.
    ListaDigitais();
}

bool TfmHospedes::ActGravarExecute()
{
    // Read before the save, which takes the record out of Insert.
    const bool inserindo = tbHospede->state() == Record::Insert;
    if (!T_FPai::ActGravarExecute())
        return false;
    if (inserindo) {
        // The key the insert returned, never the largest key: another station may
        // have added a guest meanwhile.
        const QVariant id = tbHospede->value(QStringLiteral("idhospede"));
        // Without a positive key the record is not reopened.
        if (id.toLongLong() > 0)
            executaUnidade([&] { tbHospede->open(id); });
        ListaDigitais();
    }
    return true;
}

void TfmHospedes::ActExcluirExecute()
{
    // The saved guest's key before and after tells whether the deletion happened.
    const QVariant antes = hospedeGravado();
    T_FPai::ActExcluirExecute();
    // The list follows the guest: a deleted one takes its fingers off the page,
    // one that stays (No, or a failed deletion) keeps them.
    if (hospedeGravado() != antes)
        ListaDigitais();
}

void TfmHospedes::excluiComplementos()
{
    // Fingerprints are personal data: none may outlive its guest.
    Digitais::excluiDoHospede(dmDados->ConexaoBD(), tbHospede->value(QStringLiteral("idhospede")));
}

void TfmHospedes::PageControl1Change() { ListaDigitais(); }

QVariant TfmHospedes::hospedeGravado() const
{
    // A closed record or one being inserted has no saved key.
    if (!tbHospede->isActive() || tbHospede->state() == Record::Insert)
        return {};
    const QVariant id = tbHospede->value(QStringLiteral("idhospede"));
    return id.toLongLong() > 0 ? id : QVariant();
}

void TfmHospedes::ListaDigitais()
{
    form->ListView1->clear();
    const QVariant id = hospedeGravado();
    if (id.isNull() || !dmDados)
        return;
    QList<int> dedos;
    // If the unit fails the list stays empty.
    if (!executaUnidade([&] { dedos = Digitais::dedos(dmDados->ConexaoBD(), id); }))
        return;
    for (int d : std::as_const(dedos)) {
        // Each finger shows its picture and name and keeps its number for deletion.
        auto *item = new QListWidgetItem(QIcon(Dedos::figura(d)), Dedos::nome(d));
        item->setData(Qt::UserRole, d);
        form->ListView1->addItem(item);
    }
}

void TfmHospedes::Excluir1Click()
{
    const QList<QListWidgetItem *> itens = form->ListView1->selectedItems();
    const QVariant id = hospedeGravado();
    if (itens.isEmpty() || id.isNull())
        return;
    if (!Dialogs::yesNo(QStringLiteral("Deseja realmente excluir esta digital?")))
        return;
    // Only the first selected item is deleted.
    const int dedo = itens.first()->data(Qt::UserRole).toInt();
    executaUnidade([&] { Digitais::exclui(dmDados->ConexaoBD(), id, dedo); });
    ListaDigitais();
}

void TfmHospedes::btDigitaisClick()
{
    const QVariant id = hospedeGravado();
    if (id.isNull()) {
        Dialogs::warning(QStringLiteral("Salve o registro antes de cadastrar a digital!"));
        return;
    }
    // Creates the fingerprint window on first use.
    Biometria &bio = *TFCadDigital::garante()->bio;
    {
        // The reader is held from the chooser on, so the finger laid on it for the
        // enrolment is not taken for an identification.
        const Biometria::Suspensao suspensao(bio);
        TFSelecionaDedo escolha(this);
        // The chooser opens only if the enrolled fingers loaded, and enrolment needs an accepted
        // choice of a finger from 1 up.
        if (executaUnidade([&] { escolha.pintaCadastrados(Digitais::dedos(dmDados->ConexaoBD(), id)); })
            && escolha.exec() == QDialog::Accepted && escolha.DedoEscolhido >= 1)
            executaUnidade([&] { bio.cadastra(id, escolha.DedoEscolhido); });
    }
    ListaDigitais();
}

void TfmHospedes::fechaCom(int resultado)
{
    // Read by closeEvent while close() runs, then cleared so a later close by other means sets no
    // result.
    m_resultado = resultado;
    close();
    // A save that failed at the close keeps the window open.
    m_resultado = 0;
}

void TfmHospedes::actSelecionaExecute() { fechaCom(Desocupado); }

void TfmHospedes::actSeleciona1Execute() { fechaCom(Ocupado); }

void TfmHospedes::closeEvent(QCloseEvent *e)
{
    T_FPai::closeEvent(e);
    // The result is set only when the base accepted the close and an action asked for one.
    if (e->isAccepted() && m_resultado)
        setResult(m_resultado);
}
