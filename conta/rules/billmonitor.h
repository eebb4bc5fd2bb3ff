#pragma once
#include "contasettings.h"
#include "formats.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace conta {

// The pages of the monitor, in the order of the window's notebook.
enum class Page { ExibeFoto = 0, MostraConta = 1, AgradeceVisita = 2 };

// The bill on show: the first row of tmovaptos. Empty values (NULL, a zero date)
// show as empty texts.
struct ContaExibida {
    QString numero;
    QString descricao;
    QDateTime datahoraE;
    QDateTime datahoraS;
    std::optional<int> qtdHoras;
    std::optional<Dinheiro> vHospedagem;
    std::optional<Dinheiro> vDesconto;
    std::optional<Dinheiro> subtotal;
    std::optional<Dinheiro> vConsumo;
    std::optional<Dinheiro> totalConta;
};

// One line of tconsumo.
struct BillLine {
    std::optional<int> quantidade;
    QString descricao;
    std::optional<Dinheiro> valor;
};

// The picture of a page: the file to show (empty: nothing, the page stays black).
// `serial` moves each time the page loads its picture again, even the same file.
struct PhotoSlot {
    QString file;
    int serial = 0;
};

// A photo list walked like a dataset cursor: next() on the last photo stands
// past the end without moving.
struct PhotoList {
    QStringList names;
    int index = 0;
    bool eof = true;

    void first() { index = 0; eof = names.isEmpty(); }
    void next() { if (index + 1 < names.size()) ++index; else eof = true; }
    QString current() const { return names.value(index); }
};

// The bill monitor without its window: polls the bill tables on its refresh
// period, chooses the page, walks the slideshows, hands a shown thank-you page
// back to the waiting state, and clears its heartbeat flag. A failed refresh
// changes nothing; a lost connection is reopened on the next attempt.
class BillMonitor {
public:
    explicit BillMonitor(const ContaSettings &settings, const QString &connectionName = QStringLiteral("conta"));
    ~BillMonitor();
    BillMonitor(const BillMonitor &) = delete;
    BillMonitor &operator=(const BillMonitor &) = delete;

    // Connects and reads the parameters and both photo lists. Throws DbError.
    void start();
    // One tick of the refresh timer: true when it refreshed from the tables.
    bool tick();
    // Clears `ativo` on this monitor's row of tmovaptos.
    void heartbeat();

    const ContaSettings &settings() const { return m_settings; }
    int refreshPeriod() const { return m_period; }
    int counter() const { return m_counter; }
    Page page() const { return m_page; }
    QString message() const { return m_message; }
    QString companyName() const { return m_empresa; }
    const ContaExibida &bill() const { return m_bill; }
    const QList<BillLine> &lines() const { return m_lines; }
    const PhotoSlot &waitingPhoto() const { return m_fotoExibe; }
    const PhotoSlot &thanksPhoto() const { return m_fotoAgradece; }
    // False while the database fails.
    bool healthy() const { return m_healthy; }

    // Runs after a refresh saw the thank-you state and before it hands it back.
    std::function<void()> beforeHandBack;

private:
    struct Snapshot {
        int situacao = 0;
        QString aguarde, conta, despedida;
        ContaExibida bill;
        QList<BillLine> lines;
    };

    QSqlDatabase connection();
    template <class F> auto guarded(F f);
    static QByteArray mark(const QSqlDatabase &db);
    Snapshot read(const QSqlDatabase &db) const;
    void handBack(const QSqlDatabase &db);
    void apply(const Snapshot &s);
    void show(PhotoSlot &slot, const QString &folder, const PhotoList &list);
    void slideshow(PhotoSlot &slot, const QString &folder, PhotoList &list);
    void failed(const char *what, const DbError &e);
    void succeeded();

    ContaSettings m_settings;
    QString m_conn;
    int m_counter = 0;
    int m_period = 0;
    Page m_page = Page::ExibeFoto;
    QString m_message;
    QString m_empresa;
    ContaExibida m_bill;
    QList<BillLine> m_lines;
    // What the last refresh read, and the mark of the tables it was read for.
    std::optional<Snapshot> m_shown;
    QByteArray m_shownMark;
    PhotoList m_exibe;
    PhotoList m_agradece;
    PhotoSlot m_fotoExibe;
    PhotoSlot m_fotoAgradece;
    bool m_healthy = true;
    int m_lastError = 0;
};

} // namespace conta
