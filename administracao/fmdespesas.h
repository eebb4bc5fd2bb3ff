#pragma once
#include "despesas.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QVariant>
#include <memory>

class GridQuery;
class QComboBox;
class QTimer;
class QMenu;

namespace administracao {

namespace Ui { class TfmDespesas; }

// The group and subgroup combos of the expense windows over their two lists. A
// name typed that the list does not hold becomes a new group (or a subgroup of
// the current group) when the combo is left; one it holds under another case is chosen.
class CategoriasDespesa : public QObject {
    Q_OBJECT
public:
    // `commitNaSaida`: leaving a combo commits (the expense book); otherwise what
    // it inserts waits for the caller's commit and `pendente` says so.
    CategoriasDespesa(QComboBox *grupo, QComboBox *subgrupo, bool commitNaSaida, QObject *parent);

    GridQuery *qyGrupoDespesa;
    GridQuery *qySubGrupoDespesa;
    bool pendente = false;

    // Opens (or reopens) both lists. Throws DbError.
    void abre();
    // A unit failed and was rolled back: a group or subgroup inserted and not yet
    // committed went with it, so the lists are read again, the combos keeping the
    // names typed. When the server is away they stay stale until rele() succeeds.
    void desfeita();
    bool velhas() const { return m_velhas; }
    // Reads the lists again and puts back the names the combos showed at desfeita().
    void rele();
    // Before a save: stale lists read again first; false while they cannot be.
    bool prontas();
    // The names the combos show become their lists' current rows: the rule of a
    // combo left, without its commit. Throws DbError.
    void confirmaDigitados();
    QVariant grupo() const;
    // 0 when the group has no subgroup.
    QVariant subgrupo() const;
    void seleciona(const QVariant &grupo, const QVariant &subgrupo);
    QString nomeGrupo() const;
    QString nomeSubgrupo() const;

public slots:
    void dbGrupoExit();
    void dbSubGrupoExit();

private:
    void mostra(QComboBox *combo, GridQuery *lista);
    void sai(QComboBox *combo, GridQuery *lista, const QString &chave);
    void escolhe(GridQuery *lista, const QString &chave, const QString &texto);
    QComboBox *m_grupo;
    QComboBox *m_subgrupo;
    bool m_commit;
    bool m_velhas = false;
    QString m_grupoDigitado, m_subgrupoDigitado;
};

// The owner's expense book.
class TfmDespesas : public QDialog {
    Q_OBJECT
public:
    explicit TfmDespesas(QWidget *parent = nullptr);
    ~TfmDespesas() override;

    std::unique_ptr<Ui::TfmDespesas> ui;
    GridQuery *qyDespesas;
    CategoriasDespesa *categorias;
    QTimer *tmPesquisa;
    QMenu *PopupMenu1;
    bool editando = false;
    bool atualizando = false; // "Atualizar": correcting the current row

    // The checked order item's tag.
    int ordem() const;

public slots:
    void FormShow();
    void FiltraDespesas();
    void DefineOrdem(int tag);
    void Label1Click();
    void CheckBox1Click();
    void Edit2Change();
    void tmPesquisaTimer();
    void dsDespesasDataChange();
    void HabilitaEdicao(bool edita);
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button2Click();
    void Button7Click();
    void Button6Click();
    void Button1Click();
    void Button8Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    Despesas::Lancamento lancamento() const;
    // The list's statement and values from the filters, the search and the order.
    void preparaLista();
    // The list read again after a commit, in a unit of its own.
    void releLista();
    void mostraAtual();
    bool m_mostrado = false;
    QVariant m_corrigida; // the key of the expense taken at "&Editar"
    // The key of a new expense whose COMMIT got no answer, while the book stays in edit:
    // "Inserir" again looks for it first.
    QVariant m_incerta;
};

} // namespace administracao
