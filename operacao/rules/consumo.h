#pragma once
#include "estadia.h"
#include "formats.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace operacao {

// A product or dish as the picker left it.
struct ItemConsumo {
    int codigo = 0;         // estoque.contador or pratos.contador
    QString descricao;
    Dinheiro preco;         // unit price when picked
    bool cozinha = false;   // imprimir = 0: the kitchen gets a voucher
};

// A line of `consumo` as the grid shows it.
struct LinhaConsumo {
    int contador = 0;
    int numero = 0;         // aptos.codigo; 0 for the counter sale
    QString descricao;
    int quantidade = 0;
    Dinheiro valor;
    // What the bill and the closing carry on from a line.
    int produto = 0;
    QString operador, prato;
    QDateTime datahora_e;
};

// The consumption of the open stays and of the counter sale: posting a line
// (with its kitchen voucher), deleting one with a reason, moving one to another
// room. Nothing here asks or shows anything, and nothing commits: the caller's
// handler is the unit of work.
class Consumo {
public:
    explicit Consumo(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int quantidadeMaxima = 999;

    // The typed quantity, or the refusal: an item and a whole quantity from 1
    // to 999 are needed before anything is queued or written; a quantity that is
    // not a number is refused with the conversion error.
    static std::variant<int, Recusa> confereQuantidade(const QString &item, const QString &quantidade);

    struct Lancamento {
        ItemConsumo item;
        bool prato = false;
        QString quantidade;     // as typed, already checked
        // The room and the stay's entry time as the occupied list showed them;
        // `codigo` 0 posts to the counter sale.
        int codigo = 0;
        QDateTime entrada;
        QDateTime agora;        // DataHoraAtual: the voucher's time and a counter-sale line's time
        QDateTime relogio;      // the station's clock: the time a dish line carries
        QString operador;
        bool voucher = false;   // [CONFIG] USARIMPRESSORASERIAL
    };
    // Queues the voucher of a kitchen item, then inserts the line. A room must
    // still be occupied by the same stay (its row is locked until the caller's
    // commit, so a closing waits for the line or the line for the closing);
    // otherwise nothing is written and the refusal comes back. So it does for a
    // line beyond the largest amount.
    std::optional<Recusa> lanca(const Lancamento &l);
    // The line lanca wrote, its key known before the unit's COMMIT; none when it wrote none.
    std::optional<LinhaConsumo> lancada() const { return m_lancada; }
    // Whether `l` stands, in whichever room it was moved to since: the unit that wrote it
    // was committed. Asked of a line whose COMMIT got no answer, before it is posted again.
    static bool consta(const QSqlDatabase &db, const LinhaConsumo &l);

    // The fourteen rows of a kitchen voucher; `quarto` is "numero - descricao",
    // or "Só consumo" for the counter sale.
    static QStringList voucher(const QString &quarto, const QDateTime &agora, const QString &quantidade,
                               const QString &descricao, Dinheiro valor);

    struct Exclusao {
        LinhaConsumo linha;
        bool soConsumo = false;
        QString uh;             // the room's numero
        QDateTime entrada, saida;
        QString motivo;
        QString operador;
        QDateTime emissao;
    };
    // The text of event "021".
    static QString evento(const Exclusao &e);
    // The cancellation note, line by line.
    static QStringList nota(const Exclusao &e);
    // Deletes the line with its event "021". False, and nothing written, when
    // the line is gone or no longer where it was seen.
    bool exclui(const Exclusao &e);

    // Moves a line to another occupied room; it takes that stay's entry time,
    // so it follows the stay. False, and nothing written, without a target room
    // or when the line or the room changed meanwhile.
    bool transfere(const LinhaConsumo &linha, int destino);

private:
    QSqlDatabase m_db;
    std::optional<LinhaConsumo> m_lancada;
};

// The picker queries: at most 40 rows whose description (or, for products, code)
// begins with the typed text, matched literally; bound as :texto (and :codigo).
namespace ListaConsumo {
inline constexpr int limite = 40;
QString sqlProdutos(const QString &texto);
QString sqlPratos(const QString &texto);
// The bound prefix pattern of a typed text.
QString padrao(const QString &texto);
} // namespace ListaConsumo

} // namespace operacao
