#include "recibo.h"

#include "clock.h"
#include "database.h"
#include "printerdevice.h"
#include "printqueue.h"
#include "stationsettings.h"

#include <QSqlQuery>

namespace operacao {

// ------------------------------------------------------------------ columns

QString AlinhaDireita(const QString &texto, int largura) { return texto.rightJustified(largura, QLatin1Char(' ')); }

QString AlinhaEsquerda(const QString &texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

QString TiraAcentos(const QString &texto)
{
    struct Faixa {
        ushort de, ate;
        char letra;
    };
    static constexpr Faixa faixas[] = {{192, 196, 'A'}, {199, 199, 'C'}, {200, 203, 'E'}, {204, 207, 'I'},
                                       {210, 214, 'O'}, {217, 220, 'U'}, {224, 228, 'a'}, {231, 231, 'c'},
                                       {232, 235, 'e'}, {236, 239, 'i'}, {242, 246, 'o'}, {249, 252, 'u'}};
    QString r = texto;
    for (QChar &c : r)
        for (const Faixa &f : faixas)
            if (c.unicode() >= f.de && c.unicode() <= f.ate) {
                c = QLatin1Char(f.letra);
                break;
            }
    return r;
}

// ------------------------------------------------------------------ the stay

namespace {

struct Numeracao {
    QString idrecibo;
    int versao = 0;
};

// The billed stay's receipt number, and its version, raised first when `novaVersao`.
// The stay is named by its room and entry time, so a room that was closed and
// opened again meanwhile is left alone.
std::optional<Numeracao> leEstadia(const QSqlDatabase &db, const Quarto &q, bool novaVersao)
{
    const QVariantMap chave{{"c", q.codigo}, {"e", q.datahora_e}};
    if (novaVersao)
        Db::exec(db, QStringLiteral("update aptos set versaorecibo = coalesce(versaorecibo, 0) + 1 "
                                    "where codigo = :c and datahora_e <=> :e"),
                 chave);
    QSqlQuery r = Db::exec(db, QStringLiteral("select coalesce(versaorecibo, 0), idrecibo from aptos "
                                              "where codigo = :c and datahora_e <=> :e"),
                           chave);
    if (!r.next())
        return std::nullopt;
    return Numeracao{r.value(1).isNull() ? QString() : r.value(1).toString(), r.value(0).toInt()};
}


QString dataCurta(const QDateTime &t) { return Formats::formataData(QStringLiteral("dd/mm/yy hh:nn"), t); }
QString dinheiro(Dinheiro d) { return Formats::numero(d); }
QString R(const QString &texto, int largura) { return AlinhaDireita(texto, largura); }
QString R(Dinheiro d, int largura) { return AlinhaDireita(dinheiro(d), largura); }
QString tracos(int n) { return QString(n, QLatin1Char('-')); }

QString cabecalho(const DadosRecibo &d) { return QStringLiteral("SRN : ") + d.idrecibo + QStringLiteral(" VRS ") + QString::number(d.versao); }
QString entradaSaida(const DadosRecibo &d)
{
    return QStringLiteral("Entrada: ") + dataCurta(d.entrada) + QStringLiteral("  Saida: ") + dataCurta(d.saida);
}
QString emissao(const DadosRecibo &d)
{
    return QStringLiteral("UH") + d.numero
           + R(QStringLiteral("EMISSAO: ") + Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn:ss"), d.emissao), 38);
}
// Lines 9 to 12 of the ESC/P layout: lodging, discount, advance and subtotal.
QStringList blocoQuarto(const DadosRecibo &d)
{
    return {QStringLiteral("USO:....:") + R(d.horas, 29) + QLatin1Char(' ') + R(d.hospedagem, 10),
            QStringLiteral("DESCONTO:") + R(d.percentual, 29) + QLatin1Char(' ') + R(d.desconto, 10),
            QStringLiteral("ADIANTAMENTO:") + R(d.adiantamento, 36),
            QStringLiteral("SUBTOTAL:") + R(d.hospedagem - d.desconto - d.adiantamento, 40)};
}
QString subtotalConsumo(const DadosRecibo &d) { return QStringLiteral("SUBTOTAL (CONSUMO)...:   ") + R(d.consumo, 24); }
const QString titulo50 = QStringLiteral("CONSUMO                        QTD   UNIT   TOTAL");

QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray r;
    for (int c : b)
        r += char(c);
    return r;
}

} // namespace

bool deQuarto(const Conta &conta) { return conta.quarto && !conta.soConsumo; }

QString idRecibo(const QSqlDatabase &db, const Quarto &q)
{
    const auto e = leEstadia(db, q, false);
    return e ? e->idrecibo : QString();
}

// ------------------------------------------------------------------ layouts

QString ReciboTexto::linhaConsumo(const LinhaConsumo &l, int largura)
{
    // A line of quantity 0 has no unit price to divide out: zero.
    const Dinheiro unitario = l.valor.divididoPor(l.quantidade);
    return TiraAcentos(AlinhaEsquerda(l.descricao, largura) + QLatin1Char(' ') + R(QString::number(l.quantidade), 3)
                       + QLatin1Char(' ') + R(unitario, 6) + QLatin1Char(' ') + R(l.valor, 7));
}

QStringList ReciboTexto::fila(const DadosRecibo &d)
{
    QStringList r;
    if (d.quarto)
        r << QStringLiteral("UH: ") + d.numero;
    r << d.empresa << tracos(50);
    if (d.quarto)
        r << entradaSaida(d) << QString() << QStringLiteral("USO:....: ") + R(d.horas, 6) + QLatin1Char(' ') + R(d.hospedagem, 7)
          << QStringLiteral("DESCONTO: ") + R(d.percentual, 6) + QLatin1Char(' ') + R(d.desconto, 7)
          << QStringLiteral("SUBTOTAL:        ") + R(d.hospedagem - d.desconto, 7);
    r << titulo50;
    for (const LinhaConsumo &l : d.linhas)
        r << linhaConsumo(l, 30);
    if (d.quarto)
        r << subtotalConsumo(d);
    r << QString() << QStringLiteral("TOTAL................:   ") + R(d.total, 24) << QString();
    r << d.mensagens;
    r << QStringList(qMax(0, d.linefeed), QString());
    return r;
}

QByteArray ReciboTexto::escP(const DadosRecibo &d, int margem)
{
    const QByteArray esc = bytes({0x1B});
    const QByteArray fimDeLinha = "\r\n";
    const QByteArray largoLiga = bytes({0x1B, 0x57, 0x01}), largoDesliga = bytes({0x1B, 0x57, 0x00});
    const QByteArray condensado = bytes({0x1B, 0x0F});
    QByteArray b;
    auto linha = [&](const QString &t) { b += t.toLatin1() + fimDeLinha; };

    b += bytes({0x1B, 0x40});
    b += bytes({0x1B, 0x6C, qBound(0, margem, 255)});
    linha(cabecalho(d));
    if (d.quarto)
        linha(emissao(d));
    b += esc + "W1" + d.empresa.toLatin1() + esc + "W0" + fimDeLinha;
    b += condensado + tracos(50).toLatin1() + fimDeLinha;
    if (d.quarto) {
        linha(entradaSaida(d));
        linha(QString());
        for (const QString &l : blocoQuarto(d))
            linha(l);
    }
    b += largoDesliga + bytes({0x1B, 0x0F, 0x01}) + fimDeLinha;
    linha(titulo50);
    for (const LinhaConsumo &l : d.linhas)
        linha(linhaConsumo(l, 30));
    b += largoLiga;
    if (d.quarto)
        linha(QString());
    b += largoDesliga;
    if (d.quarto)
        linha(subtotalConsumo(d));
    linha(QString());
    b += QByteArray("TOTAL................: ") + largoLiga + R(d.total - d.adiantamento, 13).toLatin1() + fimDeLinha;
    b += largoDesliga;
    b += condensado + tracos(50).toLatin1() + fimDeLinha;
    for (const QString &m : d.mensagens)
        linha(m);
    for (int i = 0; i < d.linefeed; ++i)
        b += fimDeLinha;
    return b;
}

QList<PecaRecibo> ReciboTexto::previa(const DadosRecibo &d)
{
    const QString arial = QStringLiteral("Arial"), courier = QStringLiteral("Courier New");
    QList<PecaRecibo> p;
    if (d.quarto)
        p << PecaRecibo{emissao(d), arial};
    p << PecaRecibo{d.empresa, arial, 12, true} << PecaRecibo{tracos(50), courier};
    if (d.quarto) {
        p << PecaRecibo{entradaSaida(d), courier} << PecaRecibo{QString(), arial};
        for (const QString &l : blocoQuarto(d))
            p << PecaRecibo{l, courier};
    }
    p << PecaRecibo{QString(), arial} << PecaRecibo{titulo50, courier, 8, true};
    for (const LinhaConsumo &l : d.linhas)
        p << PecaRecibo{linhaConsumo(l, 30), courier};
    if (d.quarto)
        p << PecaRecibo{QString(), courier} << PecaRecibo{subtotalConsumo(d), courier};
    p << PecaRecibo{QString(), courier} << PecaRecibo{QStringLiteral("TOTAL................:         "), courier, 8, false, false}
      << PecaRecibo{R(d.total - d.adiantamento, 13), courier, 12, true} << PecaRecibo{tracos(50), courier};
    for (const QString &m : d.mensagens)
        p << PecaRecibo{m, arial};
    for (int i = 0; i < d.linefeed; ++i)
        p << PecaRecibo{QString(), arial};
    return p;
}

QStringList ReciboTexto::simples(const DadosRecibo &d)
{
    QStringList r{cabecalho(d)};
    if (d.quarto)
        r << QStringLiteral("UH: ") + d.numero;
    r << d.empresa << tracos(40);
    if (d.quarto) {
        r << QStringLiteral("Entrada: ") + dataCurta(d.entrada) << QStringLiteral("Saida: ") + dataCurta(d.saida) << QString()
          << QStringLiteral("USO:....: ") + R(d.horas, 6) + QLatin1Char(' ') + R(d.hospedagem, 7);
        if (d.cortesiaVisita)
            r << QStringLiteral("CORTESIA:        ")
                     + R(QStringLiteral("%1h").arg(qint64(Formats::arredonda(d.horasCortesia, 0)), 2, 10, QLatin1Char('0')), 7);
        r << QStringLiteral("DESCONTO: ") + R(d.percentual, 6) + QLatin1Char(' ') + R(d.desconto, 7)
          << QStringLiteral("ADIANTAMENTO :  ") + R(d.adiantamento, 7)
          << QStringLiteral("SUBTOTAL:        ") + R(d.hospedagem - d.desconto - d.adiantamento, 7);
    }
    r << QStringLiteral("CONSUMO               QTD   UNIT   TOTAL");
    for (const LinhaConsumo &l : d.linhas)
        r << linhaConsumo(l, 21);
    if (d.quarto)
        r << QString() << QStringLiteral("SUBTOTAL (CONSUMO)...:  ") + R(d.consumo, 24);
    r << QString() << QStringLiteral("TOTAL................:  ") + R(d.total - d.adiantamento, 16);
    r << d.mensagens;
    if (d.visitas)
        r << QStringLiteral("Quantidade de Visitas (VIP): ") + QString::number(*d.visitas);
    r << QStringList(qMax(0, d.linefeed), QString());
    return r;
}

// ------------------------------------------------------------------ printing

ReciboTexto::Layout ReciboTexto::layout(bool impressora) const
{
    if (m_config.tipoImpressora() != QLatin1String("PARALELA"))
        return Layout::Fila;
    if (m_config.impUsaAsc())
        return impressora ? Layout::EscP : Layout::Previa;
    return Layout::Simples;
}

DadosRecibo ReciboTexto::dados(const Conta &conta, const QString &empresa)
{
    DadosRecibo d;
    d.quarto = deQuarto(conta);
    if (d.quarto) {
        const Quarto &q = *conta.quarto;
        if (const auto e = leEstadia(m_db, q, true)) {
            d.idrecibo = e->idrecibo;
            d.versao = e->versao;
        }
        d.numero = q.numero;
        d.entrada = q.datahora_e;
        d.saida = conta.saida;
        d.adiantamento = q.adiantamento;
    }
    d.emissao = Clock::get().now();
    d.empresa = empresa;
    d.horas = conta.painel.edHorasGastas;
    d.percentual = conta.painel.edPercDesc;
    d.consumo = conta.painel.edConsumo.texto;
    d.hospedagem = conta.ValorHospedagem;
    d.desconto = conta.ValorDesconto;
    d.total = conta.ValorTotal;
    d.cortesiaVisita = conta.CortesiaVisita;
    d.horasCortesia = conta.HorasCortesia;
    d.linhas = conta.consumo;
    QSqlQuery m = Db::exec(m_db, QStringLiteral("select mensrec1,mensrec2,mensrec3 from parametr"));
    const bool temParametros = m.next();
    for (int i = 0; i < 3; ++i)
        d.mensagens << (temParametros ? m.value(i).toString() : QString());
    d.linefeed = m_config.lineFeed();
    // The guest billed, never one found by a name that others may share.
    if (d.quarto && conta.quarto->idhospede > 0)
        d.visitas = Db::scalar(m_db, QStringLiteral("select count(*) from visitas where hospede = :h and usouvisita = 'N'"),
                               {{"h", QString::number(conta.quarto->idhospede)}})
                        .toInt();
    return d;
}

ReciboTexto::Resultado ReciboTexto::imprime(const Conta &conta, bool impressora, const QString &empresa)
{
    Resultado r;
    r.layout = layout(impressora);
    const DadosRecibo d = dados(conta, empresa);
    switch (r.layout) {
    case Layout::Fila:
        PrintQueue::GravaImpressao(m_db, fila(d));
        break;
    case Layout::Previa:
        r.previa = previa(d);
        break;
    case Layout::EscP:
    case Layout::Simples: {
        r.gravouRecibo = !m_config.relatorioImpressora();
        PrinterDevice porta(r.gravouRecibo ? QStringLiteral("C:\\RECIBO.txt") : m_config.imprimeEm());
        porta.open();
        if (r.layout == Layout::EscP)
            porta.write(escP(d, m_config.margemEsquerda()));
        else
            porta.writeLines(simples(d));
        porta.close();
        break;
    }
    }
    return r;
}

} // namespace operacao
