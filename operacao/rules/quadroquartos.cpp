#include "quadroquartos.h"

#include "database.h"
#include "despertador.h"

#include <QSqlQuery>

namespace operacao {

namespace {
// Every list joins the room's class, so a room whose class is gone is in none.
const QString sqlDesocupados = QStringLiteral(
    "select aptos.codigo, aptos.descricao as descapto, aptos.porta, aptos.usarporta, aptos.numero, aptos.chamar, "
    "aptos.classificacao, aptos.acessorios, aptos.Data_rodizio, aptos.Hospede, classif.descricao "
    "from aptos inner join classif on aptos.classificacao = classif.codigo "
    "where aptos.situacao = '0' order by ");
const QString porRodizio = QStringLiteral("aptos.data_rodizio");
const QString porNumero = QStringLiteral("aptos.numero");
} // namespace

QuadroQuartos::QuadroQuartos(const QSqlDatabase &db, QObject *parent) : QObject(parent), m_db(db)
{
    const QString codigo = QStringLiteral("codigo");
    for (GridQuery *q : {&qyDesocupados, &qyOcupados, &qyArrumando, &qyConsumo, &qyLocaisAcesso, &qyPrecosDesocupados}) {
        q->setParent(this);
        q->setConnection(db);
    }

    qyDesocupados.setSql(sqlDesocupados + porRodizio);
    // A free room is the operator's by its key alone: taken and free again, it is still the room chosen.
    qyDesocupados.holdChoice(codigo, {});
    // The calls as the lists show them, short enough to leave the guest room.
    const GridQuery::Column chamar{"Chamar", "chamar", {}, Qt::AlignLeft | Qt::AlignVCenter, false, 0, &Despertador::curto};
    qyDesocupados.setColumns({{"Número", "numero"}, {"Classificação", "descricao"}, {"Descrição", "descapto"}, chamar});

    qyOcupados.setSql(QStringLiteral(
        "select aptos.*, classif.pontuacaoporvisita, classif.pontuacaocortesia "
        "from aptos inner join classif on aptos.classificacao = classif.codigo "
        "where aptos.situacao = '1' order by aptos.numero"));
    // The operator's room is held with its stay: a refresh that drops it leaves no room chosen, never another.
    qyOcupados.holdChoice(codigo, {QStringLiteral("datahora_e")});
    qyOcupados.tag = 1; // until the window has been shown
    // Both occupied grids show this list; the one of the first page hides "Descrição" and "Saída".
    qyOcupados.setColumns({{"Número", "numero", {}, Qt::AlignCenter, false, 60}, {"Descrição", "descricao"},
                           {"Entrada", "datahora_e", "dd/mm hh:nn", Qt::AlignLeft | Qt::AlignVCenter, false, 125},
                           {"Saída", "datahora_s", "dd/mm hh:nn", Qt::AlignLeft | Qt::AlignVCenter, false, 125}, chamar,
                           {"Hóspede", "hospede"}, {"% Desc", "tipohosp"}});

    qyArrumando.setSql(QStringLiteral(
        "select aptos.numero, aptos.classificacao, aptos.codigo, aptos.datahora_s, aptos.iniciofaxina, "
        "classif.descricao, aptos.usarporta "
        "from aptos inner join classif on aptos.classificacao = classif.codigo "
        "where aptos.situacao = '2' order by aptos.numero"));
    // A cleaning is the operator's with its exit and its start: a room back in cleaning is another cleaning.
    qyArrumando.holdChoice(codigo, {QStringLiteral("datahora_s"), QStringLiteral("iniciofaxina")});
    qyArrumando.setColumns({{"Número", "numero"}, {"Início da Faxina", "iniciofaxina", "dd/mm/yyyy hh:nn", Qt::AlignLeft | Qt::AlignVCenter, false, 115},
                            {"Descrição", "descricao"}});

    qyConsumo.setSql(QStringLiteral("select descricao, quantidade, %1, operador, produto, contador, numero, datahora_e, "
                                    "prato from consumo where numero = :codigo order by contador")
                         .arg(Db::dinheiro(QStringLiteral("valor"))));
    qyConsumo.setKeyField(QStringLiteral("contador"));
    qyConsumo.setMaster(&qyOcupados, codigo, codigo);

    qyLocaisAcesso.setSql(QStringLiteral("select * from locaisacesso where situacao = 'A' order by descricao"));
    qyLocaisAcesso.setKeyField(QStringLiteral("idacesso"));
    qyLocaisAcesso.setColumns({{"Descrição", "descricao"}, {"Abertura", "datahoraabertura", {}, Qt::AlignLeft | Qt::AlignVCenter, false, 125}});

    qyPrecosDesocupados.setSql(QStringLiteral(
        "select cod_preco, cod_class, diasemana, qtdHora, %1, diferenciado, ds from precos "
        "where cod_class = :classificacao and diasemana = :pards order by diasemana, qtdhora")
                                   .arg(Db::dinheiro(QStringLiteral("valor"))));
    qyPrecosDesocupados.setKeyField(QStringLiteral("cod_preco"));
    qyPrecosDesocupados.setParam(QStringLiteral("pards"), QString());
    qyPrecosDesocupados.setMaster(&qyDesocupados, QStringLiteral("classificacao"), QStringLiteral("classificacao"));
    qyPrecosDesocupados.setColumns({{"Horas", "qtdhora", {}, Qt::AlignRight | Qt::AlignVCenter},
                                    {"Valor", "valor", "0.00", Qt::AlignRight | Qt::AlignVCenter}});
}

void QuadroQuartos::setOrdemNumero(bool numero)
{
    m_ordemNumero = numero;
    qyDesocupados.setSql(sqlDesocupados + (numero ? porNumero : porRodizio));
}

void QuadroQuartos::AtualizaDesocupados() { qyDesocupados.reopen(QStringLiteral("codigo")); }

void QuadroQuartos::AtualizaOcupados() { qyOcupados.reopen(QStringLiteral("codigo")); }

void QuadroQuartos::AtualizaArrumando() { qyArrumando.reopen(QStringLiteral("codigo")); }

void QuadroQuartos::AtualizaListas()
{
    qyDesocupados.refresh();
    qyArrumando.refresh();
    qyConsumo.refresh();
    AtualizaOcupados();
}

void QuadroQuartos::AtualizaConsumo() { qyConsumo.refresh(); }

int QuadroQuartos::ContaOcupados()
{
    return Db::scalar(m_db, QStringLiteral("select count(*) from aptos where situacao = '1'")).toInt();
}

int QuadroQuartos::ContaDesocupados()
{
    return Db::scalar(m_db, QStringLiteral("select count(*) from aptos where situacao = '0'")).toInt();
}

int QuadroQuartos::ContaConsumo()
{
    return Db::scalar(m_db, QStringLiteral("select count(*) from consumo where numero = :codigo"),
                      {{"codigo", qyOcupados.value(QStringLiteral("codigo"))}})
        .toInt();
}

QList<QuadroQuartos::Porta> QuadroQuartos::lePortas()
{
    // The key breaks ties, so two rooms with the same caption keep their icons.
    QSqlQuery q = Db::exec(m_db, QStringLiteral(
        "select descricaoparaportas, situacaodaporta from aptos order by descricaoparaportas, codigo"));
    QList<Porta> r;
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toString()});
    return r;
}

void QuadroQuartos::poeImagem(QStandardItem *item, const QString &situacaodaporta)
{
    const int imagem = situacaodaporta == QLatin1String("A") ? 0 : 1;
    item->setData(imagem, ImagemRole);
    if (imagem < m_imagens.size())
        item->setIcon(m_imagens[imagem]);
}

void QuadroQuartos::MontaListaPortas()
{
    const QList<Porta> lidas = lePortas();
    m_estadoPortas.clear();
    portas.clear();
    for (const Porta &p : lidas) {
        m_estadoPortas.append(p.situacao);
        auto *item = new QStandardItem(p.descricao);
        item->setEditable(false);
        poeImagem(item, p.situacao);
        portas.appendRow(item);
    }
}

void QuadroQuartos::AtualizaListaPortas()
{
    qyLocaisAcesso.refresh();
    QStringList estado;
    for (const Porta &p : lePortas())
        estado.append(p.situacao);
    mostraPortas(estado);
}

void QuadroQuartos::mostraPortas(const QStringList &estado)
{
    // Compared room by room: an empty state must not merge with its neighbours.
    if (estado == m_estadoPortas)
        return;
    m_estadoPortas = estado;
    for (int i = 0; i < estado.size() && i < portas.rowCount(); ++i)
        poeImagem(portas.item(i), estado[i]);
}

namespace {
// The rooms of one state, or the door states, as one text per list: the server
// joins them with a separator no room number holds, so {"1","12"} and {"11","2"}
// stay apart and an idle pass costs one short row. An occupied room comes with
// its stay's entry time, so a stay ended and begun again between two passes is a
// change too. The open access points come
// as a mark of what their list shows, the holidays as a mark of their days.
// Every desk asks it every two seconds: with sql_cache the server answers from
// its query cache, reading no row, until one of these tables changes.
const QString sqlMudancas = QStringLiteral(
    "select sql_cache "
    "(select group_concat(coalesce(numero, '') order by numero separator X'1F') from aptos where situacao = '0'), "
    "(select group_concat(concat(coalesce(numero, ''), X'1E', coalesce(datahora_e, '')) order by numero, codigo "
    "separator X'1F') from aptos where situacao = '1'), "
    "(select group_concat(coalesce(numero, '') order by numero separator X'1F') from aptos where situacao = '2'), "
    "(select group_concat(coalesce(situacaodaporta, '') order by descricaoparaportas, codigo separator X'1F') "
    "from aptos), "
    "(select md5(group_concat(md5(json_array(idacesso, descricao, situacao, datahoraabertura)) "
    "order by descricao, idacesso)) from locaisacesso where situacao = 'A'), "
    "(select md5(coalesce(group_concat(dia order by dia), '')) from feriados)");

QStringList separa(const QVariant &v)
{
    if (v.isNull())
        return {};
    return QString::fromUtf8(v.toByteArray()).split(QChar(0x1f));
}

// Every column the free and cleaning lists read, row by row in their order, and
// every price the free rooms can show (the day code moves with the clock), each
// row as its own hash so a long list stays a short text. A cleaning's start is
// taken as the automatic end takes it: its own start, else the guest's exit.
// Answered from the server's query cache while none of these tables changes.
QString sqlFaxinas(bool numero)
{
    return QStringLiteral(
        "select sql_cache md5(json_array("
        "(select group_concat(md5(json_array(aptos.codigo, aptos.descricao, aptos.porta, aptos.usarporta, aptos.numero, "
        "aptos.chamar, aptos.classificacao, aptos.acessorios, aptos.data_rodizio, aptos.hospede, classif.descricao)) "
        "order by %1, aptos.codigo) "
        "from aptos inner join classif on aptos.classificacao = classif.codigo where aptos.situacao = '0'), "
        "(select group_concat(md5(json_array(aptos.numero, aptos.classificacao, aptos.codigo, aptos.datahora_s, "
        "aptos.iniciofaxina, classif.descricao, aptos.usarporta)) order by aptos.numero, aptos.codigo) "
        "from aptos inner join classif on aptos.classificacao = classif.codigo where aptos.situacao = '2'), "
        "(select group_concat(md5(json_array(cod_preco, cod_class, diasemana, qtdhora, cast(valor as double), "
        "diferenciado, ds)) order by cod_preco) from precos))), "
        "(select min(nullif(coalesce(iniciofaxina, datahora_s), '0000-00-00 00:00:00')) from aptos where situacao = 2)")
        .arg(numero ? porNumero : porRodizio);
}
} // namespace

bool QuadroQuartos::mudou(const std::optional<Visto> &visto, const QByteArray &marca, const QList<const GridQuery *> &listas)
{
    if (!visto || visto->marca != marca)
        return true;
    for (int i = 0; i < listas.size(); ++i)
        if (listas[i]->generation() != visto->geracoes.value(i))
            return true;
    return false;
}

QuadroQuartos::Visto QuadroQuartos::visto(const QByteArray &marca, const QList<const GridQuery *> &listas)
{
    Visto v{marca, {}};
    for (const GridQuery *l : listas)
        v.geracoes.append(l->generation());
    return v;
}

void QuadroQuartos::verificaMudancas(bool adiaOcupados)
{
    m_marcaFeriados.clear();
    QSqlQuery q = Db::exec(m_db, sqlMudancas);
    if (!q.next())
        return;
    const QStringList agora[3] = {separa(q.value(0)), separa(q.value(1)), separa(q.value(2))};
    const QStringList portasAgora = separa(q.value(3));
    const QByteArray locais = q.value(4).toByteArray();
    m_marcaFeriados = q.value(5).toByteArray();
    m_feriadosLidos.start();
    q.finish();
    if (m_vistos[0] != agora[0]) {
        m_vistos[0] = agora[0];
        AtualizaDesocupados();
    }
    if (!adiaOcupados && m_vistos[1] != agora[1]) {
        m_vistos[1] = agora[1];
        AtualizaOcupados();
    }
    if (m_vistos[2] != agora[2]) {
        m_vistos[2] = agora[2];
        AtualizaArrumando();
    }
    if (mudou(m_locais, locais, {&qyLocaisAcesso})) {
        qyLocaisAcesso.refresh();
        m_locais = visto(locais, {&qyLocaisAcesso});
    }
    mostraPortas(portasAgora);
}

QByteArray QuadroQuartos::marcaFeriados() const
{
    constexpr qint64 duasPassadas = 4000;
    return m_feriadosLidos.isValid() && m_feriadosLidos.elapsed() <= duasPassadas ? m_marcaFeriados : QByteArray();
}

QuadroQuartos::Faxinas QuadroQuartos::leFaxinas()
{
    QSqlQuery q = Db::exec(m_db, sqlFaxinas(m_ordemNumero));
    Faxinas f;
    if (q.next()) {
        f.marca = q.value(0).toByteArray();
        f.inicioMaisAntigo = q.value(1).toDateTime();
    }
    return f;
}

void QuadroQuartos::mostraFaxinas(const Faxinas &f, bool forca)
{
    const QList<const GridQuery *> listas = {&qyDesocupados, &qyPrecosDesocupados, &qyArrumando};
    if (!forca && !mudou(m_faxinas, f.marca, listas))
        return;
    AtualizaDesocupados();
    AtualizaArrumando();
    // After a change of its own the mark is older than the lists: look again next time.
    m_faxinas = visto(forca ? QByteArray() : f.marca, listas);
}

} // namespace operacao
