/*
 * Maps a charging mode to what the extra-hour group shows, names the day codes, and writes and
 * counts room-class price rows through the Db helpers. For each day code, projeta first looks for
 * an existing row with the same class, day code and hours. If one is found, it updates that row;
 * otherwise it inserts a new one. Nothing is committed here, so the caller owns the transaction.
 */
#include "classificacoes.h"

#include "database.h"

#include <QSqlQuery>

namespace administracao {

FormaHoraExtra formaHoraExtra(const QString &tabprecos)
{
    FormaHoraExtra f;
    // Modes 01 and 03 hide the group and both edits. A mode not listed here, such as 05, keeps the
    // struct defaults: the group and both edits are visible but disabled, and the caption is
    // "1/2:".
    if (tabprecos == QLatin1String("01") || tabprecos == QLatin1String("03")) {
        f.grupoVisivel = f.edit1Visivel = f.edit2Visivel = false;
    } else if (tabprecos == QLatin1String("02")) {
        f.edit1Habilitado = true;
        f.edit2Visivel = false;
        f.rotulo1 = QStringLiteral("Extra:");
    } else if (tabprecos == QLatin1String("04")) {
        f.edit1Habilitado = f.edit2Habilitado = true;
    } else if (tabprecos == QLatin1String("06")) {
        // The bill charges the overnight hours with this value in this mode.
        f.edit1Habilitado = true;
        f.edit2Visivel = false;
    } else if (tabprecos == QLatin1String("07")) {
        f.edit2Visivel = false;
    }
    return f;
}

namespace Classificacoes {

QString nomeDia(int codigo)
{
    static const char *const nomes[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta",
                                        "Sexta", "Sábado", "Feriado", "Vésperas"};
    // Codes outside 1 to 9, such as 0 or 10, give an empty string instead of reading past the
    // table. Code 1 maps to index 0, "Domingo".
    return codigo >= 1 && codigo <= 9 ? QString::fromUtf8(nomes[codigo - 1]) : QString();
}

void projeta(const QSqlDatabase &db, const ProjecaoPrecos &p)
{
    // Marked prices store "*" in diferenciado, and unmarked ones store an empty string.
    const QString diferenciado = p.diferenciado ? QStringLiteral("*") : QString();
    for (int dia : p.dias) {
        const QString codigoDia = QString::number(dia);
        // ORDER BY with LIMIT 1 picks the lowest cod_preco when several rows share class, day and
        // hours, so only that row is updated and the others stay as they are.
        const QVariant achado = Db::scalar(db,
            "SELECT cod_preco FROM precos WHERE cod_class = :c AND diasemana = :d AND qtdHora = :h "
            "ORDER BY cod_preco LIMIT 1",
            {{"c", p.classe}, {"d", codigoDia}, {"h", p.horas}});
        const Db::Binds valores = {{"c", p.classe}, {"d", codigoDia}, {"h", p.horas}, {"v", p.preco.reais()},
                                   {"ds", nomeDia(dia)}, {"dif", diferenciado}, {"id", achado}};
        // An invalid QVariant means no row matched. The same bind map serves the update and the
        // insert, so the values written are identical either way.
        if (achado.isValid())
            Db::exec(db, "UPDATE precos SET cod_class = :c, diasemana = :d, qtdHora = :h, valor = :v, ds = :ds, "
                         "diferenciado = :dif WHERE cod_preco = :id", valores);
        else
            Db::exec(db, "INSERT INTO precos (cod_class, diasemana, qtdHora, valor, ds, diferenciado) "
                         "VALUES (:c, :d, :h, :v, :ds, :dif)", valores);
    }
}

int apartamentos(const QSqlDatabase &db, const QString &codigo)
{
    return Db::scalar(db, "SELECT COUNT(*) FROM aptos WHERE classificacao = :c", {{"c", codigo}}).toInt();
}

int classes(const QSqlDatabase &db, const QString &codigo)
{
    return Db::scalar(db, "SELECT COUNT(*) FROM classif WHERE codigo = :c", {{"c", codigo}}).toInt();
}

} // namespace Classificacoes

} // namespace administracao
