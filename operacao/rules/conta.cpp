#include "conta.h"

#include "modoscobranca.h"
#include "clock.h"
#include "database.h"
#include "diapreco.h"
#include "fechamento.h"
#include "operatorprompt.h"
#include "recusa.h"
#include "stationsettings.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

namespace operacao {

namespace {
[[noreturn]] void erroConversao(const QString &texto)
{
    throw Recusada(Recusa::Erro, QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(texto));
}

QString percentual(double v) { return Formats::numero(v, 4); }

// Beyond this a typed percent is no number the desk handles.
constexpr double maiorValor = 1e13;

// A percent of discount: nothing below none and nothing above all.
double percentualDesconto(double p)
{
    if (p < 0 || p > 100)
        throw Recusada(Recusa::Erro, QStringLiteral("Desconto inválido: o percentual vai de 0 a 100."));
    return p;
}

// An amount of the bill beyond the limit refuses the action before anything is written.
Dinheiro limitado(Dinheiro d)
{
    if (!d.dentroDoLimite())
        throw Recusada(Recusa::Erro, Formats::valorAcimaDoLimite());
    return d;
}
} // namespace

Conta::Conta(const QSqlDatabase &db, StationSettings &config, OperatorPrompt &prompt)
    : m_db(db), m_config(&config), m_prompt(&prompt)
{
}

template <class F>
void Conta::inteiro(F &&f)
{
    const Conta antes = *this;
    try {
        f();
    } catch (...) {
        *this = antes;
        CalculandoConta = false;
        throw;
    }
}

// ------------------------------------------------------------------ reading typed values

void CampoDinheiro::digita(const QString &t)
{
    texto = t;
    m_erro.clear();
    try {
        valor = Conta::ExtraiValor(t);
    } catch (const Recusada &e) {
        valor = Dinheiro();
        m_erro = e.texto();
    }
}

Dinheiro CampoDinheiro::lido() const
{
    if (!m_erro.isEmpty())
        throw Recusada(Recusa::Erro, m_erro);
    return valor;
}

double Conta::numero(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    const auto v = Formats::paraNumero(texto);
    if (!v || !std::isfinite(*v) || std::fabs(*v) >= maiorValor)
        erroConversao(texto);
    return *v;
}

Dinheiro Conta::ExtraiValor(const QString &texto)
{
    QString fonte = texto.trimmed();
    // "12.50" typed with a decimal point is 12,50, never 1250.
    static const QRegularExpression pontoDecimal(QStringLiteral("\\.(\\d{1,2})$"));
    if (!fonte.contains(QLatin1Char(',')) && pontoDecimal.match(fonte).hasMatch())
        fonte[fonte.lastIndexOf(QLatin1Char('.'))] = QLatin1Char(',');
    QString s;
    for (const QChar c : fonte) {
        if (s.size() >= 30)
            break;
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','))
            s += c;
    }
    if (s.isEmpty())
        s = QStringLiteral("0");
    const auto v = Formats::paraNumero(s);
    if (!v)
        erroConversao(s);
    return limitado(Dinheiro::fromReais(*v));
}

// ------------------------------------------------------------------ the click

bool Conta::FecharConta(const Pedido &p)
{
    bool gravou = false;
    inteiro([&] { gravou = calculaConta(p); });
    CalculandoConta = false;
    return gravou;
}

bool Conta::calculaConta(const Pedido &p)
{
    CalculandoConta = true;
    PromocaoAplicada = false;
    HorasCortesia = 0;
    CortesiaVisita = false;
    if (p.soConsumo)
        return contaSoConsumo();

    // Spent or chosen points never follow the bill to another room or another stay.
    if (CortesiaPontos && (CodigoCortesiaPontos != p.codigo || EntradaCortesiaPontos != p.entrada))
        CortesiaPontos = false;
    Estadia estadia(m_db);
    std::optional<Quarto> q = p.codigo > 0 ? estadia.le(p.codigo) : std::nullopt;
    // Only the stay the operator chose is billed; the bill's writes check it again under lock.
    if (p.codigo > 0 && (!q || q->situacao != QLatin1String("1") || q->datahora_e != p.entrada))
        throw Recusada(Estadia::recusaOutraHospedagem());
    if (q && !q->observacao.isEmpty() && mostraObservacao)
        mostraObservacao(q->observacao);
    IdHospedeConta = q ? q->idhospede : 0;
    cortesiaEDescontoDoHospede(IdHospedeConta);

    const std::optional<Saida> s = horaDeSaida(estadia, p, q);
    if (!s)
        return false;

    // The panel starts again, keeping the discount percent.
    const QString perc = painel.edPercDesc;
    LimpaConta();
    painel.edPercDesc = perc;
    quarto = q;
    saida = s->hora;
    soConsumo = false;

    cobraHospedagem(p);
    descontosEConsumo();
    return entregaAoMonitor(s->renova);
}

// Courtesy hours by the guest's visits not yet used, and the guest's registered discount.
void Conta::cortesiaEDescontoDoHospede(int idhospede)
{
    if (idhospede <= 0)
        return;
    if (m_config->tipoVip(QStringLiteral("VISITA")).toUpper() == QLatin1String("VISITA")) {
        const int cont = Db::scalar(m_db, QStringLiteral("select count(*) from visitas where hospede = :hosp and usouvisita = 'N'"),
                                    {{"hosp", QString::number(idhospede)}})
                             .toInt();
        if (cont > 0) {
            const QVariant igual = Db::scalar(m_db, QStringLiteral("select quantidade from descont where quantidade = :pcont"),
                                              {{"pcont", cont}});
            const int maior = Db::scalar(m_db, QStringLiteral("select coalesce(max(quantidade), 0) from descont")).toInt();
            if ((igual.isValid() && igual.toInt() > 0) || maior < cont) {
                HorasCortesia = m_config->horasCortesia();
                CortesiaVisita = true;
            }
        }
    }
    if (m_prompt->yesNo(QStringLiteral("Deseja usar o desconto pré cadastrado para o hospede?"))) {
        const QVariant d = Db::scalar(m_db, QStringLiteral("SELECT %1 FROM hospedes WHERE idhospede=:pidhosp")
                                                .arg(Db::dinheiro(QStringLiteral("desconto"))),
                                      {{"pidhosp", idhospede}});
        painel.edPercDesc = percentual(d.toDouble());
    }
}

// The exit time the bill uses: renewed to now, or kept when the operator says so.
// `q` becomes the stay as read again after the question; nullopt refuses.
std::optional<Conta::Saida> Conta::horaDeSaida(Estadia &estadia, const Pedido &p, std::optional<Quarto> &q)
{
    // An occupied room, read fresh.
    if (!q || q->situacao != QLatin1String("1"))
        return std::nullopt;
    bool renova = true;
    if (q->datahora_s.isValid()) {
        QGuiApplication::restoreOverrideCursor();
        const int r = m_prompt->yesNoCancel(QStringLiteral("Atenção\rRenovar data de Saída ?"));
        if (r != OperatorPrompt::Yes && r != OperatorPrompt::No)
            return std::nullopt;
        renova = r == OperatorPrompt::Yes;
    }
    // The timers ran while the questions were open: the stay must still be the one billed.
    const std::optional<Quarto> agora = estadia.le(p.codigo);
    if (!agora || agora->situacao != QLatin1String("1") || agora->datahora_e != q->datahora_e)
        throw Recusada(Recusa::Erro, Fechamento::textoRecusaAlterada());
    q = agora;
    // The renewal is kept in the bill and written with it.
    const QDateTime saidaLida = q->datahora_s;
    const bool grava = renova || !saidaLida.isValid();
    return Saida{grava ? p.agora : saidaLida, grava};
}

// Hours and lodging by the charging mode, for the business day's price-day code.
void Conta::cobraHospedagem(const Pedido &p)
{
    const Quarto &q = *quarto;
    const QDateTime X = saida;
    const QDateTime E = q.datahora_e.isValid() ? q.datahora_e : X;
    PrecosBanco fonte(m_db, q.classificacao, q.codigo, E.date(), X.date());
    const QDate dia = DiaPreco::businessDay(E, p.horaEncerramento);
    const QString diaCodigo = DiaPreco::code(dia, fonte.feriado(dia), fonte.feriado(dia.addDays(1)));

    ModosCobranca modos(fonte, ModosCobranca::Regras::de(*m_config), *m_prompt);
    const ModosCobranca::Resultado r = modos.calcula({p.tabelaPrecos, E, X, p.horaEncerramento, diaCodigo,
                                                      CortesiaVisita, HorasCortesia, p.tolerancia,
                                                      Clock::get().now().date()});
    HorasUso = r.HorasUso;
    ValorHospedagem = limitado(r.ValorHospedagem);
    PromocaoAplicada = r.PromocaoAplicada;
    if (p.tabelaPrecos == QLatin1String("06")) {
        PernoiteAntes = r.PernoiteAntes;
        PernoiteDepois = r.PernoiteDepois;
    }
    HorasPorDia = r.HorasPorDia;
    ValorTabela = r.ValorTabela;
    QtdHoraTabela = r.QtdHoraTabela;
    painel.edHorasGastas = r.edHorasGastas;
    painel.edValHosp.mostra(ValorHospedagem);
    // Visits count as used only when their courtesy reached the bill.
    CortesiaVisita = CortesiaVisita && r.cortesiaVisitaAplicada;
}

// Courtesy by VIP points, the guest-type discount, the lodging discount, the
// consumption with its discount and the total.
void Conta::descontosEConsumo()
{
    const Quarto &q = *quarto;
    if (CortesiaPontos) {
        ValorHospedagem = Dinheiro();
        painel.edValHosp.mostra(ValorHospedagem);
    }
    if (painel.edPercDesc.isEmpty())
        painel.edPercDesc = QStringLiteral("0");
    if (!q.tipohosp.trimmed().isEmpty()) {
        QGuiApplication::restoreOverrideCursor();
        if (m_prompt->yesNo(QStringLiteral("Deseja usar o percentual de desconto do cadastro de hóspedes?"))) {
            painel.edPercDesc = percentual(numero(q.tipohosp));
            painel.Edit1 = QStringLiteral("0");
        }
    }
    descontoHospedagem();
    leConsumo(q.codigo);
    descontoConsumo();
    totaliza();
    painel.edAdiantamento.mostra(q.adiantamento);
}

// The buttons, then the bill monitor's copy written and committed with the
// renewed exit time. False when the operator keeps the bill off the monitor.
bool Conta::entregaAoMonitor(bool renovaSaida)
{
    painel.buImprec = true;
    painel.buSair = true;
    painel.GroupBox5 = false;
    if (m_config->MostraPergMonitorExterno
        && !m_prompt->yesNo(QStringLiteral("Exibir esta conta no monitor externo?")))
        return false;
    try {
        gravaConta(renovaSaida);
        Db::commit(m_db);
    } catch (...) {
        Db::rollbackQuietly(m_db);
        throw;
    }
    return true;
}

void Conta::gravaConta(bool renovaSaida)
{
    // The row is locked and read again: another station may have closed the stay,
    // or renewed its exit, while a question of the bill was open.
    QSqlQuery r = Db::exec(m_db, QStringLiteral("select situacao, datahora_e, datahora_s from aptos where codigo = :cod for update"),
                           {{"cod", quarto->codigo}});
    if (!r.next() || r.value(0).toString().trimmed() != QLatin1String("1") || r.value(1).toDateTime() != quarto->datahora_e
        || (!renovaSaida && r.value(2).toDateTime() != saida))
        throw Recusada(Recusa::Erro, Fechamento::textoRecusaAlterada());
    if (renovaSaida) {
        Db::exec(m_db, QStringLiteral("update aptos set datahora_s = :n where codigo = :cod"),
                 {{"n", saida}, {"cod", quarto->codigo}});
        quarto->datahora_s = saida;
    }
    // The monitor's lines first, then its single row: the monitor resets in that order.
    Db::exec(m_db, QStringLiteral("delete from tconsumo"));
    for (const LinhaConsumo &l : consumo)
        Db::exec(m_db,
                 QStringLiteral("insert into tconsumo (numero,codigo,descricao,quantidade,valor) "
                                "values (:num, :codpro, :desc, :quant, :valor)"),
                 {{"num", l.numero},
                  {"codpro", QString::number(l.produto).left(3)},
                  {"desc", l.descricao},
                  {"quant", l.quantidade},
                  {"valor", l.valor.reais()}});
    Db::exec(m_db,
             QStringLiteral("update tmovaptos set numero = :num, descricao = :desc, datahora_e = :dat_e, "
                            "datahora_s = :dat_s, qtd_horas = :qtdhora, v_hospedagem = :vhosp, v_desconto = :vdesc, "
                            "v_consumo = :vcons, subtotal = :subt, total_conta = :totcont, tipo = :tip, situacao = :sit"),
             {{"num", quarto->numero.left(5)},
              {"desc", quarto->descricao.left(60)},
              {"dat_e", quarto->datahora_e},
              {"dat_s", saida},
              {"qtdhora", ModosCobranca::horasInteiras(HorasUso)},
              {"vhosp", ValorHospedagem.reais()},
              {"vdesc", ValorDesconto.reais()},
              {"vcons", ValorConsumo.reais()},
              {"subt", (ValorHospedagem - ValorDesconto).reais()},
              {"totcont", ValorTotal.reais()},
              {"tip", QStringLiteral("0")},
              {"sit", 1}});
}

bool Conta::contaSoConsumo()
{
    const int linhas = Db::scalar(m_db, QStringLiteral("select count(*) from consumo where numero = 0")).toInt();
    if (linhas == 0) {
        m_prompt->plain(QStringLiteral("Nenhum Item consumido!"));
        return false;
    }
    LimpaConta();
    soConsumo = true;
    // The guest of a room billed before has nothing to do with a counter sale.
    IdHospedeConta = 0;
    painel.buImprec = true;
    leConsumo(0);
    painel.edConsumo.mostra(ValorConsumo);
    ValorTotal = ValorConsumo + ValorFiado;
    painel.edTotal.mostra(ValorTotal);
    painel.buSair = true;
    return false;
}

void Conta::leConsumo(int numero)
{
    consumo.clear();
    ValorConsumo = Dinheiro();
    QSqlQuery c = Db::exec(m_db,
                           QStringLiteral("select contador, numero, produto, descricao, quantidade, %1, operador, prato, "
                                          "datahora_e from consumo where numero = :num order by contador")
                               .arg(Db::dinheiro(QStringLiteral("valor"))),
                           {{"num", numero}});
    while (c.next()) {
        LinhaConsumo l;
        l.contador = c.value(0).toInt();
        l.numero = c.value(1).toInt();
        l.produto = c.value(2).toInt();
        l.descricao = c.value(3).toString();
        l.quantidade = c.value(4).toInt();
        l.valor = Dinheiro::fromReais(c.value(5).toDouble());
        l.operador = c.value(6).toString();
        l.prato = c.value(7).toString();
        l.datahora_e = c.value(8).toDateTime();
        ValorConsumo += l.valor;
        consumo.append(l);
    }
    limitado(ValorConsumo);
}

void Conta::LimpaConta()
{
    painel.GroupBox5 = true;
    painel.buImprec = false;
    painel.buSair = false;
    HorasPorDia = {};
    painel.edHorasGastas = QStringLiteral("0");
    HorasUso = 0;
    painel.edValHosp.limpa(QStringLiteral("0,00"));
    ValorHospedagem = Dinheiro();
    painel.edPercDesc = QStringLiteral("0");
    PercDescHospedagem = 0;
    painel.edValDesc = QStringLiteral("0,00");
    ValorDesconto = Dinheiro();
    painel.edConsumo.limpa(QStringLiteral("0,00"));
    ValorConsumo = Dinheiro();
    painel.edFiado.limpa(QStringLiteral("0,00"));
    ValorFiado = Dinheiro();
    painel.edTotal.limpa(QStringLiteral("0,00"));
    ValorTotal = Dinheiro();
    for (CampoDinheiro *t :
         {&painel.edDinheiro, &painel.edCheque, &painel.edCartao, &painel.edFiadorec, &painel.edTroco, &painel.edAdiantamento})
        t->limpa();
    ValorDinheiro = ValorCheque = ValorCartao = ValorFiadoRec = ValorTroco = Dinheiro();
    // No bill stands any more.
    quarto.reset();
    saida = {};
    soConsumo = false;
    consumo.clear();
}

// ------------------------------------------------------------------ discounts and total

void Conta::descontoHospedagem()
{
    const bool calculando = CalculandoConta;
    CalculandoConta = true;
    if (painel.edPercDesc.trimmed().isEmpty())
        painel.edPercDesc = QStringLiteral("0");
    PercDescHospedagem = percentualDesconto(numero(painel.edPercDesc));
    if (PercDescHospedagem != 0) {
        ValorDesconto = ValorHospedagem.porcento(PercDescHospedagem);
        painel.edValDesc = Formats::numero(ValorDesconto);
    } else {
        ValorDesconto = Dinheiro::fromReais(numero(painel.edValDesc));
        if (ValorDesconto < Dinheiro() || ValorDesconto > ValorHospedagem)
            throw Recusada(Recusa::Erro, QStringLiteral("Desconto inválido: o valor não pode passar da hospedagem."));
        if (ValorDesconto > Dinheiro() && ValorHospedagem > Dinheiro()) {
            PercDescHospedagem = double(ValorDesconto.emCentavos()) * 100.0 / double(ValorHospedagem.emCentavos());
            painel.edPercDesc = percentual(PercDescHospedagem);
        }
    }
    CalculandoConta = calculando;
}

void Conta::descontoConsumo()
{
    PercDescConsumo = percentualDesconto(numero(painel.Edit1));
    ValorDescConsumo = ValorConsumo.porcento(PercDescConsumo);
    painel.edConsumo.mostra(ValorConsumo - ValorDescConsumo);
}

void Conta::totaliza()
{
    const Dinheiro consumoLiquido = ValorConsumo - ValorDescConsumo;
    if (soConsumo)
        ValorTotal = ValorConsumo + ValorFiado;
    else if (CortesiaPontos)
        ValorTotal = consumoLiquido + ValorFiado;
    else
        ValorTotal = ValorHospedagem - ValorDesconto + consumoLiquido + ValorFiado;
    limitado(ValorTotal);
    painel.edTotal.mostra(ValorTotal);
}

void Conta::edPercDescExit(const QString &perc, const QString &valor)
{
    inteiro([&] {
        painel.edPercDesc = perc;
        painel.edValDesc = valor;
        descontoHospedagem();
        totaliza();
    });
}

void Conta::Edit1Exit(const QString &texto)
{
    inteiro([&] {
        painel.Edit1 = texto;
        if (painel.Edit1.trimmed().isEmpty())
            painel.Edit1 = QStringLiteral("0");
        descontoConsumo();
        totaliza();
    });
}

void Conta::btCortesiaClick(int codigo, const QDateTime &entrada)
{
    CortesiaPontos = true;
    CodigoCortesiaPontos = codigo;
    EntradaCortesiaPontos = entrada;
    ValorHospedagem = Dinheiro();
    painel.edValHosp.mostra(ValorHospedagem);
    // No stay is stored with a discount on a lodging of nothing.
    ValorDesconto = Dinheiro();
    PercDescHospedagem = 0;
    painel.edPercDesc = QStringLiteral("0");
    painel.edValDesc = QStringLiteral("0,00");
    totaliza();
}

// ------------------------------------------------------------------ payment

void Conta::pagamentoDblClick(Pagamento p)
{
    if (p == Pagamento::Fiado && IdHospedeConta <= 0) {
        m_prompt->plain(QStringLiteral("Hospede não registrado!"));
        return;
    }
    if (ValorTotal <= Dinheiro())
        return;
    const Dinheiro devido = (p == Pagamento::Dinheiro || p == Pagamento::Cheque) ? ValorTotal - adiantamento() : ValorTotal;
    for (CampoDinheiro *t : {&painel.edDinheiro, &painel.edCheque, &painel.edCartao, &painel.edFiadorec,
                             &painel.edTroco})
        t->limpa();
    ValorDinheiro = ValorCheque = ValorCartao = ValorFiadoRec = ValorTroco = Dinheiro();
    switch (p) {
    case Pagamento::Dinheiro: painel.edDinheiro.mostra(ValorDinheiro = devido); break;
    case Pagamento::Cheque: painel.edCheque.mostra(ValorCheque = devido); break;
    case Pagamento::Cartao: painel.edCartao.mostra(ValorCartao = devido); break;
    case Pagamento::Fiado: painel.edFiadorec.mostra(ValorFiadoRec = devido); break;
    }
}

void Conta::pagamentoExit(Pagamento p, const QString &digitado)
{
    inteiro([&] {
        CampoDinheiro *campo = nullptr;
        Dinheiro *valor = nullptr;
        switch (p) {
        case Pagamento::Dinheiro: campo = &painel.edDinheiro; valor = &ValorDinheiro; break;
        case Pagamento::Cheque: campo = &painel.edCheque; valor = &ValorCheque; break;
        case Pagamento::Cartao: campo = &painel.edCartao; valor = &ValorCartao; break;
        case Pagamento::Fiado: campo = &painel.edFiadorec; valor = &ValorFiadoRec; break;
        }
        campo->mostra(*valor = ExtraiValor(digitado));
        ValorTroco = limitado(adiantamento() + ValorDinheiro + ValorCheque + ValorCartao + ValorFiadoRec - ValorTotal);
        painel.edTroco.mostra(ValorTroco);
    });
}

void Conta::edFiadoDblClick()
{
    if (!painel.buSair)
        return;
    if (ValorFiado > Dinheiro()) {
        ValorTotal -= ValorFiado;
        painel.edTotal.mostra(ValorTotal);
        ValorFiado = Dinheiro();
        painel.edFiado.mostra(ValorFiado);
        return;
    }
    if (soConsumo)
        return;
    if (IdHospedeConta <= 0) {
        m_prompt->plain(QStringLiteral("Hospede não registrado!"));
        return;
    }
    QSqlQuery h = Db::exec(m_db, QStringLiteral("select idhospede, %1 from hospedes where idhospede = :id")
                                     .arg(Db::dinheiro(QStringLiteral("saldo"))),
                           {{"id", IdHospedeConta}});
    if (!h.next())
        return;
    const Dinheiro saldo = Dinheiro::fromReais(h.value(1).toDouble());
    if (saldo <= Dinheiro())
        return;
    limitado(ValorTotal + saldo);
    ValorFiado = saldo;
    painel.edFiado.mostra(ValorFiado);
    ValorTotal += ValorFiado;
    painel.edTotal.mostra(ValorTotal);
}

} // namespace operacao
