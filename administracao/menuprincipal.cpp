/*
 * Keeps the main window's menu as one flat table of {parent, name, text, right, handler} rows and
 * works out which entries an operator may see. habilitados walks the table once, keeping an entry
 * only when its parent is already kept and its right, when it has one, is granted, so the table's
 * order must put every submenu before its children. A null parent marks a top-level menu, and a
 * null right leaves an entry to follow its parent alone.
 */
#include "menuprincipal.h"

#include "fmmain.h"

namespace administracao {
namespace MenuPrincipal {

// Built once as a function-local static and shared by every later call. Rows under Estoque1,
// Despesas1, Cadastros1 and Estatsticas1 carry no right, so they show whenever their submenu's
// right is granted; Mdulos1 and Ajuda1 carry none at all, so they and everything below them show
// for every operator.
const QList<ItemMenu> &itens()
{
    using M = TfmMain;
    // Names must stay distinct across the table, since habilitados keeps names in a set and looks
    // parents up by name; Sair2 and Sair1 reach the same Sair1Click from Cadastro and Ajuda.
    static const QList<ItemMenu> tabela = {
        {nullptr, "Cadastro1", "&Cadastro", "cadastro", nullptr},
        {"Cadastro1", "Classificao1", "C&lassificação", "cadclassificacao", &M::Classificao1Click},
        {"Cadastro1", "Aptos1", "&Aptos", "cadaptos", &M::Aptos1Click},
        {"Cadastro1", "Locaisdeacesso1", "Locais de acesso", "cadlocais", &M::Locaisdeacesso1Click},
        {"Cadastro1", "Fornecedores1", "For&necedores", "cadfornecedores", &M::Fornecedores1Click},
        {"Cadastro1", "Estoque1", "Esto&que", "cadestoque", nullptr},
        {"Estoque1", "EntradasAcerto1", "Entradas/Acerto", nullptr, &M::EntradasAcerto1Click},
        {"Estoque1", "Descritivodeestoque1", "Descritivo de estoque", nullptr, &M::Descritivodeestoque1Click},
        {"Estoque1", "N1", nullptr, nullptr, nullptr},
        {"Estoque1", "Pratos1", "Pratos", nullptr, &M::Pratos1Click},
        {"Cadastro1", "N2", nullptr, nullptr, nullptr},
        {"Cadastro1", "Hspedes1", "&Hóspedes", "cadhospedes", &M::Hspedes1Click},
        {"Cadastro1", "N3", nullptr, nullptr, nullptr},
        {"Cadastro1", "Despesas1", "&Despesas", "caddespesas", nullptr},
        {"Despesas1", "Gruposdeplanodecontas1", "Grupos de plano de contas", nullptr, &M::Gruposdeplanodecontas1Click},
        {"Despesas1", "N4", nullptr, nullptr, nullptr},
        {"Despesas1", "Lanamentos1", "&Lançamentos", nullptr, &M::Lanamentos1Click},
        {"Cadastro1", "Feriados1", "Fer&iados", "cadferiados", &M::Feriados1Click},
        {"Cadastro1", "Parmetros1", "Parâme&tros", "cadparametros", &M::Parmetros1Click},
        {"Cadastro1", "Configuraesgerais1", "Configurações gerais", "cadconfig", &M::Configuraesgerais1Click},
        {"Cadastro1", "N5", nullptr, nullptr, nullptr},
        {"Cadastro1", "Sair2", "&Sair", nullptr, &M::Sair1Click},

        {nullptr, "Relatrios1", "&Relatórios", "relatorios", nullptr},
        {"Relatrios1", "Cadastros1", "C&adastros", "relcadastros", nullptr},
        {"Cadastros1", "Classificao2", "&Classificação", nullptr, &M::Classificao2Click},
        {"Cadastros1", "Estoque2", "&Estoque", nullptr, &M::Estoque2Click},
        {"Cadastros1", "Fornecedores2", "Fornecedores", nullptr, &M::Fornecedores2Click},
        {"Cadastros1", "Planosdecontas1", "Grupos de Despesas", nullptr, &M::Planosdecontas1Click},
        {"Cadastros1", "Feriados2", "Feriados", nullptr, &M::Feriados2Click},
        {"Relatrios1", "Gerenciais1", "&Gerenciais", "relgerenciais", nullptr},
        {"Gerenciais1", "Dirio1", "&Diário", "reldiario", &M::Dirio1Click},
        {"Gerenciais1", "Semanal1", "Semana&l", "relsemanal", &M::Semanal1Click},
        {"Gerenciais1", "Mensal1", "&Mensal", "relmensal", &M::Mensal1Click},
        {"Gerenciais1", "Analtico1", "Analitico", "relanalitico", &M::Analtico1Click},
        {"Gerenciais1", "Analtico24horas1", "Analítico (24 horas)", "relanalitico24", &M::Analtico24horas1Click},
        {"Gerenciais1", "Faturamento1", "Faturamento", "relfaturamento", &M::Faturamento1Click},
        {"Gerenciais1", "Caixa1", "Caixa", "relcaixa", &M::Caixa1Click},
        {"Gerenciais1", "N6", nullptr, nullptr, nullptr},
        {"Gerenciais1", "Despesas2", "D&espesas", "reldespesas", &M::Despesas2Click},
        {"Gerenciais1", "N7", nullptr, nullptr, nullptr},
        {"Gerenciais1", "Compas1", "&Compras", "relcompras", &M::Compas1Click},
        {"Gerenciais1", "ocorrencias1", "&Ocorrências", "relocorrencias", &M::ocorrencias1Click},
        {"Gerenciais1", "Ocupaesnosquartos1", "Ocupações nos quartos", "relocupquartos", &M::Ocupaesnosquartos1Click},
        {"Gerenciais1", "Movimentaesnasportas2", "Movimentações nas portas", "relmovportas", &M::Movimentaesnasportas2Click},
        {"Gerenciais1", "Movimentaesdeestoque1", "Movimentações de estoque", "relmovestoque", &M::Movimentaesdeestoque1Click},
        {"Gerenciais1", "Vendasdeprodutos1", "Vendas de produtos", "relvendasprodutos", &M::Vendasdeprodutos1Click},
        {"Gerenciais1", "Movimentaesdoslocaisdeacesso1", "Movimentações dos locais de acesso", "relmovlocais", &M::Movimentaesdoslocaisdeacesso1Click},
        {"Gerenciais1", "Consistnciademovimentaes1", "Consistência de movimentações", "relconsistencia", &M::Consistnciademovimentaes1Click},
        {"Gerenciais1", "N8", nullptr, nullptr, nullptr},
        {"Gerenciais1", "FiltrodeMovimentaes1", "Filtro de Movimentações", "relfiltromoviment", &M::FiltrodeMovimentaes1Click},
        {"Relatrios1", "Clientes1", "&Clientes", "relclientes", nullptr},
        {"Clientes1", "DadosGerais1", "&Dados Gerais", "relclidadosgerais", &M::DadosGerais1Click},
        {"Clientes1", "PontuaoVIP1", "Pontuação VIP", "relclivip", &M::PontuaoVIP1Click},
        {"Clientes1", "VisitasporCliente1", "Visitas por Cliente", "relclivisita", &M::VisitasporCliente1Click},
        {"Relatrios1", "Estatsticas1", "Estatísticas", "relespeciais", nullptr},
        {"Estatsticas1", "Visitasporquarto1", "Visitas por quarto", nullptr, &M::Visitasporquarto1Click},

        {nullptr, "Utilitrios1", "&Utilitários", "utilitarios", nullptr},
        {"Utilitrios1", "ExclusodeMovimentos1", "&Exclusão de Movimentos", "utexclusao", &M::ExclusodeMovimentos1Click},
        {"Utilitrios1", "Senha1", "&Senha", "utsenha", &M::Senha1Click},
        {"Utilitrios1", "ComunicaocomRTR1", "Comunicação com RTR", "utrtr", &M::ComunicaocomRTR1Click},
        {"Utilitrios1", "Configuraesdeenviodeemail1", "Configurações de envio de email", "utemail", &M::Configuraesdeenviodeemail1Click},

        {nullptr, "Mdulos1", "&Módulos", nullptr, nullptr},
        {"Mdulos1", "Operao1", "&Operação", nullptr, &M::Operao1Click},

        {nullptr, "Ajuda1", "&Ajuda", nullptr, nullptr},
        {"Ajuda1", "Sobre1", "S&obre", nullptr, &M::Sobre1Click},
        {"Ajuda1", "N9", nullptr, nullptr, nullptr},
        {"Ajuda1", "Sair1", "&Sair", nullptr, &M::Sair1Click},
    };
    return tabela;
}

// concedido is asked only about entries whose parent survived, so a denied submenu hides its whole
// branch without asking about anything below it.
QSet<QString> habilitados(const QList<ItemMenu> &itens, const std::function<bool(const QString &)> &concedido)
{
    // The table lists a submenu before what hangs below it.
    QSet<QString> sim;
    for (const ItemMenu &i : itens) {
        // With "relatorios" denied, Relatrios1 is skipped, so Cadastros1 fails this test, then
        // Classificao2 fails it for Cadastros1, and the whole branch drops in this one pass; a row
        // whose parent came later in the table would be dropped the same way.
        if (i.pai && !sim.contains(QLatin1String(i.pai)))
            continue;
        // Rows with a null right, such as N1 or Pratos1, pass as soon as their parent is in.
        if (i.direito && !concedido(QLatin1String(i.direito)))
            continue;
        // Only names go in; text, right and handler stay in the table.
        sim.insert(QLatin1String(i.nome));
    }
    // Empty when no top-level entry passes; with every right granted it holds every name.
    return sim;
}

} // namespace MenuPrincipal
} // namespace administracao
