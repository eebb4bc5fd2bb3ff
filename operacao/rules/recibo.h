#pragma once
#include "conta.h"
#include "formats.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class StationSettings;

namespace operacao {

// Columns of the text receipts. A left-aligned column (a description) cuts a
// longer text to its width; a right-aligned column holds numbers and amounts,
// which print whole even when wider than the column.
QString AlinhaDireita(const QString &texto, int largura);
QString AlinhaEsquerda(const QString &texto, int largura);
// The accented vowels and the c cedilla of Latin-1 as plain letters; every
// other character (Ñ, Å, ß...) as it is.
QString TiraAcentos(const QString &texto);

// One piece of the receipt's preview, appended at the caret in its font.
struct PecaRecibo {
    QString texto;
    QString fonte;
    int tamanho = 8;
    bool negrito = false;
    bool quebra = true; // ends its line
};

// What a text receipt prints: the bill on screen and the stay it was made for.
struct DadosRecibo {
    bool quarto = false;  // a room's bill; false for the counter sale
    QString numero;
    QString idrecibo;     // the stay's receipt number
    int versao = 0;       // how many text receipts the stay had, this one included
    QDateTime entrada, saida;
    QDateTime emissao;    // the station's clock as the receipt prints
    QString empresa;
    // Texts of the bill panel, as shown.
    QString horas, percentual, consumo;
    Dinheiro hospedagem, desconto, adiantamento, total;
    bool cortesiaVisita = false;
    double horasCortesia = 0;
    QList<LinhaConsumo> linhas;
    QStringList mensagens; // mensrec1, mensrec2, mensrec3
    int linefeed = 10;
    // The guest's visits not yet used (plain layout); none without a guest.
    std::optional<int> visitas;
};

// The text receipt of the bill on screen, in the layout the station chooses:
// rows of the print queue, ESC/P on the printer device, a preview, or plain
// 40-column text on the device or in C:\RECIBO.txt. Each receipt of a room
// raises the stay's version. Nothing here commits.
class ReciboTexto {
public:
    enum class Layout { Fila, EscP, Previa, Simples };

    ReciboTexto(const QSqlDatabase &db, const StationSettings &config) : m_db(db), m_config(config) {}

    // `impressora`: `rgVideoImp` on "Impressora".
    Layout layout(bool impressora) const;

    struct Resultado {
        Layout layout = Layout::Fila;
        bool gravouRecibo = false;    // went to C:\RECIBO.txt
        QList<PecaRecibo> previa;     // the preview's pieces
    };
    // Throws DbError or PrinterError; what reached the device before a failure stays there.
    Resultado imprime(const Conta &conta, bool impressora, const QString &empresa);

    // The receipt's data; a room's stay gets its version raised.
    DadosRecibo dados(const Conta &conta, const QString &empresa);

    // The layouts.
    static QString linhaConsumo(const LinhaConsumo &l, int largura);
    static QStringList fila(const DadosRecibo &d);
    static QByteArray escP(const DadosRecibo &d, int margem);
    static QList<PecaRecibo> previa(const DadosRecibo &d);
    static QStringList simples(const DadosRecibo &d);

private:
    QSqlDatabase m_db;
    const StationSettings &m_config;
};

// A room's bill, not the counter sale.
bool deQuarto(const Conta &conta);
// The stay's receipt number (empty when none), its version left as it is.
QString idRecibo(const QSqlDatabase &db, const Quarto &q);

} // namespace operacao
