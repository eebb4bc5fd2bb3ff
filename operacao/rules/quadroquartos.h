#pragma once
#include "gridquery.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QStringList>
#include <optional>

namespace operacao {

// The live lists of the front desk: free, occupied and cleaning rooms, the
// consumption of the selected occupied room, the open access points, the prices
// of the selected free room and the door icons; the refresh routines every
// handler calls after it changes rooms, and the change detection that picks up
// what other stations committed.
class QuadroQuartos : public QObject {
    Q_OBJECT
public:
    explicit QuadroQuartos(const QSqlDatabase &db, QObject *parent = nullptr);

    // [GERAL] ORDEM 1 lists the free rooms by number instead of by rotation.
    void setOrdemNumero(bool numero);

    GridQuery qyDesocupados{QStringLiteral("qyDesocupados")};
    GridQuery qyOcupados{QStringLiteral("qyOcupados")};
    GridQuery qyArrumando{QStringLiteral("qyArrumando")};
    GridQuery qyConsumo{QStringLiteral("qyConsumo")};
    GridQuery qyLocaisAcesso{QStringLiteral("qyLocaisAcesso")};
    GridQuery qyPrecosDesocupados{QStringLiteral("qyPrecosDesocupados")};

    // The door icons, one item per room in `descricaoparaportas` order; each item
    // holds its image number (0 open, 1 otherwise) under ImagemRole.
    QStandardItemModel portas;
    static constexpr int ImagemRole = Qt::UserRole + 1;
    // The two door pictures, open first.
    void setImagens(const QList<QIcon> &imagens) { m_imagens = imagens; }

    // Refresh routines; each keeps the current row on the same room.
    void AtualizaDesocupados();
    void AtualizaOcupados();
    void AtualizaArrumando();
    void AtualizaListas();
    void AtualizaConsumo();

    int ContaOcupados();
    int ContaDesocupados();
    int ContaConsumo();

    void MontaListaPortas();
    void AtualizaListaPortas();

    // One pass of the change detection: a list reopens only when the set of
    // rooms in its state changed. With `adiaOcupados` the occupied list is left
    // for a later pass (the change stays pending). Then the access points, read
    // again only when what their list shows changed, and the door icons. Nothing
    // changed: one statement.
    void verificaMudancas(bool adiaOcupados);
    // A mark of the holiday table as the last pass of the change detection read it;
    // empty when that pass failed or ran longer ago than two of its ticks.
    QByteArray marcaFeriados() const;

    // What the cleaning timer looks at, in one statement: a mark of everything the
    // free list (with the prices of the free rooms) and the cleaning list show, and
    // the earliest start of a cleaning still running (invalid when none has one).
    struct Faxinas {
        QByteArray marca;
        QDateTime inicioMaisAntigo;
    };
    Faxinas leFaxinas();
    // Reopens the free and cleaning lists when the mark moved since they were last
    // shown, when either was read again by someone else meanwhile, or when `forca`
    // (this station has just changed them after the mark was read).
    void mostraFaxinas(const Faxinas &f, bool forca);

    // The room numbers of each state as seen at the last change (nullopt before the
    // first pass); an occupied room's with its entry time after the separator 0x1E.
    const std::optional<QStringList> &vistos(int situacao) const { return m_vistos[situacao]; }
    // The door states as the icons show them.
    const QStringList &estadoPortas() const { return m_estadoPortas; }

private:
    QSqlDatabase m_db;
    bool m_ordemNumero = false;
    QList<QIcon> m_imagens;
    std::optional<QStringList> m_vistos[3];
    QStringList m_estadoPortas;
    // The mark a list was last shown for, and the generation of its rows then.
    struct Visto {
        QByteArray marca;
        QList<int> geracoes;
    };
    std::optional<Visto> m_locais;
    QByteArray m_marcaFeriados;
    QElapsedTimer m_feriadosLidos;
    std::optional<Visto> m_faxinas;
    static bool mudou(const std::optional<Visto> &visto, const QByteArray &marca, const QList<const GridQuery *> &listas);
    static Visto visto(const QByteArray &marca, const QList<const GridQuery *> &listas);
    void poeImagem(QStandardItem *item, const QString &situacaodaporta);
    void mostraPortas(const QStringList &estado);
    struct Porta {
        QString descricao;
        QString situacao;
    };
    QList<Porta> lePortas();
};

} // namespace operacao
