#pragma once
#include "pesquisa.h"
#include "record.h"
#include "recusa.h"

#include <QDialog>
#include <memory>
#include <optional>

class DataSource;
class QKeyEvent;
class QLabel;
namespace Ui { class T_FPai; }

// The base of every registration window: a title band with a search edit, the
// body that the descendant fills from its own form, the toolbar of seven actions
// kept in step with the record, and the status bar. Saves and deletions commit;
// opening, closing, saving and deleting leave rows in the audit log.
//
// A descendant, in its constructor: sets up its form on corpo(), creates its
// record (Datasets::...), calls setDataset(), sets the title on ui->Label1, binds
// its edits through DtsPadrao->bind(), and, when it searches the usual way,
// declares setPesquisa(). It overrides any handler below and calls the base one
// where it extends it. Callers create it, exec() it and free it.
class T_FPai : public QDialog {
    Q_OBJECT
public:
    explicit T_FPai(QWidget *parent = nullptr);
    ~T_FPai() override;

    std::unique_ptr<Ui::T_FPai> ui;
    // The data source of the edited record; widgets bind through it.
    DataSource *DtsPadrao;

    void setDataset(Record *record);
    Record *dataset() const { return m_record; }
    // Where the descendant's form goes.
    QWidget *corpo() const;
    // The title shown in the band and written in the audit log.
    QString titulo() const;
    // Text of status panel 0 to 3.
    QString painel(int i) const;

    // The search of Localizar and of Enter in edPesquisa; the value at `chave`
    // (0-based position in the search's fields) is the record's parameter.
    void setPesquisa(const Pesquisa &pesquisa, int chave);

public slots:
    virtual void FormShow();
    // False keeps the window open (a save that failed after "Salvar as alterações?").
    virtual bool FormClose();
    // True when the key was taken.
    virtual bool FormKeyDown(QKeyEvent *key);

    virtual void ActIncluirExecute();
    virtual void ActAlterarExecute();
    virtual void ActExcluirExecute();
    // True when the record was saved and committed.
    virtual bool ActGravarExecute();
    virtual void ActCancelarExecute();
    virtual void ActLocalizarExecute();
    virtual void ActSairExecute();
    // Enter in the search edit.
    virtual void edPesquisaEnter();

    virtual void ActIncluirUpdate();
    virtual void ActAlterarUpdate();
    virtual void ActExcluirUpdate();
    virtual void ActGravarUpdate();
    virtual void ActCancelarUpdate();
    virtual void ActLocalizarUpdate();
    // Runs every update handler.
    void atualizaAcoes();

protected:
    // Inside the save, after the record was written and before the audit row and
    // the commit: the descendant writes what belongs with the record.
    virtual void gravaComplementos(bool inserting);
    // Before the deletion's question, as a unit of its own: a refusal stops the
    // deletion and is shown in its box.
    virtual std::optional<Recusa> confereExclusao();
    // Inside the deletion, before the record's row goes: the descendant deletes what
    // belongs with it, or throws to refuse when the data changed since confereExclusao.
    virtual void excluiComplementos();
    // Runs the search and opens the record on the chosen row's key.
    void localiza(const QString &textoInicial);
    // Before a save: one of this window whose COMMIT got no answer is looked for, so a
    // repeat never writes it twice. False when the save must not go on: that one stands
    // (`feita`: the window shows it saved and the operator is told), or the server could
    // not be asked. A descendant that checks before the base save calls it first.
    bool confereGravacaoIncerta(bool &feita);

    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    Record *m_record = nullptr;
    // The record as a save left it whose COMMIT got no answer, until the record leaves edit.
    struct GravacaoIncerta {
        Record::Snapshot salvo;
        bool inserida = false;
    };
    std::optional<GravacaoIncerta> m_incerta;
    bool m_shown = false;
    std::optional<Pesquisa> m_pesquisa;
    int m_chave = 0;
    QList<QLabel *> m_paineis;
};
