#include "consumo.h"

#include "database.h"
#include "modulodados.h"
#include "printqueue.h"

#include <QSqlQuery>

namespace operacao {

namespace {
const QString faltaItem = QStringLiteral("Falta Item e/ou Quantidade para Consumo!");
} // namespace

std::variant<int, Recusa> Consumo::confereQuantidade(const QString &item, const QString &quantidade)
{
    if (item.isEmpty() || quantidade.trimmed().isEmpty())
        return Recusa{Recusa::Simples, faltaItem};
    const auto n = Formats::paraInteiro(quantidade);
    if (!n)
        return Recusa{Recusa::Erro, QStringLiteral("'%1' não é um valor inteiro válido").arg(quantidade)};
    if (*n < 1 || *n > quantidadeMaxima)
        return Recusa{Recusa::Simples, faltaItem};
    return *n;
}

QStringList Consumo::voucher(const QString &quarto, const QDateTime &agora, const QString &quantidade,
                             const QString &descricao, Dinheiro valor)
{
    const QString branco = QStringLiteral("  ");
    return {QStringLiteral("APTO"),
            quarto,
            branco,
            Formats::formataData(QStringLiteral("dd/mm/yy hh:nn:ss"), agora),
            branco,
            QStringLiteral("Qtde: ") + quantidade + QStringLiteral("  -  ") + QStringLiteral("     ") + descricao,
            branco,
            QStringLiteral("Atendente:_______________________"),
            branco,
            QStringLiteral("VALOR: ") + Formats::numero(valor),
            branco,
            branco,
            branco,
            branco};
}

std::optional<Recusa> Consumo::lanca(const Lancamento &l)
{
    const int quantidade = Formats::paraInteiro(l.quantidade).value_or(0);
    const Dinheiro valor = l.item.preco * quantidade;
    // Refused before the voucher is queued: the line would not be kept to the centavo.
    if (!l.item.preco.dentroDoLimite() || !valor.dentroDoLimite())
        return Recusa{Recusa::Erro, Formats::valorAcimaDoLimite()};
    QDateTime entrada = l.agora;
    QString quarto = QStringLiteral("Só consumo");
    if (l.codigo != 0) {
        QSqlQuery q = Db::exec(m_db,
                               QStringLiteral("select numero, descricao, situacao, datahora_e from aptos "
                                              "where codigo = :c for update"),
                               {{"c", l.codigo}});
        if (!q.next() || q.value(2).toString().trimmed() != QLatin1String("1") || q.value(3).toDateTime() != l.entrada)
            return Recusa{Recusa::Simples, QStringLiteral("UH não está mais ocupado com esta hospedagem!")};
        quarto = q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
        entrada = q.value(3).toDateTime();
    }
    if (l.voucher && l.item.cozinha)
        PrintQueue::GravaImpressao(m_db, voucher(quarto, l.agora, l.quantidade, l.item.descricao, valor));
    QString descricao = l.item.descricao;
    if (l.prato)
        descricao += QStringLiteral(" - ") + Formats::formataData(QStringLiteral("dd/mm/yy hh:nn"), l.relogio);
    QVariantMap binds{{"numero", l.codigo},
                      {"datahora_e", entrada},
                      {"produto", l.item.codigo},
                      {"descricao", cortaTexto(descricao, 80)},
                      {"quantidade", quantidade},
                      {"valor", valor.reais()},
                      {"operador", cortaTexto(l.operador, 30)}};
    QString sql = QStringLiteral("insert into consumo (numero,datahora_e,produto,descricao,quantidade,valor,operador");
    if (l.prato) {
        sql += QStringLiteral(",prato) values (:numero,:datahora_e,:produto,:descricao,:quantidade,:valor,:operador,:prato)");
        binds.insert(QStringLiteral("prato"), QStringLiteral("S"));
    } else {
        sql += QStringLiteral(") values (:numero,:datahora_e,:produto,:descricao,:quantidade,:valor,:operador)");
    }
    const QSqlQuery q = Db::exec(m_db, sql, binds);
    LinhaConsumo linha;
    linha.contador = q.lastInsertId().toInt();
    linha.numero = l.codigo;
    linha.descricao = binds.value(QStringLiteral("descricao")).toString();
    linha.quantidade = quantidade;
    linha.valor = valor;
    m_lancada = linha;
    return std::nullopt;
}

bool Consumo::consta(const QSqlDatabase &db, const LinhaConsumo &l)
{
    // A key is never given twice, so the row's key and text are the line's.
    return Db::scalar(db, QStringLiteral("select exists (select 1 from consumo where contador = :c and descricao = :d)"),
                      {{"c", l.contador}, {"d", l.descricao}})
        .toBool();
}

QString Consumo::evento(const Exclusao &e)
{
    const QString item = QString::number(e.linha.quantidade) + QLatin1Char(' ') + e.linha.descricao;
    if (e.soConsumo)
        return QStringLiteral("Exclusão de item de consumo (Só consumo): ") + item + QStringLiteral(". Motivo: ") + e.motivo;
    if (e.saida.isValid())
        return QStringLiteral("Exclusão de item de consumo: ") + item + QStringLiteral(" - após fechamento. Motivo: ")
               + e.motivo;
    return QStringLiteral("Exclusão de item de consumo: ") + item + QStringLiteral(". Motivo: ") + e.motivo;
}

QStringList Consumo::nota(const Exclusao &e)
{
    QStringList n{QStringLiteral("-----Cancelamento de itens de consumo-----"), QString(),
                  QStringLiteral("Operador :") + e.operador, QString(42, QLatin1Char('-')), QString()};
    const QString item = e.linha.descricao + QStringLiteral("   ") + QString::number(e.linha.quantidade);
    if (e.soConsumo) {
        n << item << QStringLiteral("Motivo :") << QStringLiteral(" Exclusão de item de consumo (Só consumo): ") + e.motivo;
    } else {
        n << QStringLiteral("UH: ") + e.uh
          << QStringLiteral("Entrada: ") + Formats::formataData(QStringLiteral("dd/mm/yy hh:nn"), e.entrada) << QString();
        n << item << QStringLiteral("Motivo :");
        if (e.saida.isValid())
            n << QStringLiteral(" - apos fechamento. Motivo: ");
        n << e.motivo;
    }
    n << QString() << QString() << QStringLiteral("Emitido em   :") + Formats::dataHora(e.emissao);
    for (int i = 0; i < 5; ++i)
        n << QString();
    return n;
}

bool Consumo::exclui(const Exclusao &e)
{
    const QSqlQuery d = Db::exec(m_db, QStringLiteral("delete from consumo where contador = :cont and numero = :num"),
                                 {{"cont", e.linha.contador}, {"num", e.linha.numero}});
    if (d.numRowsAffected() < 1)
        return false;
    if (dmDados)
        dmDados->GravaAnormal(evento(e), e.operador, QStringLiteral("O"), QStringLiteral("021"));
    return true;
}

bool Consumo::transfere(const LinhaConsumo &linha, int destino)
{
    if (destino <= 0 || destino == linha.numero)
        return false;
    const QSqlQuery u = Db::exec(m_db,
                                 QStringLiteral("update consumo, aptos set consumo.numero = aptos.codigo, "
                                                "consumo.datahora_e = aptos.datahora_e "
                                                "where consumo.contador = :cont and consumo.numero = :origem "
                                                "and aptos.codigo = :num and aptos.situacao = '1'"),
                                 {{"cont", linha.contador}, {"origem", linha.numero}, {"num", destino}});
    return u.numRowsAffected() > 0;
}

namespace ListaConsumo {

QString padrao(const QString &texto) { return Db::likeLiteral(texto) + QLatin1Char('%'); }

QString sqlProdutos(const QString &texto)
{
    return QStringLiteral("select contador, codigo, descricao, unidade, quantidade, imprimir, %1 from estoque %2"
                          "order by descricao limit %3")
        .arg(Db::dinheiro(QStringLiteral("venda")),
             texto.isEmpty() ? QString() : QStringLiteral("where descricao like :texto or codigo like :codigo "))
        .arg(limite);
}

QString sqlPratos(const QString &texto)
{
    return QStringLiteral("select contador, descricao, imprimir, %1 from pratos %2order by descricao limit %3")
        .arg(Db::dinheiro(QStringLiteral("valor")), texto.isEmpty() ? QString() : QStringLiteral("where descricao like :texto "))
        .arg(limite);
}

} // namespace ListaConsumo

} // namespace operacao
