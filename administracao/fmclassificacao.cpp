/*
 * Room class form built on T_FPai, with a grid of the shown class's prices below it. The grid
 * query is filtered by the class code and reopened only when the shown class changes. The charging
 * mode read at creation decides which overtime fields are visible. Codes are not unique, so a new
 * class draws a fresh code inside gravaUnico. Adding or removing prices logs an event and commits
 * in its own unit, apart from the class record.
 */
#include "fmclassificacao.h"
#include "ui_fmclassificacao.h"
#include "ui_fpai.h"

#include "cadastros.h"
#include "dados.h"
#include "database.h"
#include "datasets.h"
#include "datasource.h"
#include "dialogs.h"
#include "gridview.h"
#include "record.h"

#include <QSqlQuery>

namespace administracao {

namespace {
// The table name used in the text of the audit events.
const QString tabela = QStringLiteral("tbClassificacao");
}

TfmClassificacao::TfmClassificacao(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmClassificacao>())
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Classificação"));
    Record::Definition def = Datasets::tbClassificacao();
    // Codes are not unique in the table: a row is told apart by all its values,
    // so a change or a deletion reaches the one row shown.
    def.key = {"codigo", "descricao", "valhextra", "valhextra1", "pontuacaoporvisita", "pontuacaocortesia"};
    // These two columns are handled as money amounts in the record.
    def.money = {"valhextra", "valhextra1"};
    tbClassificacao = Datasets::create(def, this);
    setDataset(tbClassificacao);
    DtsPadrao->bind(form->DBEdit1, "descricao");
    DtsPadrao->bind(form->DBEdit2, "pontuacaoporvisita");
    DtsPadrao->bind(form->DBEdit3, "pontuacaocortesia");
    DtsPadrao->bind(form->DBEdit4, "valhextra");
    DtsPadrao->bind(form->DBEdit5, "valhextra1");
    // Points take up to 10 digits and overtime values up to 10 digits or commas. edHoras takes two
    // digits, and edPreco, with 0, has no length limit.
    filtra(form->DBEdit2, "0-9", 10);
    filtra(form->DBEdit3, "0-9", 10);
    filtra(form->DBEdit4, "0-9,", 10);
    filtra(form->DBEdit5, "0-9,", 10);
    filtra(form->edHoras, "0-9", 2);
    filtra(form->edPreco, "0-9,", 0);
    setPesquisa(Pesquisas::classificacoes, 3);

    // The price grid has its own query on the same connection, and its :codigo parameter is set in
    // abrePrecos.
    tbPrecos = new GridQuery(QStringLiteral("tbPrecos"), this);
    tbPrecos->setConnection(dmDados->ConexaoBD());
    tbPrecos->setSql("SELECT cod_preco, cod_class, diasemana, qtdHora, " + Db::dinheiro("valor") +
                     ", diferenciado, ds FROM precos WHERE cod_class = :codigo ORDER BY diasemana, qtdHora");
    tbPrecos->setColumns({{"Dia", "ds"}, {"Horas", "qtdHora"}, {"Valor", "valor", "R$"}, {"Diferenciado", "diferenciado"}});
    tbPrecos->setKeyField("cod_preco");
    ligaGrade(form->DBGrid1, tbPrecos);
    // The prices follow the class shown: any data change of the class record may mean a different
    // class.
    connect(tbClassificacao, &Record::dataChanged, this, &TfmClassificacao::abrePrecos);

    connect(form->btAdicionar, &QPushButton::clicked, this, &TfmClassificacao::btAdicionarClick);
    connect(form->btRemover, &QPushButton::clicked, this, &TfmClassificacao::btRemoverClick);

    // Shaped once, from the charging mode as the parameter row holds it now.
    QString modo;
    // If this read fails, modo stays empty and the form is shaped from formaHoraExtra of an empty
    // text.
    executaUnidade([&] { modo = Db::scalar(dmDados->ConexaoBD(), "SELECT tabprecos FROM parametr LIMIT 1").toString(); });
    const FormaHoraExtra f = formaHoraExtra(modo);
    form->GroupBox2->setVisible(f.grupoVisivel);
    form->Label5->setVisible(f.edit1Visivel);
    form->DBEdit4->setVisible(f.edit1Visivel);
    form->DBEdit4->setEnabled(f.edit1Habilitado);
    form->Label5->setText(f.rotulo1);
    form->Label6->setVisible(f.edit2Visivel);
    form->DBEdit5->setVisible(f.edit2Visivel);
    form->DBEdit5->setEnabled(f.edit2Habilitado);
    resize(720, 480);
}

TfmClassificacao::~TfmClassificacao() = default;

QString TfmClassificacao::recusaExclusao()
{
    return QStringLiteral("Não é possível excluir, pois existem apartamentos com esta classificação!");
}

void TfmClassificacao::abrePrecos()
{
    // With no active record the grid is opened for an empty code.
    const QString classe = tbClassificacao->isActive() ? tbClassificacao->value("codigo").toString() : QString();
    // Skips the reload when the class is the same, so editing other fields does not requery the
    // grid.
    if (m_precosAbertos && classe == m_classePrecos)
        return;
    m_classePrecos = classe;
    m_precosAbertos = true;
    tbPrecos->setParam("codigo", classe);
    executaUnidade([&] { tbPrecos->open(); });
}

void TfmClassificacao::ActIncluirExecute()
{
    T_FPai::ActIncluirExecute();
    if (tbClassificacao->state() == Record::Insert)
        form->DBEdit1->setFocus();
}

void TfmClassificacao::ActAlterarExecute()
{
    // Only a loaded row that is being browsed can be changed.
    if (!tbClassificacao->isBrowsing() || tbClassificacao->isEmpty())
        return;
    // The event is committed before the edit starts. If the unit fails, the form never enters edit
    // mode.
    if (!executaUnidade([] {
            gravaEventoCadastro(QStringLiteral("Alteração dos dados da tabela ") + tabela);
            dmDados->Commit();
        }))
        return;
    T_FPai::ActAlterarExecute();
}

bool TfmClassificacao::ActGravarExecute()
{
    // Changes to an existing row need no new code, so they go straight to the base save.
    if (tbClassificacao->state() != Record::Insert)
        return T_FPai::ActGravarExecute();
    // Another station may have drawn the same code since this one was drawn: a new one is drawn.
    const QSqlDatabase db = dmDados->ConexaoBD();
    bool gravou = false;
    executaUnidade([&] {
        gravaUnico(
            db, QStringLiteral("classif"),
            [&]() -> std::optional<Recusa> {
                // When another class already holds the code, a new one is drawn before the insert.
                if (Classificacoes::classes(db, tbClassificacao->value("codigo").toString()) > 0)
                    tbClassificacao->setValue("codigo", ProximoCodigo(db, "classif", "codigo", "00000"));
                return std::nullopt;
            },
            [&] { gravou = T_FPai::ActGravarExecute(); });
    });
    // False when the unit failed or the base save did not complete.
    return gravou;
}

std::optional<Recusa> TfmClassificacao::confereExclusao()
{
    if (Classificacoes::apartamentos(dmDados->ConexaoBD(), tbClassificacao->value("codigo").toString()) > 0)
        return Recusa{Recusa::Aviso, recusaExclusao()};
    return std::nullopt;
}

void TfmClassificacao::excluiComplementos()
{
    // The room check is repeated inside the delete's unit, since a room may have taken the class
    // after confereExclusao ran. Prices are deleted only when this row is the last holder of its
    // code, or no row holds it.
    const QSqlDatabase db = dmDados->ConexaoBD();
    const QString codigo = tbClassificacao->value("codigo").toString();
    if (Classificacoes::apartamentos(db, codigo) > 0)
        throw RecordError(recusaExclusao());
    // A code another class still holds keeps its prices.
    if (Classificacoes::classes(db, codigo) <= 1)
        Db::exec(db, "DELETE FROM precos WHERE cod_class = :c", {{"c", codigo}});
}

void TfmClassificacao::btAdicionarClick()
{
    // Parsed before any check, because the hours are the first refusal tested below.
    const std::optional<int> horas = Formats::paraInteiro(form->edHoras->text());
    ProjecaoPrecos p;
    // Each checked box adds its position as a day number: CheckBox1 gives 1 and CheckBox9 gives 9.
    const QCheckBox *dias[] = {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4, form->CheckBox5,
                               form->CheckBox6, form->CheckBox7, form->CheckBox8, form->CheckBox9};
    for (int i = 0; i < 9; ++i)
        if (dias[i]->isChecked())
            p.dias << i + 1;
    // Every refusal is known before anything is written; its box comes after the commit.
    std::optional<Recusa> recusa;
    // The refusals are tested in order: hours, then a selected class, then not editing, then the
    // price. The price is read only when at least one day is checked.
    if (!horas) {
        recusa = Recusa{Recusa::Erro, QStringLiteral("Valor digitado no campo hora é inválido!")};
    } else if (!tbClassificacao->isActive() || (tbClassificacao->isBrowsing() && tbClassificacao->isEmpty())) {
        recusa = Recusa{Recusa::Aviso, QStringLiteral("Selecione uma tabela de classificação!")};
    } else if (tbClassificacao->isEditing()) {
        recusa = Recusa{Recusa::Aviso, QStringLiteral("Salve o registro antes de cadastrar os preços!")};
    } else if (!p.dias.isEmpty()) {
        const QString texto = form->edPreco->text();
        const std::optional<double> preco = Formats::paraNumero(texto);
        if (!preco)
            recusa = Recusa{Recusa::Erro, QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(texto)};
        else if (!Dinheiro::limitado(*preco))
            recusa = Recusa{Recusa::Erro, Formats::valorAcimaDoLimite()};
        else
            p.preco = Dinheiro::fromReais(*preco);
    }
    // p is completed only without a refusal, and that is also the only case in which horas is
    // known to hold a value.
    if (!recusa) {
        p.classe = tbClassificacao->value("codigo").toString();
        p.horas = *horas;
        p.diferenciado = form->ckDiferenciado->isChecked();
    }
    // The audit event is logged and committed even when there is a refusal. Only the projection is
    // skipped.
    const bool ok = executaUnidade([&] {
        gravaEventoCadastro(QStringLiteral("INCLUSÃO dos dados da tabela ") + tabela);
        if (!recusa)
            Classificacoes::projeta(dmDados->ConexaoBD(), p);
        dmDados->Commit();
    });
    // The box appears only once the unit has succeeded, so it never hides a database error.
    if (ok && recusa)
        recusa->mostra(Dialogs::get());
    // The grid is refreshed whatever the outcome.
    executaLeitura([&] { tbPrecos->refresh(); });
}

void TfmClassificacao::btRemoverClick()
{
    // With an empty grid no id is taken, and the confirmation question is skipped.
    const QVariant preco = tbPrecos->isEmpty() ? QVariant() : tbPrecos->value("cod_preco");
    if (preco.isValid() && !Dialogs::yesNo(QStringLiteral("Deseja excluir esse item?")))
        return;
    // The event is logged and committed even when no row was selected, and in that case nothing is
    // deleted.
    executaUnidade([&] {
        gravaEventoCadastro(QStringLiteral("REMOÇÃO dos dados da tabela ") + tabela);
        if (preco.isValid())
            Db::exec(dmDados->ConexaoBD(), "DELETE FROM precos WHERE cod_preco = :id", {{"id", preco}});
        dmDados->Commit();
    });
    executaLeitura([&] { tbPrecos->refresh(); });
}

} // namespace administracao
