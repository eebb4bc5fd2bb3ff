// The handlers of the consumption page: posting products and dishes, deleting
// and moving lines, and the entry tickets of the occupied-room menus.
#include "fmmain.h"
#include "ui_fmmain.h"

#include "clock.h"
#include "consumo.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmlancaobs.h"
#include "fmlistaprecos.h"
#include "fmlistpratos.h"
#include "fmrelticketq.h"
#include "fmtransfereprod.h"
#include "printerdevice.h"
#include "printqueue.h"
#include "ticket.h"

#include <QApplication>
#include <QPrinter>

namespace operacao {

namespace {
// Shows a picker; the item chosen, or nullopt when it closed without a choice.
template <class Picker>
std::optional<ItemConsumo> escolhe(QWidget *parent)
{
    Picker picker(dmDados->ConexaoBD(), parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.item();
}

// The picked item in its row: the description, the kitchen tag, quantity 1 ready to change.
void mostraItem(QLineEdit *edItem, QLineEdit *edQuantidade, const ItemConsumo &i)
{
    edItem->setText(i.descricao);
    edItem->setProperty("Tag", i.cozinha ? 1 : 0);
    edQuantidade->setText(QStringLiteral("1"));
    edQuantidade->setFocus();
}

// Locks room `codigo` to the end of the unit; true while it still holds the stay
// begun at `entrada`, the one chosen.
bool segueEscolhido(int codigo, const QDateTime &entrada)
{
    return Estadia(dmDados->ConexaoBD()).segura(codigo, QStringLiteral("1"), entrada);
}

// The consumption page's box for a room that no longer holds the stay chosen.
Recusa outraHospedagem() { return {Recusa::Simples, Estadia::recusaOutraHospedagem().texto}; }

LinhaConsumo linhaAtual(const GridQuery &q)
{
    LinhaConsumo l;
    if (q.current() < 0)
        return l;
    l.contador = q.value(QStringLiteral("contador")).toInt();
    l.numero = q.value(QStringLiteral("numero")).toInt();
    l.descricao = q.value(QStringLiteral("descricao")).toString();
    l.quantidade = q.value(QStringLiteral("quantidade")).toInt();
    l.valor = Dinheiro::fromReais(q.value(QStringLiteral("valor")).toDouble());
    return l;
}
} // namespace

bool TfmMain::soConsumo() const { return ui->rbSoConsumo->isChecked(); }

void TfmMain::Button2Click()
{
    guarda(m_emComando, [this] {
        if (const auto i = escolhe<TfmListaPrecos>(this)) {
            PrecoProduto = i->preco;
            CodigoProduto = i->codigo;
            mostraItem(ui->edDescricao, ui->edQtd, *i);
        }
    });
}

void TfmMain::Button4Click()
{
    guarda(m_emComando, [this] {
        if (const auto i = escolhe<TfmListPratos>(this)) {
            PrecoPrato = i->preco;
            CodigoPrato = i->codigo;
            mostraItem(ui->Edit2, ui->Edit3, *i);
        }
    });
}

void TfmMain::Button3Click() { lancaConsumo(false); }
void TfmMain::Button5Click() { lancaConsumo(true); }

void TfmMain::lancaConsumo(bool prato)
{
    guarda(m_emComando, [this, prato] {
        QLineEdit *edItem = prato ? ui->Edit2 : ui->edDescricao;
        QLineEdit *edQuantidade = prato ? ui->Edit3 : ui->edQtd;
        const TipoLancamento tipo = prato ? TipoLancamento::Prato : TipoLancamento::Produto;
        // The line stands on the page: the item rows are free again, and a bill worked out
        // before it is no longer the stay's.
        const auto lancada = [&] {
            executaLeitura([this] { AtualizaConsumo(); });
            edItem->clear();
            edQuantidade->clear();
            ui->DBGrid5->viewport()->update();
            QApplication::restoreOverrideCursor();
            LimpaConta();
        };
        if (lancamentoJaGravado(tipo)) {
            lancada();
            return;
        }
        const bool voucher = m_config->usarImpressoraSerial();
        const auto conferida = Consumo::confereQuantidade(edItem->text(), edQuantidade->text());
        if (const auto *r = std::get_if<Recusa>(&conferida)) {
            mostra(*r);
            return;
        }
        Consumo::Lancamento l;
        l.prato = prato;
        l.item = {prato ? CodigoPrato : CodigoProduto, edItem->text(), prato ? PrecoPrato : PrecoProduto,
                  edItem->property("Tag").toInt() == 1};
        l.quantidade = edQuantidade->text();
        l.agora = agora();
        l.relogio = Clock::get().now();
        l.operador = dmDados->NomeOperador;
        l.voucher = voucher;
        if (!soConsumo()) {
            // Only the room chosen, with its stay: never another room, never the counter sale.
            const GridQuery &lista = qyOcupados();
            const Recusa semQuarto{Recusa::Simples, QStringLiteral("Não tem  UH ocupado para consumo!")};
            if (ContaOcupados() == 0) {
                mostra(semQuarto);
                return;
            }
            if (lista.choiceLost()) {
                mostra(outraHospedagem());
                return;
            }
            if (lista.current() < 0) {
                mostra(semQuarto);
                return;
            }
            l.codigo = lista.value(QStringLiteral("codigo")).toInt();
            l.entrada = lista.value(QStringLiteral("datahora_e")).toDateTime();
        }
        Consumo consumo(dmDados->ConexaoBD());
        if (const auto r = consumo.lanca(l)) {
            Db::rollbackQuietly(dmDados->ConexaoBD());
            atualizaQuartos();
            mostra(*r);
            return;
        }
        // The voucher is in the line's unit: found or not, it goes with the line.
        std::optional<Gravacao> g;
        if (const std::optional<LinhaConsumo> linha = consumo.lancada())
            g = Gravacao{[e = *linha](const QSqlDatabase &db) { return Consumo::consta(db, e); },
                         QString::number(linha->quantidade) + QLatin1Char(' ') + linha->descricao + QStringLiteral(" (")
                             + Formats::reais(linha->valor) + ')'};
        gravaLancamento(tipo, g);
        lancada();
    });
}

void TfmMain::DBGrid5DblClick()
{
    guarda(m_emComando, [this] {
        const bool so = soConsumo();
        const int linhas = so ? qyConsumo().count() : ContaConsumo();
        const LinhaConsumo linha = linhaAtual(qyConsumo());
        // The room and its stay as the operator chose them, before any box.
        const std::optional<Quarto> q = so ? std::nullopt : quartoSelecionado(qyOcupados());
        if (linhas > 0 && linha.contador > 0 && Dialogs::yesNo(QStringLiteral("Confirma exclusão ?"))) {
            const QString imprimeEm = m_config->imprimeEm();
            const auto motivo = TfmLancaOBS::pede(this);
            if (motivo && !motivo->trimmed().isEmpty()) {
                Consumo::Exclusao e;
                e.linha = linha;
                e.soConsumo = so;
                e.motivo = *motivo;
                e.operador = dmDados->NomeOperador;
                e.emissao = Clock::get().now();
                if (q) {
                    e.uh = q->numero;
                    e.entrada = q->datahora_e;
                    e.saida = q->datahora_s;
                }
                // The printer is opened first, so a missing one changes nothing.
                PrinterDevice nota(imprimeEm);
                nota.open();
                if (!so && !(q && segueEscolhido(q->codigo, q->datahora_e))) {
                    nota.close();
                    Db::rollbackQuietly(dmDados->ConexaoBD());
                    mostra(outraHospedagem());
                } else if (Consumo(dmDados->ConexaoBD()).exclui(e)) {
                    dmDados->Commit();
                    nota.writeLines(Consumo::nota(e));
                }
                nota.close();
            }
            executaLeitura([this] { AtualizaConsumo(); });
            QApplication::restoreOverrideCursor();
        }
        ui->DBGrid5->viewport()->update();
    });
}

void TfmMain::TransferirparaoutraUHJ1Click()
{
    guarda(m_emComando, [this] {
        const bool so = soConsumo();
        const int linhas = so ? qyConsumo().count() : ContaConsumo();
        const LinhaConsumo linha = linhaAtual(qyConsumo());
        if (linhas == 0 || linha.contador <= 0)
            return;
        const Escolha origem = so ? Escolha{} : escolha(qyOcupados());
        const QString uh = so ? QString() : qyOcupados().value(QStringLiteral("numero")).toString();
        TfmTransfereprod fmTransfereprod(dmDados->ConexaoBD(), linha, uh, this);
        if (fmTransfereprod.exec() != QDialog::Accepted)
            return;
        const Escolha destino{nullptr, fmTransfereprod.destino(), fmTransfereprod.entradaDestino(), {}};
        // Both stays are held in the order of their rooms, so two stations moving
        // lines crosswise never wait on each other.
        const bool origemPrimeiro = so || origem.codigo < destino.codigo;
        const Escolha &primeiro = origemPrimeiro ? origem : destino, &segundo = origemPrimeiro ? destino : origem;
        if ((primeiro.codigo > 0 && !segueEscolhido(primeiro.codigo, primeiro.entrada))
            || (segundo.codigo > 0 && !segueEscolhido(segundo.codigo, segundo.entrada))) {
            Db::rollbackQuietly(dmDados->ConexaoBD());
            mostra(outraHospedagem());
        } else if (Consumo(dmDados->ConexaoBD()).transfere(linha, destino.codigo)) {
            dmDados->Commit();
        }
        executaLeitura([this] { AtualizaConsumo(); });
    });
}

void TfmMain::Ticket1Click() { imprimeTicketEntrada(50); }
void TfmMain::Ticket2Click() { imprimeTicketEntrada(48); }

void TfmMain::imprimeTicketEntrada(int tracos)
{
    guarda(m_emComando, [this, tracos] {
        const int linefeed = m_config->lineFeed();
        const QString imprimeEm = m_config->imprimeEm();
        const QString tipoImpressora = m_config->tipoImpressora();
        const int tipoRelatorio = m_config->tipoRelatorio();
        // Only a running stay has a ticket; a room another station closed meanwhile has none.
        const auto q = quartoSelecionado(qyOcupados());
        if (!q || q->situacao != QLatin1String("1"))
            return;
        if (tipoRelatorio != 1) {
            TfmRelTicketq fmRelTicketq(dmDados->ConexaoBD());
            fmRelTicketq.lbData.text = Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn:ss"), agora());
            fmRelTicketq.lbNumero.text = q->numero;
            if (imprimeTicket) {
                imprimeTicket(fmRelTicketq);
            } else {
                QPrinter impressora(QPrinter::HighResolution);
                fmRelTicketq.imprime(impressora);
            }
        } else if (tipoImpressora == QLatin1String("PARALELA")) {
            PrinterDevice porta(imprimeEm);
            porta.open();
            porta.writeLines(Ticket::arquivo(dmDados->NomeEmpresa, q->numero, q->datahora_e, tracos, linefeed));
            porta.close();
        } else {
            PrintQueue::GravaImpressao(dmDados->ConexaoBD(), Ticket::fila(dmDados->NomeEmpresa, q->numero, q->datahora_e, linefeed));
            dmDados->Commit();
        }
    });
}

} // namespace operacao
