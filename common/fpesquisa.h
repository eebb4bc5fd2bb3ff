#pragma once
#include "pesquisa.h"

#include <QDialog>
#include <QSet>
#include <QSqlDatabase>
#include <memory>

class IniFile;
class QSqlQueryModel;
class QTimer;
namespace Ui { class TfPesquisa; }

// The generic search window: the typed text is looked for in every shown column,
// 200 ms after the last keystroke; the order column and the row limit are kept
// per table in sistema.ini ([Pesquisa], [PESQLIMIT]).
class TfPesquisa : public QDialog {
    Q_OBJECT
public:
    // `ini` may be null (nothing remembered); normally the station's sistema.ini.
    TfPesquisa(QSqlDatabase db, IniFile *ini, QWidget *parent = nullptr);
    ~TfPesquisa() override;

    std::unique_ptr<Ui::TfPesquisa> ui;
    QSqlQueryModel *QyPesquisa;
    QTimer *Timer1;

    QStringList TitulosPesquisa;
    QStringList CamposPesquisa;
    QString TabelaPesquisa;
    QString TabelaJoin;
    QString CampoJoin;
    QString CondicaoExtra;
    QString LimitePesquisa;
    QString TextoInicial;
    QString ComandoSQL;

    // Takes the search (at most six captions and fields, empty ones after the first
    // left out) and configures the grid.
    void prepara(const Pesquisa &pesquisa, const QString &textoInicial = {});
    // Limit from the settings, the columns, the order list, and a first search.
    void ConfiguraGrade();
    // Rows the last search found.
    int linhas() const;
    // The values of the selected row (NULL past the fields given).
    ValoresPesquisa valores() const;

public slots:
    // Throws nothing: a refused search goes through the data module's guard (the
    // error box, or the box of a lost server once) and the window stays, empty.
    void ExecutaPesquisa();
    void Timer1Timer();
    // Confirms the selected row when there is one.
    void confirma();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void executa();
    QString campoSql(const QString &campo) const;
    // Lower-case names of the FLOAT columns of the searched tables.
    QSet<QString> camposFloat();
    void selecionaLinha(int row);
    void ordemPeloTitulo(int section);

    QSqlDatabase m_db;
    IniFile *m_ini;
    bool m_shown = false;
    QSet<QString> m_floats;
    QString m_floatsDe;
};
