/*
 * Maintains the system's operators: login and password through the base dataset, and access rights
 * as a tree of checkboxes, each tied to the controle column of the same name. The tree is built
 * once from direitos(); mostra repaints it and clears the password edit on each data or state
 * change, and clicado writes a user's tick back into the row. Saving hashes a newly typed password
 * and rejects it if another operator already uses it, passing the check and the save to gravaUnico
 * under the key controle.senha.
 */
#include "fmsenha.h"
#include "ui_fmsenha.h"
#include "ui_fpai.h"

#include "cadastros.h"
#include "dados.h"
#include "database.h"
#include "datasets.h"
#include "datasource.h"
#include "dialogs.h"
#include "login.h"
#include "password.h"
#include "pesquisa.h"
#include "record.h"
#include "senhasoperadores.h"

#include <QScopedValueRollback>
#include <QSqlQuery>

namespace administracao {

// Entries come in tree order: nivel is the depth, so each entry sits under the nearest earlier
// entry one level up; e.g. "reldiario" at 3 falls under "relgerenciais". negrito marks the titles
// shown in bold.
const QList<Direito> &TfmSenha::direitos()
{
    static const QList<Direito> lista = {
        {"ope", "Módulo Operação", 0, true},
        {"faxina", "Faxina", 1, false},
        {"caixa", "Caixa", 1, false},
        {"adm", "Módulo Administração", 0, true},
        {"cadastro", "Cadastro", 1, true},
        {"cadclassificacao", "Classificação", 2, false},
        {"cadaptos", "Aptos", 2, false},
        {"cadlocais", "Locais de acesso", 2, false},
        {"cadfornecedores", "Fornecedores", 2, false},
        {"cadestoque", "Estoque", 2, false},
        {"cadhospedes", "Hóspedes", 2, false},
        {"caddespesas", "Despesas", 2, false},
        {"cadferiados", "Feriados", 2, false},
        {"cadparametros", "Parâmetros", 2, false},
        {"cadconfig", "Configurações gerais", 2, false},
        {"relatorios", "Relatórios", 1, true},
        {"relcadastros", "Cadastros", 2, false},
        {"relgerenciais", "Gerenciais", 2, false},
        {"reldiario", "Diário", 3, false},
        {"relsemanal", "Semanal", 3, false},
        {"relmensal", "Mensal", 3, false},
        {"relanalitico", "Analítico", 3, false},
        {"relanalitico24", "Analítico (24 horas)", 3, false},
        {"relfaturamento", "Faturamento", 3, false},
        {"relcaixa", "Caixa", 3, false},
        {"reldespesas", "Despesas", 3, false},
        {"relcompras", "Compras", 3, false},
        {"relocorrencias", "Ocorrencias", 3, false},
        {"relocupquartos", "Ocupações nos quartos", 3, false},
        {"relmovportas", "Movimentações nas portas", 3, false},
        {"relmovquartos", "Movimentações dos quartos", 3, false},
        {"relmovestoque", "Movimentações de estoque", 3, false},
        {"relvendasprodutos", "Vendas de produtos", 3, false},
        {"relmovlocais", "Movimentações dos locais de acesso", 3, false},
        {"relconsistencia", "Consistência de movimentações", 3, false},
        {"relfiltromoviment", "Filtro de movimentações", 3, false},
        {"relclientes", "Clientes", 2, false},
        {"relclidadosgerais", "Dados Gerais", 3, false},
        {"relclivip", "Pontuação vip", 3, false},
        {"relclivisita", "Visitas por cliente", 3, false},
        {"relespeciais", "Estatísticas", 2, false},
        {"utilitarios", "Utilitários", 1, true},
        {"utexclusao", "Exclusão de movimentos", 2, false},
        {"utsenha", "Senha", 2, false},
        {"utrtr", "Comunicação com RTR", 2, false},
        {"utemail", "Configurações de envio de email", 2, false},
    };
    return lista;
}

Qt::CheckState TfmSenha::estado(const QVariant &valor)
{
    // Rights columns hold 0 for granted and -1 for denied; null or any other value shows as
    // partially checked.
    if (valor.isNull())
        return Qt::PartiallyChecked;
    bool ok = false;
    const int v = valor.toInt(&ok);
    if (ok && v == 0)
        return Qt::Checked;
    if (ok && v == -1)
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

QString TfmSenha::recusaVazia() { return QStringLiteral("Informe a senha do operador!"); }

QString TfmSenha::recusaRepetida() { return QStringLiteral("Esta senha já é usada por outro operador!"); }

TfmSenha::TfmSenha(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmSenha>())
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Usuários do sistema"));
    Record::Definition def = Datasets::tbControle();
    def.parameterValue = dmDados->operador.id;
    tbControle = Datasets::create(def, this);
    setDataset(tbControle);
    DtsPadrao->bind(form->DBEdit1, "login");
    // The login is limited to Login::maxLength characters, and the password edit gets the same
    // limit.
    filtra(form->DBEdit1, {}, Login::maxLength, true);
    form->edSenha->setMaxLength(Login::maxLength);
    setPesquisa(Pesquisas::usuarios, 1);

    QList<QTreeWidgetItem *> pais;
    for (const Direito &d : direitos()) {
        // Cutting pais down to the entry's level drops the previous entry's deeper ancestors, so
        // pais.last() is the parent; a level-0 entry empties it and becomes a top-level item.
        pais.resize(d.nivel);
        auto *item = pais.isEmpty() ? new QTreeWidgetItem(form->trvDireitos) : new QTreeWidgetItem(pais.last());
        item->setText(0, QString::fromUtf8(d.titulo));
        // The column name is kept on the item so clicado knows which column to write.
        item->setData(0, Qt::UserRole, QString::fromLatin1(d.coluna));
        if (d.negrito) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        caixas.insert(QString::fromLatin1(d.coluna), item);
        pais << item;
    }
    form->trvDireitos->expandAll();
    // itemChanged also fires for check changes made in code, which is why mostra sets m_mostrando.
    connect(form->trvDireitos, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { clicado(item); });
    connect(tbControle, &Record::dataChanged, this, &TfmSenha::mostra);
    connect(tbControle, &Record::stateChanged, this, &TfmSenha::mostra);
    mostra();
    resize(660, 520);
}

TfmSenha::~TfmSenha() = default;

void TfmSenha::mostra()
{
    // m_mostrando stays true for this call and is restored on return, so clicado ignores the
    // itemChanged signals that setCheckState raises below.
    const QScopedValueRollback<bool> guard(m_mostrando, true);
    const bool editando = tbControle->isEditing();
    for (auto it = caixas.cbegin(); it != caixas.cend(); ++it) {
        // An inactive dataset, or a right whose column the row lacks, shows as partially checked.
        const QVariant v = tbControle->isActive() && tbControle->column(it.key()) ? tbControle->value(it.key()) : QVariant();
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        // Items can be ticked by the user only while editing.
        if (editando)
            flags |= Qt::ItemIsUserCheckable;
        it.value()->setFlags(flags);
        it.value()->setCheckState(0, estado(v));
    }
    // A stored password is never shown; the edit holds only what is typed now.
    form->edSenha->clear();
    form->edSenha->setEnabled(editando);
}

void TfmSenha::clicado(QTreeWidgetItem *item)
{
    if (m_mostrando)
        return;
    if (!tbControle->isEditing()) {
        // A change made outside editing is undone by repainting from the row.
        mostra();
        return;
    }
    const QString coluna = item->data(0, Qt::UserRole).toString();
    const Qt::CheckState s = item->checkState(0);
    // The partial state carries no value, so nothing is written.
    if (s == Qt::PartiallyChecked)
        return;
    // Checked writes 0 and unchecked -1, the reverse of estado.
    executaUnidade([&] { tbControle->setValue(coluna, s == Qt::Checked ? 0 : -1); });
}

bool TfmSenha::ActGravarExecute()
{
    if (!tbControle->isEditing())
        return false;
    // Before the password's check, which would find the lost save's own password.
    if (bool feita = false; !confereGravacaoIncerta(feita))
        return feita;
    const QString digitada = form->edSenha->text();
    // Emptiness is judged after Password::normalize, so text that normalizes to nothing counts as
    // empty.
    const bool vazia = Password::normalize(digitada).isEmpty();
    std::optional<Recusa> recusa;
    bool gravou = false;
    // When executaUnidade reports failure the save returns false and any refusal is left unshown.
    if (!executaUnidade([&] {
            // The bound edits are pushed into the row before its state is read and it is saved.
            DtsPadrao->flush();
            const bool novo = tbControle->state() == Record::Insert;
            if (vazia) {
                // Empty keeps the stored password; a new operator must have one.
                if (novo)
                    recusa = Recusa{Recusa::Aviso, recusaVazia()};
                else
                    gravou = T_FPai::ActGravarExecute();
                return;
            }
            const QSqlDatabase db = dmDados->ConexaoBD();
            // The operator's own id goes to the duplicate check, and 0 for a new operator.
            const qlonglong id = novo ? 0 : tbControle->value("idcontrole").toLongLong();
            recusa = gravaUnico(
                db, QStringLiteral("controle.senha"),
                [&]() -> std::optional<Recusa> {
                    if (SenhasOperadores::repetida(db, id, digitada))
                        return Recusa{Recusa::Aviso, recusaRepetida()};
                    // The row receives only the hash, never the typed text.
                    tbControle->setValue("senha", Password::hash(digitada));
                    return std::nullopt;
                },
                [&] { gravou = T_FPai::ActGravarExecute(); });
        }))
        return false;
    // The refusal is shown after the unit has finished, not inside it.
    if (recusa)
        recusa->mostra(Dialogs::get());
    return gravou;
}

} // namespace administracao
