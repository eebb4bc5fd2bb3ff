#include "billmonitor.h"

#include "paths.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QtDebug>

namespace conta {

namespace {

std::optional<int> inteiro(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<Dinheiro> dinheiro(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Dinheiro::fromReais(v.toDouble());
}

QDateTime dataHora(const QVariant &v)
{
    // A zero date arrives as NULL or as an invalid date-time: both show empty.
    return v.isNull() ? QDateTime() : v.toDateTime();
}

QStringList fotos(const QSqlDatabase &db, const QString &table)
{
    QStringList out;
    QSqlQuery q = Db::exec(db, "select foto from " + table);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

BillMonitor::BillMonitor(const ContaSettings &settings, const QString &connectionName)
    : m_settings(settings), m_conn(connectionName)
{
    Db::prepare(m_conn, m_settings.banco, Db::Mode::Autocommit);
}

BillMonitor::~BillMonitor()
{
    QSqlDatabase::database(m_conn, false).close();
    QSqlDatabase::removeDatabase(m_conn);
}

QSqlDatabase BillMonitor::connection()
{
    QSqlDatabase db = QSqlDatabase::database(m_conn, false);
    if (!db.isOpen())
        Db::open(db, Db::Mode::Autocommit);
    return db;
}

// Runs f on the connection. A connection-class error closes it, so the next
// attempt opens a fresh one; when the connection had been open (the server may
// have restarted since), f is tried once more on a fresh connection at once.
template <class F> auto BillMonitor::guarded(F f)
{
    const bool wasOpen = QSqlDatabase::database(m_conn, false).isOpen();
    try {
        return f(connection());
    } catch (const DbError &e) {
        if (!e.isConnectionError())
            throw;
        QSqlDatabase::database(m_conn, false).close();
        if (!wasOpen)
            throw;
    }
    return f(connection());
}

void BillMonitor::start()
{
    QSqlDatabase db = connection();
    QSqlQuery q = Db::exec(db, "select mens_aguarde, atualizaconta, nome_empresa from parametr order by idparametro limit 1");
    if (q.next()) {
        m_message = q.value(0).toString();
        m_period = q.value(1).toInt();
        m_empresa = q.value(2).toString();
    }
    m_exibe.names = fotos(db, "exibeimag");
    m_agradece.names = fotos(db, "agradeimag");

    m_page = Page::ExibeFoto;
    m_counter = 0;
    if (m_settings.umaImagem) {
        for (auto [slot, file] : {std::pair{&m_fotoExibe, m_settings.imagemAguarde},
                                  std::pair{&m_fotoAgradece, m_settings.imagemAgradece}}) {
            const QString path = Paths::fromWindows(file);
            if (!file.isEmpty() && QFileInfo(path).isFile()) {
                slot->file = path;
                ++slot->serial;
            }
        }
    } else {
        m_exibe.first();
        if (!m_exibe.names.isEmpty())
            show(m_fotoExibe, m_settings.pastaExibe, m_exibe);
    }
}

bool BillMonitor::tick()
{
    if (++m_counter < m_period)
        return false;
    m_counter = 0;
    Snapshot s;
    QByteArray marca;
    try {
        s = guarded([this, &marca](const QSqlDatabase &db) {
            marca = mark(db);
            // Nothing shown changed since the last refresh: what it read still holds.
            if (m_shown && marca == m_shownMark)
                return *m_shown;
            return read(db);
        });
        if (s.situacao == 2) {
            if (beforeHandBack)
                beforeHandBack();
            guarded([this](const QSqlDatabase &db) { handBack(db); });
        }
    } catch (const DbError &e) {
        failed("atualização", e);
        return false;
    }
    m_shown = s;
    m_shownMark = marca;
    succeeded();
    apply(s);
    return true;
}

void BillMonitor::heartbeat()
{
    try {
        guarded([this](const QSqlDatabase &db) {
            Db::exec(db, "update tmovaptos set ativo = 0 where numeromonitor = :num",
                     {{"num", int(m_settings.numeroMonitor)}});
        });
    } catch (const DbError &e) {
        failed("sinal de vida", e);
        return;
    }
    succeeded();
}

// A mark of everything a refresh reads (the messages, the first bill row and the
// lines), so an idle refresh costs one short row, answered from the server's
// query cache while none of these tables changes.
QByteArray BillMonitor::mark(const QSqlDatabase &db)
{
    QSqlQuery q = Db::exec(db,
        "select sql_cache md5(json_array("
        "(select json_array(mens_aguarde, mens_conta, mens_despedida) from parametr order by idparametro limit 1), "
        "(select json_array(situacao, numero, descricao, datahora_e, datahora_s, qtd_horas, cast(v_hospedagem as double), "
        "cast(v_desconto as double), cast(subtotal as double), cast(v_consumo as double), cast(total_conta as double)) "
        "from tmovaptos order by numeromonitor limit 1), "
        "(select group_concat(md5(json_array(quantidade, descricao, cast(valor as double))) separator '') from tconsumo)))");
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

BillMonitor::Snapshot BillMonitor::read(const QSqlDatabase &db) const
{
    Snapshot s;
    QSqlQuery p = Db::exec(db, "select mens_aguarde, mens_conta, mens_despedida from parametr order by idparametro limit 1");
    if (p.next()) {
        s.aguarde = p.value(0).toString();
        s.conta = p.value(1).toString();
        s.despedida = p.value(2).toString();
    }
    // Every monitor shows the bill of the first row; NULL and an empty table read as 0.
    // FLOAT amounts travel as doubles: as text the server keeps only six digits.
    QSqlQuery m = Db::exec(db,
        "select situacao, numero, descricao, datahora_e, datahora_s, qtd_horas, cast(v_hospedagem as double), "
        "cast(v_desconto as double), cast(subtotal as double), cast(v_consumo as double), "
        "cast(total_conta as double) from tmovaptos order by numeromonitor limit 1");
    if (m.next()) {
        s.situacao = m.value(0).toInt();
        s.bill.numero = m.value(1).toString();
        s.bill.descricao = m.value(2).toString();
        s.bill.datahoraE = dataHora(m.value(3));
        s.bill.datahoraS = dataHora(m.value(4));
        s.bill.qtdHoras = inteiro(m.value(5));
        s.bill.vHospedagem = dinheiro(m.value(6));
        s.bill.vDesconto = dinheiro(m.value(7));
        s.bill.subtotal = dinheiro(m.value(8));
        s.bill.vConsumo = dinheiro(m.value(9));
        s.bill.totalConta = dinheiro(m.value(10));
    }
    QSqlQuery c = Db::exec(db, "select quantidade, descricao, cast(valor as double) from tconsumo");
    while (c.next())
        s.lines << BillLine{inteiro(c.value(0)), c.value(1).toString(), dinheiro(c.value(2))};
    return s;
}

// Back to the waiting state, but only a thank-you state: a bill that the front
// desk committed since the read stays, lines and all. The lines are locked first,
// in the order the front desk writes a bill, so the two never wait on each other
// in a circle and no new line can slip in between the update and the delete.
void BillMonitor::handBack(const QSqlDatabase &db)
{
    Db::exec(db, "START TRANSACTION");
    try {
        Db::exec(db, "select numero from tconsumo for update");
        QSqlQuery u = Db::exec(db, "update tmovaptos set situacao = 0 where situacao = 2");
        if (u.numRowsAffected() > 0)
            Db::exec(db, "delete from tconsumo");
        Db::exec(db, "COMMIT");
    } catch (const DbError &) {
        try {
            Db::exec(db, "ROLLBACK");
        } catch (const DbError &) {
        }
        throw;
    }
}

void BillMonitor::apply(const Snapshot &s)
{
    m_bill = s.bill;
    m_lines = s.lines;
    const bool fotos = !m_settings.umaImagem;
    switch (s.situacao) {
    case 0:
        m_page = Page::ExibeFoto;
        m_message = s.aguarde;
        if (fotos && m_exibe.eof)
            m_exibe.first();
        break;
    case 1:
        m_page = Page::MostraConta;
        m_message = s.conta;
        return; // the bill page has no slideshow
    case 2:
        m_page = Page::AgradeceVisita;
        m_message = s.despedida;
        if (fotos) {
            m_agradece.first();
            if (!m_agradece.names.isEmpty())
                show(m_fotoAgradece, m_settings.pastaAgradece, m_agradece);
        }
        break;
    default:
        break;
    }
    if (!fotos)
        return;
    if (m_page == Page::ExibeFoto)
        slideshow(m_fotoExibe, m_settings.pastaExibe, m_exibe);
    else if (m_page == Page::AgradeceVisita)
        slideshow(m_fotoAgradece, m_settings.pastaAgradece, m_agradece);
}

// A photo's path is its folder followed directly by its name, as the settings
// write the folder with its closing "\".
void BillMonitor::show(PhotoSlot &slot, const QString &folder, const PhotoList &list)
{
    const QString path = Paths::fromWindows(folder + list.current());
    slot.file = QFileInfo(path).isFile() ? path : QString();
    ++slot.serial;
}

void BillMonitor::slideshow(PhotoSlot &slot, const QString &folder, PhotoList &list)
{
    list.next();
    if (list.eof)
        list.first();
    if (!list.names.isEmpty())
        show(slot, folder, list);
}

void BillMonitor::failed(const char *what, const DbError &e)
{
    // One line when the database starts failing (or fails differently), not one per tick.
    if (m_healthy || e.number() != m_lastError)
        qWarning().noquote() << QStringLiteral("conta: %1 falhou: %2 %3").arg(QString::fromUtf8(what)).arg(e.number()).arg(e.text());
    m_healthy = false;
    m_lastError = e.number();
}

void BillMonitor::succeeded()
{
    if (!m_healthy)
        qWarning().noquote() << QStringLiteral("conta: banco de dados respondendo de novo");
    m_healthy = true;
    m_lastError = 0;
}

} // namespace conta
