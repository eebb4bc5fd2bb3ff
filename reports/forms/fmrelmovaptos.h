#pragma once
#include "formats.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>
#include <optional>

namespace Ui { class TfmRelmovaptos; }

// "Movimentações dos apartamentos": closed stays chosen by one condition, or two
// joined by "e"/"ou", shown in the grid with totals or printed.
class TfmRelmovaptos : public QDialog {
    Q_OBJECT
public:
    explicit TfmRelmovaptos(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmRelmovaptos() override;

    std::unique_ptr<Ui::TfmRelmovaptos> ui;

    enum Tipo { Texto, DataHora, Hospede, Inteiro, Dinheiro_ };
    struct Campo {
        const char *titulo;
        const char *coluna;
        Tipo tipo;
    };
    // The columns offered, in the lists' order; only these names reach the SQL.
    static const QList<Campo> &campos();
    // "Igual" to "Diferente", with their SQL operators.
    static const QList<std::pair<QString, QString>> &operadores();

    // A value list: what it shows and the value each entry stands for.
    struct Opcao {
        QString texto;
        QVariant valor;
    };
    static QList<Opcao> opcoes(const QSqlDatabase &db, int campo);

    struct Condicao {
        int campo;
        int operador;
        QVariant valor;
    };
    // The query of the stays matching `c1` (and/or `c2`), with the values it binds.
    struct Consulta {
        QString sql;
        QVariantMap binds;
    };
    static Consulta consulta(const Condicao &c1, bool ou = false, const std::optional<Condicao> &c2 = std::nullopt);

    // The mode of the last action: 1 show, 2 print, 0 when none runs.
    int modo = 0;

public slots:
    void ExecutaFiltro();
    void VisualizarClick();
    void RelatorioClick();
    void combocampoChange();
    void combooperadorChange();
    void combo1Change();
    void ComboBox3Change();
    void combocampo2Change();
    void combooperador2Change();
    void LimparClick();
    void Limpar2Click();

private:
    void fecha();
    void enche(int campo, class QComboBox *lista, QList<Opcao> &opcoes);
    std::optional<Condicao> condicao(const QComboBox *campo, const QComboBox *oper, const QComboBox *valor,
                                     const QList<Opcao> &opcoes) const;
    class Linhas;
    struct Somas;
    // The seven totals; without `somas`, empty.
    void totais(const Somas *somas);
    void mostra(const Consulta &c);

    QSqlDatabase m_db;
    Linhas *m_model;
    QList<Opcao> m_opcoes1, m_opcoes2;
};
