/*
 * Lets the user filter the stays in movaptos by one or two conditions picked in combo boxes, then
 * either lists the matching rows in a grid with totals or prints them. Each condition is a field
 * index into campos, an operator index into operadores, and a value from a list that opcoes loads
 * for that field. consulta turns the conditions into SQL with bound values. The combos are enabled
 * one after another, and every change calls fecha, so the grid and totals never show rows from an
 * older filter. mostra reads the rows away from the window thread into the Linhas model and sums
 * them with Somas as they arrive.
 */
#include "fmrelmovaptos.h"
#include "ui_fmrelmovaptos.h"

#include "database.h"
#include "fmrelmovaptosq.h"
#include "gerencial.h"
#include "reportform.h"
#include "titleband.h"

#include <QGuiApplication>
#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QThreadPool>

const QList<TfmRelmovaptos::Campo> &TfmRelmovaptos::campos()
{
    // Condicao::campo and the field combos' indices are positions in this list, so its order must
    // match what those combos show; the type decides how values are listed and compared.
    static const QList<Campo> lista{{"Número", "numero", Texto},
                                    {"Data de entrada", "datahora_e", DataHora},
                                    {"Data de Saída", "datahora_s", DataHora},
                                    {"Hóspede", "idhospede", Hospede},
                                    {"Classificação", "classificacao", Texto},
                                    {"Quantidade de horas", "qtd_horas", Inteiro},
                                    {"Valor da Hospedagem", "v_hospedagem", Dinheiro_},
                                    {"Porcentagem de desconto", "perc_desc", Inteiro},
                                    {"Valor do desconto", "v_desconto", Dinheiro_},
                                    {"Valor consumo", "v_consumo", Dinheiro_},
                                    {"Valor fiado", "v_fiado", Dinheiro_},
                                    {"Total da conta", "total_conta", Dinheiro_},
                                    {"Dinheiro", "dinheiro", Dinheiro_},
                                    {"Cheque", "cheque", Dinheiro_},
                                    {"Cartão", "cartao", Dinheiro_},
                                    {"Fiado", "fiado", Dinheiro_},
                                    {"Troco", "troco", Dinheiro_},
                                    {"Operador", "operador", Texto},
                                    {"Tipo UH", "tipouh", Texto}};
    return lista;
}

const QList<std::pair<QString, QString>> &TfmRelmovaptos::operadores()
{
    // Condicao::operador indexes this list; the first member is shown to the user and the second
    // goes into the SQL.
    static const QList<std::pair<QString, QString>> lista{{"Igual", "="},      {"Maior", ">"},
                                                          {"Maior ou iqual", ">="}, {"Menor", "<"},
                                                          {"Menor iqual", "<="}, {"Diferente", "<>"}};
    return lista;
}

namespace {

// The column as it is compared: FLOAT money rounded to the centavo, so a value
// picked from the list matches the rows that hold it.
QString expressao(const TfmRelmovaptos::Campo &c)
{
    const QString col = QStringLiteral("m.") + QLatin1String(c.coluna);
    // Only money columns are wrapped; the same rounding is used in opcoes and in consulta, so a
    // listed value and the compared column agree.
    return c.tipo == TfmRelmovaptos::Dinheiro_ ? QStringLiteral("round(cast(%1 as double), 2)").arg(col) : col;
}

// The grid's money columns (the only fractional ones) to the centavo: the
// default text keeps six digits ("12.345,7").
class Centavos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // Any double is formatted as money; values of other types keep the default text.
        if (value.typeId() == QMetaType::Double)
            return Formats::milhar(Dinheiro::fromReais(value.toDouble()));
        return QStyledItemDelegate::displayText(value, locale);
    }
};

QString colunasGrade()
{
    // mostra reads rows by the names in Linhas::campos, so a column added here is read only if its
    // name is also listed there; the guest's name comes back as hospede.
    QStringList c{"m.numero", "h.nome as hospede", "m.datahora_e", "m.datahora_s", "m.classificacao", "m.qtd_horas"};
    for (const char *d : {"v_hospedagem", "v_consumo"})
        c << Db::dinheiro(QStringLiteral("m.") + d);
    c << "m.perc_desc";
    for (const char *d : {"v_desconto", "v_fiado", "dinheiro", "cheque", "cartao", "fiado", "troco"})
        c << Db::dinheiro(QStringLiteral("m.") + d);
    c << "m.operador" << "m.tipouh" << Db::dinheiro("m.total_conta") << "m.idhospede";
    return c.join(QStringLiteral(", "));
}

} // namespace

QList<TfmRelmovaptos::Opcao> TfmRelmovaptos::opcoes(const QSqlDatabase &db, int campo)
{
    const Campo &c = campos().at(campo);
    QList<Opcao> out;
    // Guests are listed by name, and only those with at least one stay; the id is the value
    // compared against m.idhospede.
    if (c.tipo == Hospede) {
        QSqlQuery q = Db::exec(db, QStringLiteral("select idhospede, nome from hospedes where idhospede in "
                                                  "(select idhospede from movaptos) order by nome"));
        while (q.next())
            out << Opcao{q.value(1).toString(), q.value(0)};
        return out;
    }
    const QString e = expressao(c);
    // These are distinct values of the compared expression, so 12.341 and 12.344 collapse into one
    // entry, 12.34; NULLs are left out because no operator would match them.
    QSqlQuery q = Db::exec(db, QStringLiteral("select distinct %1 from movaptos m where %2 is not null order by 1")
                                   .arg(e, QStringLiteral("m.") + QLatin1String(c.coluna)));
    while (q.next()) {
        const QVariant v = q.value(0);
        QString texto;
        // Date and time values are shown to the second, and money is rounded again before display.
        if (c.tipo == DataHora)
            texto = Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn:ss"), v.toDateTime());
        else if (c.tipo == Dinheiro_)
            texto = Reports::fieldText(Formats::arredonda(v.toDouble()));
        else
            texto = Reports::fieldText(v);
        out << Opcao{texto, v};
    }
    return out;
}

TfmRelmovaptos::Consulta TfmRelmovaptos::consulta(const Condicao &c1, bool ou, const std::optional<Condicao> &c2)
{
    auto termo = [](const Condicao &c, const char *nome) {
        // For example, campo 9 (Valor consumo) with operador 1 gives round(cast(m.v_consumo as
        // double), 2) > :valor1.
        return expressao(campos().at(c.campo)) + QLatin1Char(' ') + operadores().at(c.operador).second
               + QStringLiteral(" :") + QLatin1String(nome);
    };
    auto valor = [](const Condicao &c) {
        // Money values are rounded to match the rounded column, so Igual on a listed value finds
        // the rows that hold it.
        return campos().at(c.campo).tipo == Dinheiro_ ? QVariant(Formats::arredonda(c.valor.toDouble())) : c.valor;
    };
    QString sql = QStringLiteral("select %1 from movaptos m left join hospedes h on h.idhospede = m.idhospede where ")
                      .arg(colunasGrade())
                  + termo(c1, "valor1");
    QVariantMap binds{{"valor1", valor(c1)}};
    if (c2) {
        // With only two terms there is no precedence to settle, so no parentheses are needed.
        sql += (ou ? QStringLiteral(" or ") : QStringLiteral(" and ")) + termo(*c2, "valor2");
        binds.insert("valor2", valor(*c2));
    }
    return {sql, binds};
}

// The rows "&Visualizar" read, as the grid shows them.
class TfmRelmovaptos::Linhas : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    QStringList titulos;
    QList<QVariantList> linhas;
    // The model is a flat table: only the invisible root has rows and columns.
    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(linhas.size()); }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(campos.size()); }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        // value gives an empty QVariant past the end of a row, and every role other than display
        // gets nothing.
        return papel == Qt::DisplayRole && i.isValid() ? linhas.at(i.row()).value(i.column()) : QVariant();
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole)
            return secao < titulos.size() ? titulos.at(secao) : campos.value(secao);
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    void troca(QList<QVariantList> novas)
    {
        // The old rows are swapped out between the reset calls, so views never see a half-changed
        // model.
        beginResetModel();
        linhas.swap(novas);
        endResetModel();
        // A hundred thousand rows take a while to free: that happens on another
        // thread, so the window answers (and the next run's progress shows) at once.
        if (!novas.isEmpty())
            QThreadPool::globalInstance()->start([velhas = std::move(novas)]() mutable { velhas.clear(); });
    }
    // The fields of the filter's query, in its order.
    static inline const QStringList campos{"numero",      "hospede",    "datahora_e", "datahora_s", "classificacao",
                                           "qtd_horas",   "v_hospedagem", "v_consumo", "perc_desc", "v_desconto",
                                           "v_fiado",     "dinheiro",   "cheque",     "cartao",     "fiado",
                                           "troco",       "operador",   "tipouh",     "total_conta", "idhospede"};
};

// The model is owned by the dialog and kept for its whole lifetime; each run only swaps its rows.
TfmRelmovaptos::TfmRelmovaptos(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmRelmovaptos>()), m_db(db), m_model(new Linhas(this))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Movimentações dos apartamentos"));
    TitleBand::apply(ui->Panel1, ui->Label2);
    ui->DBGrid1->setItemDelegate(new Centavos(ui->DBGrid1));
    connect(ui->buVisualizar, &QPushButton::clicked, this, &TfmRelmovaptos::VisualizarClick);
    connect(ui->buRelatorio, &QPushButton::clicked, this, &TfmRelmovaptos::RelatorioClick);
    connect(ui->buFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btLimpar1, &QPushButton::clicked, this, &TfmRelmovaptos::LimparClick);
    connect(ui->btLimpar2, &QPushButton::clicked, this, &TfmRelmovaptos::Limpar2Click);
    // LimparClick fills the combos before the activated signals are connected; activated fires
    // only on user choices, so these programmatic changes run no handlers.
    LimparClick();
    connect(ui->combocampo, &QComboBox::activated, this, &TfmRelmovaptos::combocampoChange);
    connect(ui->combooperador, &QComboBox::activated, this, &TfmRelmovaptos::combooperadorChange);
    connect(ui->combo1, &QComboBox::activated, this, &TfmRelmovaptos::combo1Change);
    connect(ui->ComboBox3, &QComboBox::activated, this, &TfmRelmovaptos::ComboBox3Change);
    connect(ui->combocampo2, &QComboBox::activated, this, &TfmRelmovaptos::combocampo2Change);
    connect(ui->combooperador2, &QComboBox::activated, this, &TfmRelmovaptos::combooperador2Change);
    connect(ui->Combo2, &QComboBox::activated, this, &TfmRelmovaptos::fecha);
    // On opening only the first column can be chosen.
    ui->ComboBox3->setEnabled(false);
}

TfmRelmovaptos::~TfmRelmovaptos() = default;

void TfmRelmovaptos::fecha()
{
    // The grid is detached before the rows are dropped, so it holds no model while the data
    // changes.
    ui->DBGrid1->setModel(nullptr);
    m_model->troca({});
    // The totals are those of the rows shown: none now.
    totais(nullptr);
}

void TfmRelmovaptos::enche(int campo, QComboBox *lista, QList<Opcao> &opcoes)
{
    // The combo and the option list are cleared together so their indices stay aligned; a negative
    // field index leaves both empty.
    lista->clear();
    opcoes.clear();
    if (campo < 0)
        return;
    Gerencial::protege(m_db, [&] { opcoes = TfmRelmovaptos::opcoes(m_db, campo); });
    for (const Opcao &o : opcoes)
        lista->addItem(o.texto);
    // No entry is preselected, so condicao finds no value until the user picks one.
    lista->setCurrentIndex(-1);
}

void TfmRelmovaptos::combocampoChange()
{
    fecha();
    ui->combooperador->setEnabled(true);
    // Picking a field loads its values, but the value list stays disabled until an operator is
    // chosen; the order is field, operator, value, then connector.
    enche(ui->combocampo->currentIndex(), ui->combo1, m_opcoes1);
    ui->combo1->setEnabled(false);
}

void TfmRelmovaptos::combooperadorChange()
{
    fecha();
    ui->combo1->setEnabled(true);
}

void TfmRelmovaptos::combo1Change()
{
    fecha();
    ui->ComboBox3->setEnabled(true);
}

void TfmRelmovaptos::ComboBox3Change()
{
    fecha();
    const QString t = ui->ComboBox3->currentText();
    // The second field is offered only when e or ou is chosen.
    ui->combocampo2->setEnabled(t == QLatin1String("e") || t == QLatin1String("ou"));
}

void TfmRelmovaptos::combocampo2Change()
{
    fecha();
    ui->combooperador2->setEnabled(true);
    // The second condition loads its own options into m_opcoes2, following the same steps as the
    // first.
    enche(ui->combocampo2->currentIndex(), ui->Combo2, m_opcoes2);
    ui->Combo2->setEnabled(false);
}

void TfmRelmovaptos::combooperador2Change()
{
    fecha();
    ui->Combo2->setEnabled(true);
}

namespace {
void preenche(QComboBox *c, const QStringList &itens)
{
    c->clear();
    c->addItems(itens);
    // Index -1 leaves the combo with nothing selected.
    c->setCurrentIndex(-1);
}
QStringList titulos()
{
    QStringList t;
    for (const TfmRelmovaptos::Campo &c : TfmRelmovaptos::campos())
        t << QString::fromUtf8(c.titulo);
    return t;
}
QStringList nomesOperadores()
{
    QStringList t;
    for (const auto &o : TfmRelmovaptos::operadores())
        t << o.first;
    return t;
}
} // namespace

void TfmRelmovaptos::LimparClick()
{
    fecha();
    preenche(ui->combocampo, titulos());
    preenche(ui->combooperador, nomesOperadores());
    ui->combo1->clear();
    m_opcoes1.clear();
    ui->combooperador->setEnabled(false);
    ui->combo1->setEnabled(false);
    ui->combocampo->setEnabled(true);
    // Clearing the first condition also clears the second.
    Limpar2Click();
}

void TfmRelmovaptos::Limpar2Click()
{
    fecha();
    preenche(ui->combocampo2, titulos());
    preenche(ui->combooperador2, nomesOperadores());
    ui->Combo2->clear();
    m_opcoes2.clear();
    preenche(ui->ComboBox3, {QStringLiteral("e"), QStringLiteral("ou")});
    // The connector is enabled here, but the constructor disables it again after its own call to
    // LimparClick.
    ui->ComboBox3->setEnabled(true);
    ui->combocampo2->setEnabled(false);
    ui->combooperador2->setEnabled(false);
    ui->Combo2->setEnabled(false);
}

std::optional<TfmRelmovaptos::Condicao> TfmRelmovaptos::condicao(const QComboBox *campo, const QComboBox *oper,
                                                                 const QComboBox *valor,
                                                                 const QList<Opcao> &opcoes) const
{
    // An unset combo, or a value index beyond the loaded options, means there is no condition; the
    // value comes from opcoes, not from the text shown.
    if (campo->currentIndex() < 0 || oper->currentIndex() < 0 || valor->currentIndex() < 0
        || valor->currentIndex() >= opcoes.size())
        return std::nullopt;
    return Condicao{campo->currentIndex(), oper->currentIndex(), opcoes.at(valor->currentIndex()).valor};
}

void TfmRelmovaptos::VisualizarClick()
{
    modo = 1;
    ExecutaFiltro();
}

void TfmRelmovaptos::RelatorioClick()
{
    modo = 2;
    ExecutaFiltro();
}

struct TfmRelmovaptos::Somas {
    int horas = 0;
    Dinheiro consumo, desconto, fiado, dinheiro, cheque, total;
    void soma(const QVariantList &l)
    {
        // The columns' places, looked up once rather than for every row.
        static const auto lugar = [](const char *campo) { return int(Linhas::campos.indexOf(QLatin1String(campo))); };
        // These are positions in Linhas::campos: qtd_horas 5, v_consumo 7, v_desconto 9, dinheiro
        // 11, cheque 12, fiado 14 and total_conta 18.
        static const int iHoras = lugar("qtd_horas"), iConsumo = lugar("v_consumo"), iDesconto = lugar("v_desconto"),
                         iFiado = lugar("fiado"), iDinheiro = lugar("dinheiro"), iCheque = lugar("cheque"),
                         iTotal = lugar("total_conta");
        horas += l.value(iHoras).toInt();
        consumo += Gerencial::dinheiro(l.value(iConsumo));
        desconto += Gerencial::dinheiro(l.value(iDesconto));
        fiado += Gerencial::dinheiro(l.value(iFiado));
        dinheiro += Gerencial::dinheiro(l.value(iDinheiro));
        cheque += Gerencial::dinheiro(l.value(iCheque));
        total += Gerencial::dinheiro(l.value(iTotal));
    }
};

void TfmRelmovaptos::totais(const Somas *somas)
{
    // Without somas every label is blanked; the zeroed Somas only gives the formatting calls a
    // value to work on.
    auto escreve = [somas](QLabel *l, const QString &t) { l->setText(somas ? t : QString()); };
    const Somas s = somas ? *somas : Somas{};
    escreve(ui->lbTotalHoras, QString::number(s.horas));
    escreve(ui->lbTotalConsumo, Formats::reais(s.consumo));
    escreve(ui->lbTotalDesconto, Formats::reais(s.desconto));
    escreve(ui->lbTotalFiado, Formats::reais(s.fiado));
    escreve(ui->lbTotalDinheiro, Formats::reais(s.dinheiro));
    escreve(ui->lbTotalCheque, Formats::reais(s.cheque));
    escreve(ui->lbTotalGeral, Formats::reais(s.total));
}

// The stays are read away from the window thread, as the report reads its
// rows, and added up a slice at a time as they come: the window keeps
// answering, and past a moment a progress window can cancel the reading,
// which then shows nothing.
void TfmRelmovaptos::mostra(const Consulta &c)
{
    // The binds are copied into the lambda, so the source does not depend on c staying alive.
    Reports::SqlSource fonte(m_db, c.sql, [binds = c.binds] { return binds; });
    fonte.begin();
    QList<QVariantList> linhas;
    Somas somas;
    // awaitWork calls this lambda again while it returns false, and true means the reading has
    // finished; any false result from awaitWork is treated as not finished, so the query is
    // stopped and nothing is shown.
    const bool lido = Reports::awaitWork(
        [&] {
            // Until the query has answered, there is nothing to read.
            if (!fonte.answered())
                return false;
            QElapsedTimer fatia;
            fatia.start();
            // Rows are taken in slices of about 25 ms and each is summed as it is read, before
            // returning false to be called again.
            while (fatia.elapsed() < 25) {
                if (!fonte.next())
                    return true;
                QVariantList l;
                l.reserve(Linhas::campos.size());
                for (const QString &campo : Linhas::campos)
                    l << fonte.value(campo);
                somas.soma(l);
                linhas << std::move(l);
            }
            return false;
        },
        QStringLiteral("Lendo as movimentações..."), this);
    // When the read did not finish, the grid stays empty, as fecha left it.
    if (!lido) {
        fonte.stop();
        return;
    }
    totais(&somas);
    m_model->titulos = {"Número",        "Hóspede",     "Entrada",           "Saída",
                        "Classificação", "Horas",       "Hospedagem R$",     "Consumo R$",
                        "Perc desconto (%)", "Desconto R$", "Val fiado R$", "dinheiro R$ ",
                        "Cheque R$",     "Cartão",      "Fiado R$",          "Troco R$",
                        "Operador",      "tipouh"};
    m_model->troca(std::move(linhas));
    ui->DBGrid1->setModel(m_model);
    // The 18 titles cover columns 0 to 17, so total_conta and idhospede at 18 and 19 are hidden;
    // they stay in each row, and total_conta feeds the totals.
    for (int i = int(m_model->titulos.size()); i < m_model->columnCount(); ++i)
        ui->DBGrid1->hideColumn(i);
}

void TfmRelmovaptos::ExecutaFiltro()
{
    // fecha runs first, so a filter that fails or is incomplete leaves no old rows on screen.
    Gerencial::protege(m_db, [this] {
        fecha();
        const std::optional<Condicao> c1 = condicao(ui->combocampo, ui->combooperador, ui->combo1, m_opcoes1);
        if (!c1) {
            modo = 0;
            return;
        }
        const QString conector = ui->ComboBox3->currentText();
        std::optional<Condicao> c2;
        // With a connector chosen but the second condition incomplete, c2 stays empty and only the
        // first condition filters.
        if (ui->ComboBox3->currentIndex() >= 0)
            c2 = condicao(ui->combocampo2, ui->combooperador2, ui->Combo2, m_opcoes2);
        // Anything other than e joins with or; with no connector, c2 is empty and this flag is
        // unused.
        const bool ou = conector != QLatin1String("e");
        if (modo == 1) {
            mostra(consulta(*c1, ou, c2));
        } else if (modo == 2) {
            const Consulta c = consulta(*c1, ou, c2);
            // The print form gets the same SQL and binds that the grid would use.
            TfmRelmovaptosq form(m_db, c.sql, c.binds, Reports::HeaderData::fromDatabase(m_db));
            Reports::run(form.QuickRep1, this);
        }
        modo = 0;
    });
    // modo is reset again outside protege, so it is 0 even when the lambda does not reach its end.
    modo = 0;
}
