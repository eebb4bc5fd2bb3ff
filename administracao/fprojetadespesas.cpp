#include "fprojetadespesas.h"
#include "apptitle.h"
#include "ui_fprojetadespesas.h"

#include "cadastros.h"
#include "clock.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmdespesas.h"
#include "formats.h"
#include "record.h"
#include "titleband.h"

#include <QApplication>

namespace administracao {

namespace ProjecaoDespesas {

QDate proximo(const QDate &d, const PlanoProjecao &p)
{
    if (!p.mensal)
        return d.addDays(p.intervalo);
    const QDate mes = QDate(d.year(), d.month(), 1).addMonths(1);
    for (int k = 0; k < 5; ++k) {
        const int dia = p.dia - k;
        if (dia >= 1 && dia <= mes.daysInMonth())
            return QDate(mes.year(), mes.month(), dia);
    }
    return d;
}

QList<QDate> vencimentos(const PlanoProjecao &p)
{
    // Checked first: a day or interval that cannot step would write rows on one date.
    if (p.mensal && (p.dia < 1 || p.dia > 31))
        throw RecordError(QStringLiteral("Informe um dia do mês entre 1 e 31!"));
    if (!p.mensal && p.intervalo < 1)
        throw RecordError(QStringLiteral("Informe um intervalo de pelo menos 1 dia!"));
    QList<QDate> datas;
    QDate d = p.inicial;
    if (p.parcelas >= 1) {
        for (int i = 0; i < p.parcelas; ++i, d = proximo(d, p))
            datas << d;
    } else {
        for (; d <= p.final; d = proximo(d, p))
            datas << d;
    }
    return datas;
}

QString obs(const QString &memorando, int i, int n)
{
    const QString numero = QStringLiteral("  %1/%2").arg(i).arg(n);
    return memorando.left(100 - numero.size()) + numero;
}

QVariant projeta(const QSqlDatabase &db, const PlanoProjecao &p, const QDate &hoje)
{
    const QList<QDate> datas = vencimentos(p);
    QVariant ultima;
    for (int i = 0; i < datas.size(); ++i) {
        QSqlQuery q = Db::exec(db,
                               "INSERT INTO tbdespesa (idgrupodespesa, idsubgrupodespesa, datalancamento, datavencimento, "
                               "publicado, quitada, origem, valor, obs, arquivomorto) VALUES (:g, :s, :l, :v, 'N', 'N', "
                               "'DESPESA', :valor, :obs, 'N')",
                               {{"g", p.grupo},
                                {"s", p.subgrupo},
                                {"l", hoje},
                                {"v", datas[i]},
                                {"valor", Formats::arredonda(p.valor)},
                                {"obs", obs(p.memorando, i + 1, int(datas.size()))}});
        ultima = q.lastInsertId();
    }
    return ultima;
}

} // namespace ProjecaoDespesas

TfProjetaDespesas::TfProjetaDespesas(QWidget *parent) : QDialog(parent), ui(new Ui::TfProjetaDespesas)
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    TitleBand::apply(ui->Panel1, ui->Label1);
    filtra(ui->Edit2, QStringLiteral("0-9"), 0);
    filtra(ui->Edit3, QStringLiteral("0-9"), 0);
    filtra(ui->Edit4, QStringLiteral("0-9"), 3);
    filtra(ui->JvCalcEdit1, QStringLiteral("0-9,"), 12);
    ui->Edit1->setMaxLength(100);
    const QDate hoje = Clock::get().now().date();
    ui->JvDatePickerEdit1->setDate(hoje);
    ui->JvDatePickerEdit2->setDate(hoje);
    categorias = new CategoriasDespesa(ui->dbGrupo, ui->dbSubGrupo, false, this);
    connect(ui->Edit4, &QLineEdit::editingFinished, this, &TfProjetaDespesas::Edit4Exit);
    connect(ui->actProjetar, &QPushButton::clicked, this, &TfProjetaDespesas::actProjetarExecute);
    connect(ui->actCancelar, &QPushButton::clicked, this, &TfProjetaDespesas::actCancelarExecute);
    executaUnidade([this] { categorias->abre(); });
}

TfProjetaDespesas::~TfProjetaDespesas() { delete ui; }

ProjecaoDespesas::PlanoProjecao TfProjetaDespesas::parametros() const
{
    ProjecaoDespesas::PlanoProjecao p;
    p.grupo = categorias->grupo();
    p.subgrupo = categorias->subgrupo();
    p.memorando = ui->Edit1->text();
    p.valor = Formats::paraNumero(ui->JvCalcEdit1->text()).value_or(0);
    p.inicial = ui->JvDatePickerEdit1->date();
    p.final = ui->JvDatePickerEdit2->date();
    p.parcelas = Formats::paraInteiro(ui->Edit4->text()).value_or(0);
    p.mensal = ui->RadioButton1->isChecked();
    p.dia = Formats::paraInteiro(ui->Edit2->text()).value_or(0);
    p.intervalo = Formats::paraInteiro(ui->Edit3->text()).value_or(0);
    return p;
}

void TfProjetaDespesas::Edit4Exit()
{
    if (!Formats::paraInteiro(ui->Edit4->text()))
        ui->Edit4->setText(QStringLiteral("0"));
}

void TfProjetaDespesas::actProjetarExecute()
{
    // Lists still holding what a failed unit took back: the operator sees them
    // read anew before anything is projected.
    if (categorias->velhas()) {
        executaUnidade([this] { categorias->abre(); });
        return;
    }
    const ProjecaoDespesas::PlanoProjecao p = parametros();
    try {
        ProjecaoDespesas::vencimentos(p);
    } catch (const RecordError &e) {
        Dialogs::warning(e.text());
        return;
    }
    const QSqlDatabase db = dmDados->ConexaoBD();
    QVariant ultima;
    // All or nothing: the instalments written before a failure go too.
    const bool ok = executaUnidade(
        [&] {
            ultima = ProjecaoDespesas::projeta(db, p, Clock::get().now().date());
            Db::commit(db);
        },
        QStringLiteral("Não foi possível gravar. Mensagem: \n"));
    if (!ok) {
        categorias->desfeita();
        return;
    }
    categorias->pendente = false;
    if (ultima.isValid())
        ultimaDespesa = ultima;
    Dialogs::information(QStringLiteral("Lançamentos efetuados!"));
}

void TfProjetaDespesas::actCancelarExecute() { reject(); }

void TfProjetaDespesas::done(int r)
{
    // A group or subgroup typed here and not yet committed by a projection.
    if (categorias->pendente) {
        executaUnidade([] { Db::commit(dmDados->ConexaoBD()); });
        categorias->pendente = false;
    }
    QDialog::done(r);
}

} // namespace administracao
