/*
 * Collects a period and two choices, kinds of exception and kinds of operation, and prints the
 * matching log events. filtro turns the two choices into an SQL condition with its bound codes.
 * ActOKExecute adds the period to those binds and builds TfmRelAnormalq from them. When the report
 * was shown, it writes event "014" and commits. filtro is static and reads no control, so the
 * mapping from choices to SQL can be checked on its own.
 */
#include "fmrelanormal.h"
#include "ui_fmrelanormal.h"

#include "clock.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmrelanormalq.h"
#include "gerencial.h"
#include "titleband.h"

#include <QApplication>
#include <QStyle>

namespace {
// The item chosen in an editable box; -1 when the text was typed over it.
int escolhido(const QComboBox *c)
{
    // An index counts only while the box still shows that item's exact text; any edit after
    // picking it yields -1.
    const int i = c->currentIndex();
    return i >= 0 && c->currentText() == c->itemText(i) ? i : -1;
}
} // namespace

TfmRelAnormal::TfmRelAnormal(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmRelAnormal>()), m_db(db)
{
    // The wait cursor covers the form setup and is restored at the end of the constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui->setupUi(this);
    Gerencial::preparaDialogo(*this, ui->Panel1, ui->Label2, ui->buOK, ui->buCancelar);
    setWindowTitle(QStringLiteral("Relatório de Ocorrências"));
    Gerencial::periodoAteAgora(ui->edInicio, ui->edFim, 1);
    // Index 1 in both boxes is the pair that filtro maps to no condition, so by default every
    // event of the period prints.
    ui->combExcecoes->setCurrentIndex(1);
    ui->combRegOp->setCurrentIndex(1);
    connect(ui->buOK, &QPushButton::clicked, this, &TfmRelAnormal::ActOKExecute);
    QApplication::restoreOverrideCursor();
}

TfmRelAnormal::~TfmRelAnormal() = default;

TfmRelAnormal::Filtro TfmRelAnormal::filtro(int exc, const QString &textoExc, int op, const QString &textoOp)
{
    // A typed text in either box drops the whole condition, so every event of the period is
    // listed.
    if (exc < 0 || op < 0)
        return {};
    // The code of an item is the first three characters of its text; an item starting "ABC" binds
    // :excecao = "ABC".
    const QVariantMap x{{"excecao", textoExc.left(3)}};
    const QVariantMap c{{"operacao", textoOp.left(3)}};
    QVariantMap ambos = x;
    ambos.insert(c);
    const QString excecoes = QStringLiteral("tipo = 'A'");
    const QString excecao = QStringLiteral("(tipo = 'A' and codigo = :excecao)");
    const QString operacoes = QStringLiteral("tipo = 'O'");
    const QString operacao = QStringLiteral("(tipo = 'O' and codigo = :operacao)");
    // Index 0 is "none of this kind", 1 is "all of this kind", and 2 or more is the single code of
    // the chosen item.
    if (exc == 0) {
        if (op == 0)
            return {QStringLiteral("tipo = ' '"), {}};
        if (op == 1)
            return {operacoes, {}};
        return {operacao, c};
    }
    if (exc == 1) {
        if (op == 0)
            return {excecoes, {}};
        // All exceptions and all operations need no condition at all.
        if (op == 1)
            return {};
        // Every exception, and the operations of the chosen code only.
        return {QStringLiteral("(%1 or %2)").arg(excecoes, operacao), c};
    }
    if (op == 0)
        return {excecao, x};
    if (op == 1)
        return {QStringLiteral("(%1 or %2)").arg(excecao, operacoes), x};
    // Example: exception index 2 and operation index 3 give "((tipo = 'O' and codigo = :operacao)
    // or (tipo = 'A' and codigo = :excecao))", binding both three-letter codes.
    return {QStringLiteral("(%1 or %2)").arg(operacao, excecao), ambos};
}

void TfmRelAnormal::ActOKExecute()
{
    Gerencial::protege(m_db, [this] {
        const QString textoInicio = ui->edInicio->displayText(), textoFim = ui->edFim->displayText();
        // An unreadable period leaves the lambda before any query is built.
        const std::optional<std::pair<QDateTime, QDateTime>> p = Gerencial::lePeriodo(textoInicio, textoFim);
        if (!p)
            return;
        const auto &[inicio, fim] = *p;
        const Filtro f = filtro(escolhido(ui->combExcecoes), ui->combExcecoes->currentText(),
                                escolhido(ui->combRegOp), ui->combRegOp->currentText());
        QVariantMap binds = f.binds;
        // The period bounds are added to the filter's binds, so one map feeds every placeholder of
        // the report's query.
        binds.insert({{"inicio", inicio}, {"fim", fim}});
        const QString periodo = textoInicio + QStringLiteral(" a ") + textoFim;
        bool mostrado = false;
        {
            // Without dmDados the operator name is empty, and the report then shows its operator
            // column.
            TfmRelAnormalq form(m_db, f.condicao, binds, periodo, dmDados ? dmDados->NomeOperador : QString(),
                                Reports::HeaderData::fromDatabase(m_db));
            // The form exists only inside this block, so it is destroyed before the event is
            // written and committed.
            mostrado = Reports::run(form.QuickRep1, this);
        }
        // A run cancelled before its last page leaves no event.
        if (mostrado && dmDados) {
            dmDados->GravaAnormal(QStringLiteral("Relatório Ocorrências ") + periodo, dmDados->NomeOperador,
                                  QStringLiteral("O"), QStringLiteral("014"));
            Db::commit(m_db);
        }
    });
}
