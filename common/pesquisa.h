#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

class QWidget;

// The values of the chosen row, in the order of the fields given; a position past
// the fields given is NULL. Values keep their type (a date column gives a QDate).
using ValoresPesquisa = std::array<QVariant, 6>;

// One search of the generic search window. Captions name the shown and searched
// columns; fields are in the same positions, and fields past the captions (a key,
// usually) are fetched and returned without being shown or searched. Table and
// field names are the program's own constants, never typed text.
struct Pesquisa {
    QString titulo;
    QString tabela;
    QStringList titulos;
    QStringList campos;
    QString tabelaJoin;
    QString campoJoin;
    QString condicao;   // SQL of the caller's own, added with " and "
    QString limite;     // row limit before the operator's own
};

// Opens the search window over `tabela` with up to six captions and fields (empty
// entries after the first are left out) and returns the values of the chosen row,
// or nullopt when the operator cancelled. A refused search shows the error box
// and leaves the window open.
std::optional<ValoresPesquisa> AbrePesquisa(const QStringList &titulos, const QStringList &campos,
                                            const QString &tabela, const QString &titulo,
                                            const QString &tabelaJoin = {}, const QString &campoJoin = {},
                                            const QString &condicao = {}, const QString &limite = {},
                                            const QString &textoInicial = {}, QWidget *parent = nullptr);
std::optional<ValoresPesquisa> AbrePesquisa(const Pesquisa &pesquisa, const QString &textoInicial = {},
                                            QWidget *parent = nullptr);

// The searches of the registration windows; the key is the last field (for the
// holidays, the day itself).
namespace Pesquisas {
inline const Pesquisa hospedes{"Pesquisa de Hóspedes", "hospedes",
                               {"Nome", "% Desconto fixo", "Telefone"},
                               {"nome", "desconto", "telefone", "idhospede"}, {}, {}, {}, {}};
inline const Pesquisa classificacoes{"Pesquisa de Classificações", "classif",
                                     {"Descrição", "Pontuação por Visita", "Pontuação para Cortesia"},
                                     {"descricao", "pontuacaoporvisita", "pontuacaocortesia", "codigo"}, {}, {}, {}, {}};
inline const Pesquisa apartamentos{"Pesquisa de Apartamentos", "aptos", {"Nº", "Descricao", "Porta"},
                                   {"numero", "descricao", "porta", "codigo"}, {}, {}, {}, {}};
inline const Pesquisa fornecedores{"Pesquisa de Fornecedores", "fornecedores",
                                   {"Razão social", "Telefone", "Cidade", "Email"},
                                   {"razao", "fone", "cidade", "email", "codigo"}, {}, {}, {}, {}};
inline const Pesquisa produtos{"Pesquisa de Produtos", "estoque", {"Código", "Descrição", "Preço de Venda"},
                               {"codigo", "descricao", "venda", "contador"}, {}, {}, {}, {}};
inline const Pesquisa usuarios{"Pesquisa de Usuários", "controle", {"Login"}, {"login", "idcontrole"}, {}, {}, {}, {}};
inline const Pesquisa feriados{"Pesquisa de Feriados", "feriados", {"Data", "Descrição"}, {"dia", "descricao"},
                               {}, {}, {}, {}};
inline const Pesquisa pratos{"Pesquisa de Pratos", "pratos", {"Descrição"}, {"descricao", "contador"}, {}, {}, {}, {}};
inline const Pesquisa locaisAcesso{"Pesquisa de Locais de Acesso", "locaisacesso", {"Descrição", "Nº Sensor"},
                                   {"descricao", "numerosensor", "idacesso"}, {}, {}, {}, {}};
inline const Pesquisa gruposDespesas{"Pesquisa de Grupos de Despesas", "tbgrupodespesa", {"Descrição"},
                                     {"descricao", "idgrupodespesa"}, {}, {}, {}, {}};
} // namespace Pesquisas
