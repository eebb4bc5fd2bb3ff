/*
 * Registration datasets are declared here as Record definitions, together with the rule hooks they
 * run and a query that finds a table's first free code. Each definition starts from simple(),
 * which sets the name, the table and a single key field that also names the parameter. The
 * factories then add hooks, composite keys, writable columns, lookups, widths, masks or money
 * columns. The guest hooks share state through a dynamic property on the Record, so
 * tbHospedeAfterInsert must run before tbHospedeAfterPost on the same object. create() builds any
 * of these records on the data module's connection.
 */
#include "datasets.h"

#include "clock.h"
#include "database.h"
#include "modulodados.h"
#include "rotinas.h"

#include <cmath>
#include <stdexcept>

QString ProximoCodigo(const QSqlDatabase &db, const QString &tabela, const QString &campo, const QString &mascara)
{
    // The width is 1 to 9, so the largest code, 10^width - 1, stays at or below 999999999; "",
    // "0A0" and a ten-zero mask are all rejected.
    const int largura = int(mascara.size());
    if (largura < 1 || largura > 9 || mascara.count('0') != largura)
        throw std::invalid_argument("ProximoCodigo: the mask must be made of zeros");
    // Table and field go into the SQL text itself, so they are quoted as identifiers, while the
    // format, the maximum and the width travel as bound values.
    const QString t = Db::quoteIdentifier(tabela);
    const QString c = Db::quoteIdentifier(campo);
    // The first free code is 1 or follows a code in use, so only those are tried.
    const QVariant n = Db::scalar(db,
        "SELECT MIN(livre.n) FROM ("
        " SELECT 1 AS n"
        " UNION ALL SELECT CAST(usado." + c + " AS UNSIGNED) + 1 FROM " + t + " usado"
        " WHERE usado." + c + " REGEXP :formato"
        ") livre"
        " WHERE livre.n <= :maximo"
        " AND NOT EXISTS (SELECT 1 FROM " + t + " x WHERE x." + c + " = LPAD(livre.n, :largura, '0'))",
        {{"formato", QStringLiteral("^[0-9]{%1}$").arg(largura)},
         {"maximo", qlonglong(std::pow(10, largura)) - 1},
         {"largura", largura}});
    // MIN over no rows is NULL: every candidate is taken or too large, e.g. mask "0" with 1 to 9
    // in use leaves only 10, which exceeds 9.
    if (n.isNull())
        throw DbError(0, QStringLiteral("Não há mais códigos livres na tabela %1").arg(tabela));
    // Pads with zeros to the mask's width: 3 at width 5 gives "00003".
    return QStringLiteral("%1").arg(n.toLongLong(), largura, 10, QChar('0'));
}

QString ProximoCodigo(const QString &tabela, const QString &campo, const QString &mascara)
{
    return ProximoCodigo(dmDados->ConexaoBD(), tabela, campo, mascara);
}

void tbClassificacaoAfterInsert(Record &r)
{
    // Uses the record's own connection, so the lookup sees the same database session as the
    // record.
    r.setValue("codigo", ProximoCodigo(r.database(), "classif", "codigo", "00000"));
}

void tbFornecedorNewRecord(Record &r) { r.setValue("datacadastro", Clock::get().now().date()); }

// Whitespace-only text counts as empty, and a blank document or e-mail skips its check; nullopt
// accepts the row.
std::optional<Recusa> tbFornecedorBeforePost(const Record &r)
{
    if (r.value("razao").toString().trimmed().isEmpty())
        return Recusa{Recusa::Aviso, QStringLiteral("Favor informar a razão social")};
    const QString documento = r.value("documento").toString();
    if (!documento.trimmed().isEmpty() && !ValidaCNPJ(documento) && !ValidaCPF(documento))
        return Recusa{Recusa::Aviso, QStringLiteral("Favor informar um CPF ou CNPJ válido")};
    const QString email = r.value("email").toString();
    if (!email.trimmed().isEmpty() && !ValidaEmail(email))
        return Recusa{Recusa::Aviso, QStringLiteral("Favor informar um EMAIL válido")};
    return std::nullopt;
}

void tbConfMailNewRecord(Record &r) { r.setValue("idmail", 1); }

void tbDespesaAfterInsert(Record &r) { r.setValue("arquivomorto", "N"); }

namespace {
// Dynamic property name that carries the proposed default name from the insert hook to the post
// hook.
const char *defaultGuestName = "nomePadrao";
}

void tbHospedeAfterInsert(Record &r)
{
    // The table's next automatic key, which the server keeps live.
    QVariant next = Db::scalar(r.database(),
        "SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'hospedes'");
    // With no AUTO_INCREMENT value, the next key is MAX + 1, so an empty table gives "Cliente 1".
    if (next.isNull())
        next = Db::scalar(r.database(), "SELECT COALESCE(MAX(idhospede), 0) + 1 FROM hospedes");
    const QString nome = QStringLiteral("Cliente %1").arg(next.toLongLong());
    r.setValue("nome", nome);
    // Remembered so the post hook can tell whether the operator kept the default name.
    r.setProperty(defaultGuestName, nome);
}

void tbHospedeAfterPost(Record &r, bool inserted)
{
    const QString proposed = r.property(defaultGuestName).toString();
    // Cleared before any return, so a later post of the same record never reuses an old proposal.
    r.setProperty(defaultGuestName, QVariant());
    if (!inserted || proposed.isEmpty() || r.value("nome").toString() != proposed)
        return;
    // Another station may have taken the key we expected meanwhile.
    const QString nome = QStringLiteral("Cliente %1").arg(r.value("idhospede").toLongLong());
    // E.g. the proposal was "Cliente 41" but the insert returned 42: the row is renamed "Cliente
    // 42". When they match, nothing is written.
    if (nome != proposed)
        Db::exec(r.database(), "UPDATE hospedes SET nome = :nome WHERE idhospede = :id",
                 {{"nome", nome}, {"id", r.value("idhospede")}});
}

namespace Datasets {

namespace {
// The key field also names the parameter; definitions that need a different key or parameter
// overwrite these fields afterwards.
Record::Definition simple(const char *name, const char *table, const char *key)
{
    Record::Definition d;
    d.name = name;
    d.table = table;
    d.key = {key};
    d.parameter = key;
    return d;
}
} // namespace

Record::Definition tbHospede()
{
    auto d = simple("tbHospede", "hospedes", "idhospede");
    d.afterInsert = tbHospedeAfterInsert;
    d.afterPost = tbHospedeAfterPost;
    return d;
}

Record::Definition tbDigital()
{
    auto d = simple("tbDigital", "digital", "idhospede");
    // The key spans three fields while the parameter stays "idhospede".
    d.key = {"idhospede", "enginesdk", "dedo"};
    return d;
}

Record::Definition tbApto()
{
    auto d = simple("tbApto", "aptos", "codigo");
    // The lookup column nomeclassificacao is not among the writable columns.
    d.writable = {"numero", "descricao", "acessorios", "classificacao", "situacao", "datahora_e", "datahora_s",
                  "hospede", "data_rodizio", "idhospede", "tipouh", "chamar", "descricaochamar", "inicioarrumacao",
                  "desconto", "porta", "fechamentodaporta", "aberturadaporta", "situacaodaporta", "usarporta",
                  "tipohosp", "permitelimpeza", "descricaoparaportas", "observacao", "cortesia", "chamar1",
                  "descricaochamar1", "adiantamento"};
    // A subquery rather than a join: class codes are not unique, and a room is one row.
    d.lookups = {{"nomeclassificacao",
                  "SELECT classif.descricao FROM classif WHERE classif.codigo = aptos.classificacao LIMIT 1",
                  Record::Text}};
    d.widths = {{"observacao", 100}};
    return d;
}

Record::Definition tbClassificacao()
{
    auto d = simple("tbClassificacao", "classif", "codigo");
    d.afterInsert = tbClassificacaoAfterInsert;
    return d;
}

Record::Definition tbFornecedor()
{
    auto d = simple("tbFornecedor", "fornecedores", "codigo");
    d.onNewRecord = tbFornecedorNewRecord;
    d.beforePost = tbFornecedorBeforePost;
    return d;
}

Record::Definition tbEstoque()
{
    auto d = simple("tbEstoque", "estoque", "contador");
    d.widths = {{"descricao", 30}};
    d.money = {"custo", "venda"};
    return d;
}

Record::Definition tbFeriado()
{
    auto d = simple("tbFeriado", "feriados", "dia");
    d.masks = {{"dia", "00/00/9999;_"}};
    return d;
}

Record::Definition tbParametro()
{
    auto d = simple("tbParametro", "parametr", "idparametro");
    // Unlike the other definitions, this one carries no parameter.
    d.parameter.clear();
    d.masks = {{"tempoencerra", "09:99:99;_"}};
    return d;
}

Record::Definition tbExibeIMG() { return simple("tbExibeIMG", "exibeimag", "foto"); }
Record::Definition tbAgradeIMG() { return simple("tbAgradeIMG", "agradeimag", "foto"); }

Record::Definition tbPrato()
{
    auto d = simple("tbPrato", "pratos", "contador");
    d.money = {"valor"};
    return d;
}

Record::Definition tbLocaisAcesso() { return simple("tbLocaisAcesso", "locaisacesso", "idacesso"); }
Record::Definition tbControle() { return simple("tbControle", "controle", "idcontrole"); }
Record::Definition tbGrupoDespesa() { return simple("tbGrupoDespesa", "tbgrupodespesa", "idgrupodespesa"); }

Record::Definition tbDespesa()
{
    auto d = simple("tbDespesa", "tbdespesa", "iddespesa");
    d.afterInsert = tbDespesaAfterInsert;
    return d;
}

Record::Definition tbConfMail()
{
    auto d = simple("tbConfMail", "confmail", "idmail");
    // Fixed at 1, the same idmail that tbConfMailNewRecord gives a new row.
    d.parameterValue = 1;
    d.onNewRecord = tbConfMailNewRecord;
    return d;
}

Record *create(const Record::Definition &def, QObject *parent)
{
    // The parent given here takes ownership through QObject.
    return new Record(def, dmDados->ConexaoBD(), parent);
}

} // namespace Datasets
