#include "fechamento.h"

#include "database.h"
#include "modoscobranca.h"
#include "modulodados.h"
#include "stationsettings.h"
#include "stockmovement.h"

#include <QMap>
#include <QSqlQuery>
#include <QVariant>

namespace operacao {

namespace {
QVariant dataOuNulo(const QDateTime &t) { return t.isValid() ? QVariant(t) : QVariant(QMetaType(QMetaType::QDateTime)); }
QString momento(const QDateTime &t) { return Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn:ss"), t); }
} // namespace

Fechamento::Fechamento(const QSqlDatabase &db, StationSettings &config, Conta &conta, Caixa &caixa)
    : m_db(db), m_config(&config), m_conta(&conta), m_caixa(&caixa)
{
    // The log writers of the data module must join this unit of work.
    Q_ASSERT(db.connectionName() == dmDados->ConexaoBD().connectionName());
}

QString Fechamento::duracao(qint64 s)
{
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

void Fechamento::conclui(Resultado &r)
{
    Db::commit(m_db);
    m_conta->LimpaConta();
    // Spent points never give the room's next stay a second free one.
    m_conta->CortesiaPontos = false;
    r.gravou = r.limpaConta = true;
}

void Fechamento::passo(const char *nome)
{
    if (depoisDe)
        depoisDe(nome);
}

Fechamento::Resultado Fechamento::buSairClick(const QString &operador, const QDateTime &agora)
{
    if (!m_conta->contaPronta())
        return {};
    return m_conta->soConsumo ? soConsumo(operador, agora) : quarto(operador, agora);
}

std::optional<Recusa> Fechamento::pagamentoEMotivo(QString &motivo)
{
    const Conta &c = *m_conta;
    const PainelConta &p = c.painel;
    Dinheiro recebido;
    for (const CampoDinheiro *campo : {&p.edAdiantamento, &p.edDinheiro, &p.edCheque, &p.edCartao, &p.edFiadorec})
        recebido += campo->lido();
    if (p.edTotal.valor > recebido)
        return Recusa{Recusa::Simples, QStringLiteral("Valor recebido menor que valor da Conta!")};
    if (!c.CortesiaPontos && (c.ValorDescConsumo > Dinheiro() || c.ValorDesconto > Dinheiro())) {
        const QString pergunta = QStringLiteral("Informe o motivo do desconto");
        motivo = pedeTexto ? pedeTexto(pergunta, pergunta).value_or(QString()) : QString();
        if (motivo.trimmed().isEmpty())
            return Recusa{Recusa::Informacao,
                          QStringLiteral("É preciso informar o motivo do desconto para encerrar esta conta")};
    }
    return {};
}

// The lines of `numero` as they stand now, locked, against those the bill counted.
bool Fechamento::linhasConferem(int numero)
{
    QMap<int, std::pair<int, Dinheiro>> cobradas;
    for (const LinhaConsumo &l : m_conta->consumo)
        cobradas.insert(l.contador, {l.quantidade, l.valor});
    QSqlQuery q = Db::exec(m_db,
                           QStringLiteral("select contador, quantidade, %1 from consumo where numero = :n for update")
                               .arg(Db::dinheiro(QStringLiteral("valor"))),
                           {{"n", numero}});
    int vistas = 0;
    while (q.next()) {
        ++vistas;
        const auto it = cobradas.constFind(q.value(0).toInt());
        if (it == cobradas.cend() || it->first != q.value(1).toInt() ||
            it->second != Dinheiro::fromReais(q.value(2).toDouble()))
            return false;
    }
    return vistas == cobradas.size();
}

void Fechamento::vendeLinhas(const QString &numero, const QDateTime &datahora, const QString &operador,
                             QStringList &avisos)
{
    Q_UNUSED(operador);
    QList<ModuloDados::MovEst> vendas;
    for (const LinhaConsumo &l : m_conta->consumo) {
        const Dinheiro unitario = l.valor.divididoPor(l.quantidade);
        vendas.append({numero, l.produto, datahora, l.descricao, l.quantidade, unitario, l.valor, l.operador, l.prato});
    }
    dmDados->GravaMovEst(vendas);
    StockMovement estoque(m_db);
    for (const LinhaConsumo &l : m_conta->consumo)
        if (const auto aviso = estoque.BaixaEstoque(QString::number(l.produto), l.prato, l.quantidade))
            avisos << *aviso;
    passo("movest");
}

// The guest's points, locked until the commit, must still pay for the courtesy:
// another stay of the same guest may have spent them since the bill. Spent here,
// before the cash book's lock, so no one holding that lock waits for these rows.
bool Fechamento::gastaPontos(const Quarto &q, int cortesia)
{
    QSqlQuery v = Db::exec(m_db,
                           QStringLiteral("select idvippontuacao, pontuacaodisponivel from vippontuacao "
                                          "where idhospede = :p and pontuacaodisponivel > 0 "
                                          "order by idvippontuacao for update"),
                           {{"p", q.idhospede}});
    QList<std::pair<int, int>> linhas;
    qint64 soma = 0;
    while (v.next()) {
        linhas.append({v.value(0).toInt(), v.value(1).toInt()});
        soma += linhas.last().second;
    }
    if (soma < cortesia)
        return false;
    // A stay without a guest name keeps no visits or points.
    if (q.hospede.isEmpty())
        return true;
    int resta = cortesia;
    for (auto it = linhas.cbegin(); resta > 0 && it != linhas.cend(); ++it) {
        const int tira = qMin(resta, it->second);
        Db::exec(m_db,
                 QStringLiteral("update vippontuacao set pontuacaodisponivel = pontuacaodisponivel - "
                                ":descontar, datausocortesia = now() where idvippontuacao = :id"),
                 {{"descontar", tira}, {"id", it->first}});
        resta -= tira;
    }
    return true;
}

void Fechamento::apagaLinhas()
{
    QStringList ids;
    for (const LinhaConsumo &l : m_conta->consumo)
        ids << QString::number(l.contador);
    if (!ids.isEmpty())
        Db::exec(m_db, QStringLiteral("delete from consumo where contador in (%1)").arg(ids.join(',')));
}

Fechamento::Resultado Fechamento::quarto(const QString &operador, const QDateTime &agora)
{
    const Quarto q = *m_conta->quarto;
    Resultado r;
    Porta porta;
    if ((r.recusa = recusaPorta(q, porta)))
        return r;
    const int alerta = porta.segue ? gravaLogPortas(q, porta, operador) : 0;
    QString motivo;
    if ((r.recusa = pagamentoEMotivo(motivo)))
        return r;
    try {
        const std::optional<Pontos> pontos = releEstadia(q);
        if (!pontos || (m_conta->CortesiaPontos && !gastaPontos(q, pontos->cortesia))) {
            Db::rollback(m_db);
            r.recusa = Recusa{Recusa::Informacao, textoRecusaAlterada()};
            return r;
        }
        vendeLinhas(q.numero, q.datahora_e, operador, r.avisos);
        const int contador = gravaMovimento(q, alerta, motivo, operador, agora);
        lancaOcupacao(q, operador);
        liberaQuarto(q, operador, agora);
        registraVisita(q, contador, pontos->porVisita, agora);
        conclui(r);
    } catch (...) {
        Db::rollbackQuietly(m_db);
        throw;
    }
    return r;
}

// The terminal, then the room's door (or key): a stay is closed with the door open.
std::optional<Recusa> Fechamento::recusaPorta(const Quarto &q, Porta &porta)
{
    if (!m_config->COMUNICAPORTA)
        return Recusa{Recusa::Informacao, QStringLiteral("Este terminal não pode encerrar contas")};
    QSqlQuery p = Db::exec(m_db,
                           QStringLiteral("select situacaodaporta, usarporta, fechamentodaporta, aberturadaporta, "
                                          "situacao, datahora_e from aptos where codigo = :c"),
                           {{"c", q.codigo}});
    // A stay that is gone leaves no door-log row either: its door times are another stay's.
    if (!p.next() || p.value(4).toString().trimmed() != QLatin1String("1") || p.value(5).toDateTime() != q.datahora_e)
        return Recusa{Recusa::Informacao, textoRecusaAlterada()};
    porta.segue = p.value(1).toInt() == 0;
    porta.fechou = p.value(2).toDateTime();
    porta.abriu = p.value(3).toDateTime();
    if (p.value(0).toString() == QLatin1String("F") && porta.segue)
        return Recusa{Recusa::Informacao,
                      m_config->modulomesa
                          ? QStringLiteral("Chave está fora da mesa. Impossível encerrar a conta. \rInsira a chave "
                                           "na mesa para encerrar")
                          : QStringLiteral("Porta do quarto está fechada. Impossível encerrar a conta. \rAbra a "
                                           "porta para encerrar")};
    return {};
}

// The door times against the stay's, committed at once: a refused try keeps its row.
// Returns the stay's door alert: -1 when both differences are within 15 minutes.
int Fechamento::gravaLogPortas(const Quarto &q, const Porta &porta, const QString &operador)
{
    const QDateTime E = q.datahora_e, X = m_conta->saida;
    // A door time never recorded proves nothing: its difference stays empty and alerts.
    QVariant difAbre;
    bool okAbre = false;
    if (porta.fechou.isValid() && E.isValid()) {
        const qint64 d = qAbs(E.secsTo(porta.fechou));
        difAbre = duracao(d);
        okAbre = d <= 15 * 60;
    }
    const qint64 depois = porta.abriu.isValid() && X.isValid() && porta.abriu > X ? X.secsTo(porta.abriu) : 0;
    const bool okFecha = depois <= 15 * 60;
    Db::exec(m_db,
             QStringLiteral("insert into logportas (quarto, aberturaporta, fechamentoporta, abreconta, fechaconta, "
                            "diferencaabre, diferencafecha, alertaabre, alertafecha, usuario) "
                            "values (:q, :ap, :fp, :ac, :fc, :da, :df, :aa, :af, :u)"),
             {{"q", q.numero},
              {"ap", dataOuNulo(porta.abriu)},
              {"fp", dataOuNulo(porta.fechou)},
              {"ac", dataOuNulo(E)},
              {"fc", dataOuNulo(X)},
              {"da", difAbre.isValid() ? difAbre : QVariant(QMetaType(QMetaType::QString))},
              {"df", duracao(depois)},
              {"aa", okAbre ? -1 : 0},
              {"af", okFecha ? -1 : 0},
              {"u", cortaTexto(operador, 20)}});
    Db::commit(m_db);
    return okAbre && okFecha ? -1 : 0;
}

// The billed stay, still in the room and with the lines the bill counted, locked
// until the commit; nullopt when it changed. An advance recorded after the bill
// would make the cash entry wrong. The class's points come along from a derived
// table, which the lock does not reach.
std::optional<Fechamento::Pontos> Fechamento::releEstadia(const Quarto &q)
{
    QSqlQuery atual = Db::exec(m_db,
                               QStringLiteral("select a.situacao, a.datahora_e, a.idhospede, %1, "
                                              "cl.pontuacaoporvisita, cl.pontuacaocortesia from aptos a "
                                              "left join (select pontuacaoporvisita, pontuacaocortesia "
                                              "from classif where codigo = :cl limit 1) cl on true "
                                              "where a.codigo = :c for update")
                                   .arg(Db::dinheiro(QStringLiteral("a.adiantamento"))),
                               {{"cl", q.classificacao}, {"c", q.codigo}});
    if (!atual.next() || atual.value(0).toString().trimmed() != QLatin1String("1") ||
        atual.value(1).toDateTime() != q.datahora_e || atual.value(2).toInt() != q.idhospede ||
        Dinheiro::fromReais(atual.value(3).toDouble()) != q.adiantamento || !linhasConferem(q.codigo))
        return std::nullopt;
    return Pontos{atual.value(4).toInt(), atual.value(5).toInt()};
}

// The stay row; returns its key.
int Fechamento::gravaMovimento(const Quarto &q, int alerta, const QString &motivo, const QString &operador,
                               const QDateTime &agora)
{
    const Conta &c = *m_conta;
    QSqlQuery mov = Db::exec(
        m_db,
        QStringLiteral("insert into movaptos (numero, idhospede, classificacao, datahora_e, datahora_s, qtd_horas, "
                       "v_hospedagem, perc_desc, v_desconto, v_consumo, v_fiado, total_conta, dinheiro, cheque, "
                       "cartao, fiado, troco, operador, problemaporta, datahoraencerramento, cortesia, "
                       "motivodesconto) values (:numero, :idh, :cl, :e, :s, :qh, :vh, :pd, :vd, :vc, :vf, :tc, "
                       ":di, :ch, :ca, :fi, :tr, :op, :pp, :enc, :cort, :mot)"),
        {{"numero", q.numero},
         {"idh", q.idhospede},
         {"cl", q.classificacao},
         {"e", dataOuNulo(q.datahora_e)},
         {"s", dataOuNulo(c.saida)},
         {"qh", c.PromocaoAplicada ? 2 : ModosCobranca::horasInteiras(c.HorasUso)},
         {"vh", c.ValorHospedagem.reais()},
         {"pd", int(c.PercDescHospedagem)},
         {"vd", c.ValorDesconto.reais()},
         {"vc", c.ValorConsumo.reais()},
         {"vf", c.ValorFiado.reais()},
         {"tc", c.ValorTotal.reais()},
         {"di", c.ValorDinheiro.reais()},
         {"ch", c.ValorCheque.reais()},
         {"ca", c.ValorCartao.reais()},
         {"fi", c.ValorFiadoRec.reais()},
         {"tr", c.ValorTroco.reais()},
         {"op", cortaTexto(operador, 25)},
         {"pp", alerta},
         {"enc", agora},
         {"cort", c.CortesiaPontos ? "S" : "N"},
         {"mot", cortaTexto(motivo, 250)}});
    const int contador = mov.lastInsertId().toInt();
    passo("movaptos");
    return contador;
}

// The cash-book row of the stay, less the advance already booked.
void Fechamento::lancaOcupacao(const Quarto &q, const QString &operador)
{
    const Conta &c = *m_conta;
    m_caixa->LancaCaixa(QStringLiteral("Ocupação de quarto ") + q.numero,
                        QStringList{QStringLiteral("Entrada: ") + momento(q.datahora_e),
                                    QStringLiteral("Saída: ") + momento(c.saida),
                                    QStringLiteral("Hospedagem: ") + Formats::reais(c.ValorHospedagem),
                                    QStringLiteral("Desconto: ") + Formats::reais(c.ValorDesconto),
                                    QStringLiteral("Consumo: ") + Formats::reais(c.ValorConsumo),
                                    QStringLiteral("Operador: ") + operador}
                            .join(QLatin1Char('\r')),
                        c.ValorTotal - q.adiantamento, {}, operador);
    passo("caixa");
}

// The events, the guest's last visit and balance, the room to cleaning without
// its lines, and the bill monitor's thanks.
void Fechamento::liberaQuarto(const Quarto &q, const QString &operador, const QDateTime &agora)
{
    const Conta &c = *m_conta;
    if (c.ValorDesconto > Dinheiro())
        dmDados->GravaAnormal(QStringLiteral("UH %1 Saída: %2 Desconto: %3%")
                                  .arg(q.numero, Formats::dataHora(c.saida), c.painel.edPercDesc),
                              operador, QStringLiteral("A"), QStringLiteral("002"));
    if (q.idhospede > 0)
        Db::exec(m_db, QStringLiteral("update hospedes set lastregistro = :data where idhospede = :doc"),
                 {{"data", agora}, {"doc", q.idhospede}});
    Db::exec(m_db,
             QStringLiteral("update aptos set situacao = '2', adiantamento = 0, datahora_e = null, observacao = '', "
                            "datahora_s = :s, hospede = '', tipohosp = '', chamar = '', chamar1 = '', "
                            "idhospede = 0, fechamentodaporta = null, aberturadaporta = null, versaorecibo = 0 "
                            "where codigo = :c"),
             {{"s", agora}, {"c", q.codigo}});
    apagaLinhas();
    dmDados->GravaAnormal(QStringLiteral("Saída UH %1 %2").arg(q.numero, Formats::dataHora(c.saida)), operador,
                          QStringLiteral("O"), QStringLiteral("004"));
    if ((c.ValorFiado > Dinheiro() || c.ValorFiadoRec > Dinheiro()) && q.idhospede > 0)
        Db::exec(m_db, QStringLiteral("update hospedes set saldo = saldo + :sald where idhospede = :doc"),
                 {{"sald", (c.ValorFiadoRec - c.ValorFiado).reais()}, {"doc", q.idhospede}});
    Db::exec(m_db, QStringLiteral("update tmovaptos set situacao = 2"));
    passo("quarto");
}

// The guest's visits and points.
void Fechamento::registraVisita(const Quarto &q, int contador, int porVisita, const QDateTime &agora)
{
    const Conta &c = *m_conta;
    if (c.IdHospedeConta > 0 && c.CortesiaVisita)
        Db::exec(m_db, QStringLiteral("update visitas set usouvisita = 'S' where hospede = :h"),
                 {{"h", QString::number(c.IdHospedeConta)}});
    if (!q.hospede.isEmpty()) {
        Db::exec(m_db,
                 QStringLiteral("insert into visitas (hospede, valoruso, valorconsumo, data, usouvisita) "
                                "values (:h, :vu, :vc, :d, 'N')"),
                 {{"h", QString::number(q.idhospede)},
                  {"vu", c.painel.edValHosp.valor.reais()},
                  {"vc", c.painel.edConsumo.valor.reais()},
                  {"d", agora}});
        if (m_config->tipoVip(QStringLiteral("PONTOS")).toUpper() == QLatin1String("PONTOS") && porVisita > 0 &&
            !c.CortesiaPontos && q.tipohosp.isEmpty())
            Db::exec(m_db,
                     QStringLiteral("insert into vippontuacao (idmovapto, idhospede, pontuacao, pontuacaodisponivel) "
                                    "values (:pidmovapto, :phospede, :ppontuacao, :ppontuacaodisponivel)"),
                     {{"pidmovapto", contador},
                      {"phospede", q.idhospede},
                      {"ppontuacao", porVisita},
                      {"ppontuacaodisponivel", porVisita}});
    }
    passo("hospede");
}

Fechamento::Resultado Fechamento::soConsumo(const QString &operador, const QDateTime &agora)
{
    Conta &c = *m_conta;
    Resultado r;
    QString motivo;
    if ((r.recusa = pagamentoEMotivo(motivo)))
        return r;
    const QDateTime venda = agora;
    const std::optional<QString> obs = pedeTexto ? pedeTexto({}, {}) : std::nullopt;
    if (!obs || obs->isEmpty()) {
        c.LimpaConta();
        r.limpaConta = true;
        return r;
    }
    try {
        if (!linhasConferem(0)) {
            Db::rollback(m_db);
            r.recusa = Recusa{Recusa::Informacao, textoRecusaAlterada()};
            return r;
        }
        vendeLinhas(QStringLiteral("0"), venda, operador, r.avisos);
        m_caixa->LancaCaixa(QStringLiteral("Só consumo"), momento(venda), c.ValorTotal, {}, operador);
        passo("caixa");
        dmDados->GravaMovSoCon(operador, *obs, venda, c.PercDescHospedagem, c.ValorDesconto, c.ValorConsumo,
                               c.ValorFiado, c.ValorTotal, c.ValorDinheiro, c.ValorCheque, c.ValorCartao,
                               c.ValorFiadoRec, c.ValorTroco);
        apagaLinhas();
        passo("movsocon");
        conclui(r);
    } catch (...) {
        Db::rollbackQuietly(m_db);
        throw;
    }
    return r;
}

} // namespace operacao
