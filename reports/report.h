#pragma once
#include "reportdocument.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// Page count of the report prepared last. Every launcher writes it; a report's
// own footer prints its own total (Report::pageCount), so a stale value here
// never reaches a page.
inline int TotalPaginas = 0;

namespace Reports {

// The light colour of alternating rows ($F5F5F5).
inline const QColor alternateRowColor = QColor(0xF5, 0xF5, 0xF5);

// Millimetres from pixels of a 96-dpi form design.
constexpr double px(double pixels) { return pixels * 25.4 / 96.0; }

// A report font in points ("Arial" is Liberation Sans here, "Times New Roman" Liberation Serif).
QFont reportFont(const QString &family, double points, bool bold = false, bool italic = false);
inline QFont arial(double points = 8, bool bold = false) { return reportFont(QStringLiteral("Arial"), points, bold); }

enum class BandType { PageHeader, ColumnHeader, Detail, SubDetail, Summary, PageFooter };

// Rows for a detail or sub-detail band. The engine opens the source at the start
// of every pass (a sub-detail's source once for each master row) and walks it once.
class BandSource {
public:
    virtual ~BandSource() = default;
    // (Re)runs the rows from the beginning. May throw DbError.
    virtual void open() = 0;
    // Moves to the next row; false after the last one.
    virtual bool next() = 0;
    // A column of the current row.
    virtual QVariant value(const QString &field) const = 0;

    // The detail band's rows may be read away from the window thread: begin()
    // starts the reading and returns at once, answered() turns true once next()
    // can go on (and throws the query's error), stop() ends a reading under way
    // and keeps nothing. Without a reader of their own, begin() is open().
    virtual void begin() { open(); }
    virtual bool answered() { return true; }
    virtual void stop() {}
};

class SqlReading;

// Rows of a query on a connection. Values are bound when the source opens, so a
// sub-detail takes them from its master's current row. The client gets FLOAT
// columns with six significant digits: money kept in FLOAT is selected as
// `cast(col as double) as col`.
//
// begin() runs the query on a connection of its own (the same server, user and
// session settings), on a worker thread that hands the rows over a few
// hundred at a time: the window keeps answering while the server works, and
// stop() kills the query on the server. That connection sees what is
// committed, as any other station does.
class SqlSource : public BandSource {
public:
    SqlSource(const QSqlDatabase &db, const QString &sql, std::function<QVariantMap()> binds = {});
    // Walks a query somebody else has already run and keeps alive (a shared
    // query filled by a dialog).
    explicit SqlSource(QSqlQuery *ranQuery);
    ~SqlSource() override;
    SqlSource(const SqlSource &) = delete;
    SqlSource &operator=(const SqlSource &) = delete;

    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }
    void setBinds(std::function<QVariantMap()> binds) { m_binds = std::move(binds); }

    void open() override;
    bool next() override;
    QVariant value(const QString &field) const override;
    void begin() override;
    bool answered() override;
    void stop() override;

private:
    const QSqlQuery &query() const { return m_external ? *m_external : m_query; }

    QSqlDatabase m_db;
    QString m_sql;
    std::function<QVariantMap()> m_binds;
    QSqlQuery m_query;
    QSqlQuery *m_external = nullptr;
    bool m_atStart = false;
    mutable QHash<QString, int> m_index;
    std::unique_ptr<SqlReading> m_reading;
    QVariantList m_row;
};

// Rows held in memory (computed reports, tests, benchmarks).
class RowsSource : public BandSource {
public:
    RowsSource(QStringList fields, QList<QVariantList> rows) : m_fields(std::move(fields)), m_rows(std::move(rows)) {}
    void setRows(QList<QVariantList> rows) { m_rows = std::move(rows); }
    void open() override { m_pos = -1; }
    bool next() override { return ++m_pos < m_rows.size(); }
    QVariant value(const QString &field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_pos = -1;
};

class Report;
class Band;


// Something printed in a band: a fixed text, a computed field, a system field
// (page number, date and time of printing), a rectangle or a line.
class Element {
public:
    enum Kind { Label, Field, PageNumber, DateTime, Shape, Line };

    QString name;
    Kind kind = Label;
    QRectF geometry; // millimetres from the band's top-left corner
    // A label's text; for a page number or date, the caption printed before it.
    QString text;
    // A field's value, computed when the band prints.
    std::function<QString()> expression;
    // Runs as the element prints and may change its text.
    std::function<void(QString &text)> onPrint;
    QFont font = arial();
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // A label or field wider than its box breaks at its words (a word wider
    // than the box at its letters) into lines that stay within the box's
    // width, from its top; a detail, sub-detail or summary band grows to hold
    // them all, as a page header or footer cannot.
    bool stretch = false;
    bool visible = true;
    // Shapes and lines: the pen, and a shape's fill (none when invalid).
    double penWidth = px(1);
    QColor brush;
};

class Band {
public:
    Band(Report &report, BandType type, QString name, double height);
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    Report &report() const { return m_report; }
    BandType type() const { return m_type; }
    QString name() const { return m_name; }

    double height; // millimetres
    QColor color = Qt::white;
    bool visible = true;
    bool frameTop = false;
    bool frameBottom = false;
    double frameWidth = px(1);

    // Detail and sub-detail: the rows; a sub-detail prints its rows after each
    // row of its master band.
    BandSource *source = nullptr;
    Band *master = nullptr;

    // Runs before the band prints (every row of a detail band); may change the
    // band's colour, height and elements, or keep it from printing.
    std::function<void(Band &band, bool &printBand)> beforePrint;
    // Runs once for every row of the band's source, before beforePrint: the place
    // to add up totals from the data.
    std::function<void()> onRecord;

    Element &label(const QString &name, const QString &text, const QRectF &mm, const QFont &font = arial(),
                   Qt::Alignment alignment = Qt::AlignLeft);
    Element &field(const QString &name, std::function<QString()> expression, const QRectF &mm,
                   const QFont &font = arial(), Qt::Alignment alignment = Qt::AlignLeft);
    Element &pageNumber(const QString &name, const QString &caption, const QRectF &mm, const QFont &font = arial(),
                        Qt::Alignment alignment = Qt::AlignRight);
    Element &dateTime(const QString &name, const QString &caption, const QRectF &mm, const QFont &font = arial(),
                      Qt::Alignment alignment = Qt::AlignRight);
    Element &shape(const QString &name, const QRectF &mm, const QColor &brush = {});
    // A horizontal line along the top edge of `mm`.
    Element &line(const QString &name, const QRectF &mm);

    Element *find(const QString &name) const;
    Element &operator[](const QString &name) const;
    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }
    // Names of the field elements, in the order their values are kept per row.
    const QStringList &fieldNames() const { return m_fieldNames; }

private:
    friend class Report;
    Element &add(std::unique_ptr<Element> e);

    Report &m_report;
    BandType m_type;
    QString m_name;
    QColor m_designColor;
    bool m_designKept = false;
    std::vector<std::unique_ptr<Element>> m_elements;
    QStringList m_fieldNames;
};

// Flips a band between white and $F5F5F5, so consecutive rows alternate.
void alternateColor(Band &band);

// A banded report: page header, column headers, detail rows with their
// sub-details, summary and page footer, on paper with 10 mm margins.
// prepare() lays the pages out in one pass over the data; the page footer
// prints after the pass, when the page total is known.
class Report {
public:
    explicit Report(const QString &title = {});
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString title;
    double margin = 10;          // millimetres, all four sides
    bool firstPageHeader = true; // the page header also on the first page
    bool lastPageFooter = true;  // the page footer also on the last page
    bool printIfEmpty = true;    // without rows: header, summary and footer all the same
    SaveFormat defaultSaveFormat = SaveFormat::ReportFile;
    bool previewMaximized = false;
    double previewZoom = 0; // 0: the whole page

    // Runs at the start of every pass (reset counters here).
    std::function<void()> beforePrint;

    void setPaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    // A paper of its own size, in millimetres as it stands upright.
    void setPaper(const QSizeF &millimetres, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    QPageSize::PageSizeId paper() const { return m_paper; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    QSizeF pageSize() const; // millimetres
    double usableWidth() const { return pageSize().width() - 2 * margin; }

    Band &addBand(BandType type, const QString &name, double height);
    Band &addSubDetail(const QString &name, double height, Band &master, BandSource &source);
    Band *band(const QString &name) const;
    Band *firstBand(BandType type) const;

    // Lays the report out; returns the page count. Database errors (DbError)
    // pass through and leave no pages.
    int prepare();
    bool prepared() const { return m_prepared; }

    // The same layout a slice at a time, so a window can show the pages as they
    // come and stay responsive. start() runs the detail query; each proceed()
    // lays out rows for about `ms` milliseconds and returns false once every
    // page is done, footers included. Errors pass through as in prepare().
    void start();
    bool proceed(int ms);
    // Like start(), with the detail rows read away from the window thread (see
    // SqlSource): returns while the query still runs; answered() turns true
    // when it has answered and the first page is begun, and throws its error
    // (keeping nothing). proceed() waits for the answer without blocking.
    void begin();
    bool answered();
    // True from start() or begin() until the last page is done.
    bool preparing() const { return m_phase != Phase::Idle; }
    // Stops a layout under way (or drops one just done): the report keeps no page.
    void cancel();
    bool cancelled() const { return m_cancelled; }

    // While printing: the page being laid out (1-based). After prepare(): the total.
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    // Date and time of printing, taken from the station clock as the pass starts.
    QDateTime emissao() const { return m_emissao; }

    const Document &document() const { return m_document; }

    // What was printed, for tests and checks: one entry per printed detail,
    // sub-detail and summary band, with the texts of its fields.
    struct Row {
        QString band;
        int page = 0;
        QColor color;
        QStringList fields;
        QStringList values;
        QString value(const QString &field) const;
    };
    // Read back from where they wait (see PageStore), so not for long loops.
    QList<Row> rows() const;
    QList<Row> rows(const QString &band) const;
    qsizetype rowCount() const { return m_rowCount; }
    // Totals the report form computes from its data (in beforePrint and the
    // bands' onRecord); emptied as every pass starts.
    QVariantMap totals;

private:
    enum class Phase { Idle, Query, Rows, Footers };
    void reset();
    // A new pass, its detail rows opened by `opening` (open or begin); a failure keeps nothing.
    void openDetail(void (BandSource::*opening)());
    void firstRow();
    BandSource *detailSource() const;
    void startPage();
    void printBand(Band &band, bool dataRow);
    void place(Band &band, double top, double height, QByteArray &items, bool keepRow);
    // The printed text of a label, field or system field (onPrint run).
    QString textOf(const Element &e) const;
    // The lines of a stretching element's text, in millimetres of line height.
    QStringList wrap(const Element &e, const QString &text, double *lineHeight);
    // The height a band needs for its stretching elements' lines; their texts
    // are kept for place(), so each is worked out once.
    double stretchedHeight(const Band &band);
    void printDetail(Band &detail);
    void placeFooter(int page);
    void discard();
    void finishPage();
    void keepRowsAside();
    int fontIndex(const QFont &pointsFont);

    struct Stretched {
        const Element *element;
        QString text;
    };
    QList<Stretched> m_stretched;
    QList<QFontMetricsF> m_unitMetrics; // by font index

    QPageSize::PageSizeId m_paper = QPageSize::A4;
    QSizeF m_customSize;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    std::vector<std::unique_ptr<Band>> m_bands;

    bool m_prepared = false;
    bool m_cancelled = false;
    Phase m_phase = Phase::Idle;
    bool m_hasRow = false;
    int m_footerPage = 0;
    int m_currentPage = 0;
    int m_pageCount = 0;
    QDateTime m_emissao;
    double m_y = 0;
    bool m_pageHasRows = false;
    Document m_document;
    // Past a small size, finished pages and rows wait in a temporary file.
    std::shared_ptr<PageStore> m_store;
    qint64 m_bytesInMemory = 0;
    // The printed rows, compact: chunks set aside, and the one being written.
    QList<Page> m_rowChunks;
    QByteArray m_rowData;
    qsizetype m_rowCount = 0;
};

} // namespace Reports
