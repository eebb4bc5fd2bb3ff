/*
 * Lays out band reports as pages of drawing records and keeps each printed data row so it can be
 * read back. A Report holds Bands of Elements, and its detail band's BandSource supplies the rows,
 * either from a query read synchronously or from a SqlReading worker thread that fetches on its
 * own connection in bounded batches. start and prepare run a report in one go, while begin,
 * answered and proceed let a caller poll the query and print in time slices; discard and cancel
 * drop a run and stop its reading. Pages and row records are packed into byte arrays, and once
 * more than 1 MiB has built up, finished ones move into the run's PageStore. Footers are placed
 * last, when the page count is known.
 */
#include "report.h"
#include "clock.h"
#include "database.h"
#include "formats.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>

namespace Reports {

QFont reportFont(const QString &family, double points, bool bold, bool italic)
{
    // The point size is fractional, so sizes like 7.5 keep their half point.
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// ---------------------------------------------------------------- sources

// The rows of one query read by a worker thread on a connection of its own.
// The worker stays at most a few batches ahead of the reader, so the rows
// never pile up in memory beyond what the client library holds.
class SqlReading {
public:
    SqlReading(const QSqlDatabase &db, const QString &sql, const QVariantMap &binds)
        : m_db(db), m_sql(sql), m_binds(binds)
    {
        // A process-wide counter gives each reading its own connection name, so two readings never
        // share or replace one named connection.
        static QAtomicInteger<quint64> serial;
        m_name = QStringLiteral("motel-report-reading-%1").arg(++serial);
        // The worker starts at once, and the query runs while the caller polls answered.
        m_thread.reset(QThread::create([this] { work(); }));
        m_thread->start();
    }
    // The worker uses this object's members, so it is stopped before they go.
    ~SqlReading() { stop(); }

    // The query has answered: rows are ready, or its error is thrown.
    bool answered()
    {
        std::lock_guard lock(m_mutex);
        // An error surfaces only after the rows already handed over have been read; before the
        // answer there are none, so a failed query throws here.
        if (m_error && m_batches.empty())
            throw *m_error;
        return m_answered;
    }
    const QStringList &fields() const { return m_fields; } // set once answered

    // The next row; false after the last. Waits only for the worker to read
    // rows the server has already sent. Throws the reading's error.
    bool next(QVariantList &row)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_batches.empty() || m_finished || m_error; });
        if (m_batches.empty()) {
            if (m_error)
                throw *m_error;
            return false;
        }
        std::deque<QVariantList> &batch = m_batches.front();
        row = std::move(batch.front());
        batch.pop_front();
        // Popping an emptied batch frees a slot, and the notify wakes the worker if it is waiting
        // with four batches queued.
        if (batch.empty()) {
            m_batches.pop_front();
            m_changed.notify_all();
        }
        return true;
    }

    // Kills the query if it is still running and waits for the worker to
    // close its connection.
    void stop()
    {
        if (!m_thread)
            return;
        // Each pass marks the stop, wakes a worker that is waiting for room, and breaks once the
        // worker has finished.
        for (;;) {
            quint64 id = 0;
            {
                std::unique_lock lock(m_mutex);
                m_stop = true;
                m_changed.notify_all();
                if (m_finished)
                    break;
                // The id is zero until the worker has read its connection id; no kill is sent
                // then, and read() sees m_stop itself.
                id = m_connectionId;
            }
            // The worker's own connection is thrown away: killing it whole also
            // stops a statement about to start. Until the worker is gone the
            // kill is repeated, so a kill sent before the statement reached
            // the server cannot let it run on.
            if (id)
                kill(id);
            std::unique_lock lock(m_mutex);
            // Waits up to 20 ms for the worker to end before the kill is sent again.
            m_changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_finished; });
            if (m_finished)
                break;
        }
        // The worker only returns after setting m_finished, so this join is short.
        m_thread->wait();
        m_thread.reset();
    }

private:
    // Up to 4 batches of 256 rows wait for the reader while a fifth fills, so at most 5 × 256 =
    // 1280 rows are held at once.
    static constexpr int batchRows = 256;
    static constexpr int batchesAhead = 4;

    void kill(quint64 id)
    {
        // Sent from the window's connection, as statements of the window thread;
        // a connection already gone has nothing left to stop.
        try {
            Db::exec(m_db, QStringLiteral("kill connection :id"), {{"id", id}});
        } catch (const DbError &) {
        }
    }

    void fail(const DbError &e)
    {
        std::lock_guard lock(m_mutex);
        // Errors after a stop, such as one from the killed query, are dropped, so the reader sees
        // a plain end instead.
        if (!m_stop)
            m_error = e;
        m_changed.notify_all();
    }

    void work()
    {
        {
            // A clone under the reading's own name, because a Qt connection may be used only from
            // the thread that opened it.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_db.connectionName(), m_name);
            try {
                read(db);
            } catch (const DbError &e) {
                fail(e);
            }
            // The clone is closed and its handle leaves scope before removeDatabase, which
            // otherwise warns that the connection is still in use.
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
        std::lock_guard lock(m_mutex);
        // Set last, after the connection is gone, so stop() returns only once it is.
        m_finished = true;
        m_changed.notify_all();
    }

    void read(QSqlDatabase &db)
    {
        Db::open(db, Db::Mode::Main);
        {
            const quint64 id = Db::scalar(db, QStringLiteral("select connection_id()")).toULongLong();
            std::lock_guard lock(m_mutex);
            // A stop that arrived while connecting ends the reading before the query is sent.
            if (m_stop)
                return;
            m_connectionId = id;
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(m_sql))
            throw DbError::from(q.lastError());
        for (auto it = m_binds.cbegin(); it != m_binds.cend(); ++it)
            q.bindValue(':' + it.key(), it.value());
        Db::run(q);
        const QSqlRecord record = q.record();
        {
            std::lock_guard lock(m_mutex);
            for (int i = 0; i < record.count(); ++i)
                m_fields << record.fieldName(i);
            // The field names are published together with m_answered, so fields() is read only
            // after answered() returns true.
            m_answered = true;
            m_changed.notify_all();
        }
        const int columns = record.count();
        std::deque<QVariantList> batch;
        auto hand = [&] {
            std::unique_lock lock(m_mutex);
            // Blocks while four batches are queued, unless a stop arrives; on a stop hand returns
            // false and the batch being built is not passed on.
            m_changed.wait(lock, [this] { return m_stop || int(m_batches.size()) < batchesAhead; });
            if (m_stop)
                return false;
            m_batches.push_back(std::move(batch));
            batch.clear();
            m_changed.notify_all();
            return true;
        };
        while (q.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row << q.value(i);
            batch.push_back(std::move(row));
            if (int(batch.size()) == batchRows && !hand())
                return;
        }
        // q.next() also returns false on a fetch error, so the error is thrown here and reaches
        // the reader after the rows already sent.
        if (q.lastError().isValid())
            throw DbError::from(q.lastError());
        // The last, partial batch; its result is ignored because reading ends either way.
        if (!batch.empty())
            hand();
    }

    QSqlDatabase m_db;
    QString m_sql;
    QVariantMap m_binds;
    QString m_name;
    std::unique_ptr<QThread> m_thread;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::deque<QVariantList>> m_batches;
    QStringList m_fields;
    std::optional<DbError> m_error;
    quint64 m_connectionId = 0;
    bool m_answered = false;
    bool m_finished = false;
    bool m_stop = false;
};

// binds is called anew on every open or begin, so it can read values set after the source was
// built.
SqlSource::SqlSource(const QSqlDatabase &db, const QString &sql, std::function<QVariantMap()> binds)
    : m_db(db), m_sql(sql), m_binds(std::move(binds))
{
}

// Reads a query the caller has already run; the source does not run it again.
SqlSource::SqlSource(QSqlQuery *ranQuery) : m_external(ranQuery) {}

SqlSource::~SqlSource() = default;

void SqlSource::open()
{
    // Any background reading is stopped and the cached field indexes cleared, since a new pass may
    // bring other columns.
    m_reading.reset();
    m_index.clear();
    if (m_external) {
        // The external query is rewound lazily: the next call to next() goes to first().
        m_atStart = true;
        return;
    }
    m_query = QSqlQuery(m_db);
    m_query.setForwardOnly(true);
    if (!m_query.prepare(m_sql))
        throw DbError::from(m_query.lastError());
    const QVariantMap binds = m_binds ? m_binds() : QVariantMap();
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        m_query.bindValue(':' + it.key(), it.value());
    Db::run(m_query);
}

void SqlSource::begin()
{
    // An external query has nothing to run, so begin falls back to the synchronous open.
    if (m_external) {
        open();
        return;
    }
    m_reading.reset();
    // The synchronous query is dropped so that value() reads only from the reading's rows.
    m_query = QSqlQuery();
    m_index.clear();
    m_row.clear();
    m_reading = std::make_unique<SqlReading>(m_db, m_sql, m_binds ? m_binds() : QVariantMap());
}

// Without a background reading, the rows are ready at once.
bool SqlSource::answered() { return !m_reading || m_reading->answered(); }

void SqlSource::stop() { m_reading.reset(); }

bool SqlSource::next()
{
    if (m_reading)
        return m_reading->next(m_row);
    if (m_external) {
        if (m_atStart) {
            m_atStart = false;
            return m_external->first();
        }
        return m_external->next();
    }
    return m_query.next();
}

QVariant SqlSource::value(const QString &field) const
{
    // Each name's column index is found once per pass and cached; a missing name is cached as -1
    // and yields null from then on.
    auto it = m_index.constFind(field);
    if (it == m_index.cend())
        it = m_index.insert(field, m_reading ? int(m_reading->fields().indexOf(field))
                                             : query().record().indexOf(field));
    if (*it < 0)
        return QVariant();
    return m_reading ? m_row.value(*it) : query().value(*it);
}

QVariant RowsSource::value(const QString &field) const
{
    // Fields are looked up by name on each call; an unknown name or a position outside the rows
    // gives null.
    const qsizetype i = m_fields.indexOf(field, 0);
    if (i < 0 || m_pos < 0 || m_pos >= m_rows.size())
        return {};
    return m_rows.at(m_pos).value(i);
}

// ---------------------------------------------------------------- bands

Band::Band(Report &report, BandType type, QString name, double height)
    : height(height), m_report(report), m_type(type), m_name(std::move(name))
{
}

Element &Band::add(std::unique_ptr<Element> e)
{
    // The band owns its elements, each through its own pointer, so the returned reference stays
    // valid while the band lives.
    m_elements.push_back(std::move(e));
    return *m_elements.back();
}

Element &Band::label(const QString &name, const QString &text, const QRectF &mm, const QFont &font,
                     Qt::Alignment alignment)
{
    auto e = std::make_unique<Element>();
    e->name = name;
    e->kind = Element::Label;
    e->text = text;
    e->geometry = mm;
    e->font = font;
    e->alignment = alignment;
    return add(std::move(e));
}

Element &Band::field(const QString &name, std::function<QString()> expression, const QRectF &mm, const QFont &font,
                     Qt::Alignment alignment)
{
    // A field is a label whose text comes from expression at print time; its name is recorded so
    // row values can be matched to names.
    Element &e = label(name, {}, mm, font, alignment);
    e.expression = std::move(expression);
    e.kind = Element::Field;
    // fieldNames follow the order in which fields are added, which is the element order that
    // place() records their values in.
    m_fieldNames << name;
    return e;
}

Element &Band::pageNumber(const QString &name, const QString &caption, const QRectF &mm, const QFont &font,
                          Qt::Alignment alignment)
{
    // caption is a prefix: textOf prints it followed by the current page number.
    Element &e = label(name, caption, mm, font, alignment);
    e.kind = Element::PageNumber;
    return e;
}

Element &Band::dateTime(const QString &name, const QString &caption, const QRectF &mm, const QFont &font,
                        Qt::Alignment alignment)
{
    // textOf prints caption followed by the run's issue time, which is the same on every page.
    Element &e = label(name, caption, mm, font, alignment);
    e.kind = Element::DateTime;
    return e;
}

Element &Band::shape(const QString &name, const QRectF &mm, const QColor &brush)
{
    auto e = std::make_unique<Element>();
    e->name = name;
    e->kind = Element::Shape;
    e->geometry = mm;
    e->brush = brush;
    return add(std::move(e));
}

Element &Band::line(const QString &name, const QRectF &mm)
{
    // A line is built as a shape and then marked Line; place() draws it through PageWriter::Line.
    Element &e = shape(name, mm);
    e.kind = Element::Line;
    return e;
}

Element *Band::find(const QString &name) const
{
    for (const auto &e : m_elements)
        if (e->name == name)
            return e.get();
    return nullptr;
}

Element &Band::operator[](const QString &name) const
{
    Element *e = find(name);
    // A missing name throws std::out_of_range, naming both the element and the band.
    if (!e)
        throw std::out_of_range(("no element " + name + " in band " + m_name).toStdString());
    return *e;
}

void alternateColor(Band &band)
{
    // White turns to alternateRowColor and any other colour back to white, so calling this once
    // per row stripes the rows; reset restores the design colour before each run.
    band.color = band.color == QColor(Qt::white) ? alternateRowColor : QColor(Qt::white);
}

// ---------------------------------------------------------------- report

QString Report::Row::value(const QString &field) const
{
    // An unknown field gives an empty string.
    const qsizetype i = fields.indexOf(field);
    return i >= 0 ? values.value(i) : QString();
}

Report::Report(const QString &title) : title(title) {}
Report::~Report() = default;

void Report::setPaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
{
    m_paper = paper;
    // A standard size drops any custom size set before.
    m_customSize = QSizeF();
    m_orientation = orientation;
}

void Report::setPaper(const QSizeF &millimetres, QPageLayout::Orientation orientation)
{
    m_paper = QPageSize::Custom;
    m_customSize = millimetres;
    m_orientation = orientation;
}

QSizeF Report::pageSize() const
{
    const QSizeF s = paperSize(m_paper, m_customSize).size(QPageSize::Millimeter);
    // Landscape swaps width and height, so A4 reads 297 × 210 mm.
    return m_orientation == QPageLayout::Landscape ? s.transposed() : s;
}

Band &Report::addBand(BandType type, const QString &name, double height)
{
    m_bands.push_back(std::make_unique<Band>(*this, type, name, height));
    return *m_bands.back();
}

Band &Report::addSubDetail(const QString &name, double height, Band &master, BandSource &source)
{
    Band &b = addBand(BandType::SubDetail, name, height);
    // The sub-detail prints after each row of master, reading source anew for that row.
    b.master = &master;
    b.source = &source;
    return b;
}

Band *Report::band(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name() == name)
            return b.get();
    return nullptr;
}

Band *Report::firstBand(BandType type) const
{
    for (const auto &b : m_bands)
        if (b->type() == type)
            return b.get();
    return nullptr;
}

namespace {
// Memory a report's finished pages and rows may take before they go to its
// page store.
constexpr qint64 keptInMemory = 1024 * 1024;
constexpr qsizetype rowChunk = 64 * 1024;

// A printed row, compact: its band, page, colour and the values of its fields.
struct RowHeader {
    // The band index and the field count are quint16, so both stay below 65536.
    quint16 band = 0;
    quint16 count = 0;
    qint32 page = 0;
    QRgb color = 0;
    quint8 colorValid = 0;
};

// Values are copied as raw bytes in their memory layout, padding included; take reads them back
// the same way and fails when fewer bytes are left.
template <class T> void put(QByteArray &out, const T &v) { out.append(reinterpret_cast<const char *>(&v), sizeof v); }
template <class T> bool take(const char *&p, const char *end, T &v)
{
    if (end - p < qsizetype(sizeof v))
        return false;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return true;
}
} // namespace

QList<Report::Row> Report::rows() const
{
    QList<Row> out;
    out.reserve(m_rowCount);
    // Each record is a RowHeader followed, per value, by a quint32 length in UTF-16 units and that
    // many QChars. A record cut short, or one naming an unknown band, ends the decoding of that
    // buffer.
    auto decode = [&](const QByteArray &data) {
        const char *p = data.constData();
        const char *const end = p + data.size();
        RowHeader h;
        while (take(p, end, h) && h.band < m_bands.size()) {
            const Band &b = *m_bands[h.band];
            Row row;
            row.band = b.name();
            row.page = h.page;
            row.color = h.colorValid ? QColor::fromRgba(h.color) : QColor();
            row.fields = b.fieldNames();
            row.values.reserve(h.count);
            for (int i = 0; i < h.count; ++i) {
                quint32 length = 0;
                if (!take(p, end, length) || end - p < qsizetype(length) * 2)
                    return;
                row.values << QString(reinterpret_cast<const QChar *>(p), length);
                p += qsizetype(length) * 2;
            }
            out << row;
        }
    };
    // Chunks set aside come first, then the buffer still filling, so rows come back in print
    // order.
    for (const Page &chunk : m_rowChunks)
        decode(chunk.data());
    decode(m_rowData);
    return out;
}

QList<Report::Row> Report::rows(const QString &band) const
{
    QList<Row> out;
    for (const Row &r : rows())
        if (r.band == band)
            out << r;
    return out;
}

void Report::keepRowsAside()
{
    Page chunk;
    chunk.items = std::move(m_rowData);
    m_rowData = QByteArray();
    m_bytesInMemory += chunk.items.size();
    // Bytes of pages and of row chunks are counted together; once past 1 MiB, this and every later
    // chunk is moved to the store.
    if (m_bytesInMemory > keptInMemory)
        chunk.keepIn(m_store);
    m_rowChunks << std::move(chunk);
}

int Report::fontIndex(const QFont &f)
{
    // A font equal to one already used shares its index.
    const qsizetype i = m_document.fonts.indexOf(f);
    if (i >= 0)
        return int(i);
    m_document.fonts << f;
    return int(m_document.fonts.size() - 1);
}

int Report::prepare()
{
    start();
    // With an unbounded time slice, the first call runs the whole report.
    while (proceed(std::numeric_limits<int>::max())) {
    }
    // A report with no rows and printIfEmpty off is marked prepared with no pages, so it also
    // returns 0.
    return m_prepared ? m_pageCount : 0;
}

void Report::reset()
{
    discard();
    m_prepared = false;
    m_cancelled = false;
    // Each run gets a fresh page store; discard has already dropped the previous one.
    m_store = std::make_shared<PageStore>();
    m_bytesInMemory = 0;
    m_document = Document();
    m_document.title = title;
    m_document.paper = m_paper;
    m_document.customSize = m_customSize;
    m_document.orientation = m_orientation;
    m_currentPage = 0;
    // Every pass starts from the colours of the design, so two runs of one
    // form print alike.
    for (const auto &b : m_bands) {
        if (!b->m_designKept) {
            b->m_designColor = b->color;
            b->m_designKept = true;
        } else {
            b->color = b->m_designColor;
        }
    }
    // Taken once, so every DateTime element of the run prints the same time.
    m_emissao = Clock::get().now();
    totals.clear();
}

BandSource *Report::detailSource() const
{
    Band *detail = firstBand(BandType::Detail);
    return detail ? detail->source : nullptr;
}

void Report::openDetail(void (BandSource::*opening)())
{
    // opening is &BandSource::open for a synchronous run or &BandSource::begin for a background
    // one.
    reset();
    try {
        if (beforePrint)
            beforePrint();
        // beforePrint runs before the source opens, so it can set the values the binds read.
        if (BandSource *source = detailSource())
            (source->*opening)();
    } catch (...) {
        discard();
        // A failure drops the partly made run and passes the error on.
        throw;
    }
}

void Report::start()
{
    openDetail(&BandSource::open);
    firstRow();
}

void Report::begin()
{
    openDetail(&BandSource::begin);
    m_phase = Phase::Query;
}

bool Report::answered()
{
    // Outside the query phase there is nothing to wait for.
    if (m_phase != Phase::Query)
        return true;
    try {
        if (BandSource *source = detailSource(); source && !source->answered())
            return false;
    } catch (...) {
        discard();
        throw;
    }
    // Once the query has answered, the first row is read and the first page started here.
    firstRow();
    return true;
}

void Report::firstRow()
{
    m_phase = Phase::Idle;
    try {
        BandSource *source = detailSource();
        m_hasRow = source && source->next();
        // Without rows and without printIfEmpty, the report is done with no pages, and the phase
        // stays Idle.
        if (!m_hasRow && !printIfEmpty) {
            m_prepared = true;
            return;
        }
        startPage();
    } catch (...) {
        discard();
        throw;
    }
    m_phase = Phase::Rows;
}

bool Report::proceed(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // A query still unanswered counts as work left.
    if (m_phase == Phase::Query && !answered())
        return true;
    try {
        if (m_phase == Phase::Rows) {
            Band *detail = firstBand(BandType::Detail);
            while (m_hasRow) {
                printDetail(*detail);
                m_hasRow = detail->source->next();
                // The clock is checked after each row, so a slice always prints at least one row;
                // with ms = 50, a slice ends after the first row finished 50 ms or more after it
                // began.
                if (clock.elapsed() >= ms)
                    return true;
            }
            if (Band *summary = firstBand(BandType::Summary))
                printBand(*summary, true);
            // Footers wait until every page exists, so the last page is known and lastPageFooter
            // can leave it out.
            m_pageCount = m_document.pageCount();
            m_footerPage = 0;
            m_phase = Phase::Footers;
        }
        while (m_phase == Phase::Footers && m_footerPage < m_pageCount) {
            placeFooter(m_footerPage++);
            // The clock is checked only after every 16th footer.
            if (m_footerPage % 16 == 0 && clock.elapsed() >= ms)
                return true;
        }
    } catch (...) {
        discard();
        throw;
    }
    // Idle here means no run is in progress, as after firstRow found no rows; m_prepared keeps the
    // value it had.
    if (m_phase == Phase::Idle)
        return false;
    m_phase = Phase::Idle;
    m_prepared = true;
    return false;
}

void Report::cancel()
{
    discard();
    m_prepared = false;
    // Marks the run as stopped until the next reset.
    m_cancelled = true;
}

void Report::discard()
{
    // Stopping the detail source ends a background reading and its query.
    if (BandSource *source = detailSource())
        source->stop();
    m_phase = Phase::Idle;
    m_rowChunks.clear();
    m_rowData = QByteArray();
    m_rowCount = 0;
    m_document.pages.clear();
    // Pages kept in the store are released with it.
    m_store.reset();
    m_pageCount = 0;
}

void Report::placeFooter(int page)
{
    // Page numbers count from 1, so a page-number element on the footer shows page + 1.
    m_currentPage = page + 1;
    Page &p = m_document.pages[page];
    Band *footer = firstBand(BandType::PageFooter);
    // Every page but the last gets the footer; the last gets it only with lastPageFooter.
    if (footer && (m_currentPage < m_pageCount || lastPageFooter)) {
        bool print = footer->visible;
        if (footer->beforePrint)
            footer->beforePrint(*footer, print);
        if (print) {
            // A page set aside comes back for its footer and goes again.
            QByteArray items = p.data();
            // The footer sits its own height above the bottom margin; on 297 mm paper with a 10 mm
            // margin and a 15 mm footer, it starts at 272 mm.
            place(*footer, pageSize().height() - margin - footer->height, footer->height, items, false);
            const bool aside = bool(p.store);
            p.store.reset();
            p.items = std::move(items);
            if (aside)
                p.keepIn(m_store);
        }
    }
    // Frees the spare capacity startPage reserved.
    p.items.squeeze();
}

void Report::finishPage()
{
    Page &p = m_document.pages.last();
    p.items.squeeze();
    m_bytesInMemory += p.items.size();
    // Once more than 1 MiB of pages and rows has been counted, each finished page goes to the
    // store; the count only grows during a run, so every later page follows.
    if (m_bytesInMemory > keptInMemory)
        p.keepIn(m_store);
}

void Report::printDetail(Band &detail)
{
    // onRecord runs before the band, so it can update the values its expressions read.
    if (detail.onRecord)
        detail.onRecord();
    printBand(detail, true);
    for (const auto &b : m_bands) {
        if (b->type() != BandType::SubDetail || b->master != &detail || !b->source)
            continue;
        // Each sub-detail source is reopened for every master row, and its rows print through
        // printDetail, so their own sub-details follow.
        b->source->open();
        while (b->source->next())
            printDetail(*b);
    }
}

void Report::startPage()
{
    // The next page is sized like the last.
    const qsizetype size = m_document.pages.isEmpty() ? 0 : m_document.pages.last().size();
    if (!m_document.pages.isEmpty())
        finishPage();
    m_document.pages.append(Page());
    m_document.pages.last().items.reserve(size + 256);
    m_currentPage = m_document.pageCount();
    m_y = margin;
    m_pageHasRows = false;
    // The page header prints on every page after the first, and on the first only with
    // firstPageHeader.
    if (m_currentPage > 1 || firstPageHeader)
        if (Band *header = firstBand(BandType::PageHeader))
            printBand(*header, false);
    // Every column header band prints, in band order, not only the first.
    for (const auto &b : m_bands)
        if (b->type() == BandType::ColumnHeader)
            printBand(*b, false);
}

void Report::printBand(Band &band, bool dataRow)
{
    bool print = band.visible;
    if (band.beforePrint)
        band.beforePrint(band, print);
    if (!print)
        return;
    double bottom = pageSize().height() - margin;
    // A visible footer's height is kept free on every page, the last included.
    if (Band *footer = firstBand(BandType::PageFooter); footer && footer->visible)
        bottom -= footer->height;
    // Only detail, sub-detail and summary bands grow to fit stretched text and are recorded as
    // rows.
    const bool keep = band.type() == BandType::Detail || band.type() == BandType::SubDetail
                      || band.type() == BandType::Summary;
    const double height = keep ? stretchedHeight(band) : band.height;
    // A band taller than an empty page prints anyway rather than looping.
    if (dataRow && m_pageHasRows && m_y + height > bottom + 1e-6)
        startPage();
    // Non-data bands never start a new page, and the 1e-6 lets a band that ends exactly at the
    // bottom stay on the page.
    place(band, m_y, height, m_document.pages.last().items, keep);
    m_y += height;
    if (dataRow)
        m_pageHasRows = true;
}

QString Report::textOf(const Element &e) const
{
    QString text;
    switch (e.kind) {
    // A field without an expression prints empty.
    case Element::Field: text = e.expression ? e.expression() : QString(); break;
    case Element::PageNumber: text = e.text + QString::number(m_currentPage); break;
    case Element::DateTime: text = e.text + Formats::dataHora(m_emissao); break;
    default: text = e.text; break;
    }
    // onPrint may rewrite the final text, as rotuloPeriodo does to add its label.
    if (e.onPrint)
        e.onPrint(text);
    return text;
}

QStringList Report::wrap(const Element &e, const QString &text, double *lineHeight)
{
    // Measured as the pages draw it, so each line prints as laid out here.
    const int font = fontIndex(e.font);
    // Metrics are built once per font index and kept for later calls.
    while (m_unitMetrics.size() <= font)
        m_unitMetrics << QFontMetricsF(Document::unitFont(m_document.fonts.at(m_unitMetrics.size())));
    const QFontMetricsF &fm = m_unitMetrics.at(font);
    *lineHeight = fm.lineSpacing() / Document::unitsPerMm;
    // The box width is converted to the page's drawing units, so width and measured text are on
    // one scale.
    const double width = e.geometry.width() * Document::unitsPerMm;
    QStringList lines;
    QString line;
    auto fits = [&](const QString &t) { return fm.horizontalAdvance(t) <= width; };
    // Words split at single spaces with empty parts skipped, so runs of spaces collapse to one.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        // A word wider than the box goes on at its letters.
        while (!fits(line) && line.size() > 1) {
            qsizetype n = line.size() - 1;
            // Takes the longest prefix that fits, down to one letter; "ABCDEFG" in a box three
            // letters wide gives "ABC" and "DEF", and "G" goes on as the current line.
            while (n > 1 && !fits(line.left(n)))
                --n;
            lines << line.left(n);
            line = line.mid(n);
        }
    }
    // Empty text still yields one empty line.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

double Report::stretchedHeight(const Band &band)
{
    m_stretched.clear();
    double height = band.height;
    for (const auto &ep : band.elements()) {
        const Element &e = *ep;
        if (!e.stretch || !e.visible || (e.kind != Element::Label && e.kind != Element::Field))
            continue;
        const QString text = textOf(e);
        double lineHeight = 0;
        const qsizetype n = text.isEmpty() ? 0 : wrap(e, text, &lineHeight).size();
        // The room under the box stays as designed.
        height = std::max(height, band.height + n * lineHeight - e.geometry.height());
        // The text is kept so place() prints exactly what was measured, without calling the
        // expression again.
        m_stretched.append({&e, text});
    }
    return height;
}

void Report::place(Band &band, double top, double height, QByteArray &items, bool keepRow)
{
    PageWriter page(items);
    const QRectF area(margin, top, usableWidth(), height);
    // White or transparent backgrounds are not drawn.
    if (band.color.isValid() && band.color.alpha() > 0 && band.color != QColor(Qt::white))
        page.fill(area, band.color.rgba());
    // Marks where this row's header starts, so its count can be written in once the values are
    // known.
    const qsizetype rowAt = m_rowData.size();
    RowHeader row;
    if (keepRow) {
        // The band's position in m_bands is what rows() maps back to a band.
        for (size_t i = 0; i < m_bands.size(); ++i)
            if (m_bands[i].get() == &band)
                row.band = quint16(i);
        row.page = m_currentPage;
        row.colorValid = band.color.isValid();
        row.color = band.color.rgba();
        put(m_rowData, row);
    }
    auto keepValue = [&](const QString &text) {
        put(m_rowData, quint32(text.size()));
        m_rowData.append(reinterpret_cast<const char *>(text.constData()), text.size() * 2);
        ++row.count;
    };
    for (const auto &ep : band.elements()) {
        const Element &e = *ep;
        if (!e.visible) {
            // A hidden field still records an empty value, which keeps the values aligned with the
            // band's field names.
            if (keepRow && e.kind == Element::Field)
                keepValue(QString());
            continue;
        }
        const QRectF r = e.geometry.translated(area.topLeft());
        if (e.kind == Element::Shape || e.kind == Element::Line) {
            page.shape(e.kind == Element::Shape ? PageWriter::Rect : PageWriter::Line, r, e.color.rgba(),
                       e.brush.isValid() ? e.brush.rgba() : 0, e.penWidth);
            continue;
        }
        const auto kept = std::find_if(m_stretched.cbegin(), m_stretched.cend(),
                                       [&e](const Stretched &s) { return s.element == &e; });
        // A stretched element's text comes from stretchedHeight; other elements are evaluated
        // here.
        const QString text = kept != m_stretched.cend() ? kept->text : textOf(e);
        if (keepRow && e.kind == Element::Field)
            keepValue(text);
        // An empty value is recorded but draws nothing.
        if (text.isEmpty())
            continue;
        Qt::Alignment a = e.alignment;
        if (e.stretch && (e.kind == Element::Label || e.kind == Element::Field)) {
            // One record per line, each a single line within the box.
            a = (a & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
            double lineHeight = 0;
            const QStringList lines = wrap(e, text, &lineHeight);
            // Each wrapped line is drawn one lineHeight below the previous one, top-aligned in its
            // own strip.
            for (qsizetype i = 0; i < lines.size(); ++i)
                page.text(QRectF(r.left(), r.top() + i * lineHeight, r.width(), lineHeight), fontIndex(e.font),
                          int(a) | Qt::TextDontClip | Qt::TextSingleLine, e.color.rgba(), lines[i]);
            continue;
        }
        // Without a vertical alignment, text starts at the top of its box.
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignTop;
        page.text(r, fontIndex(e.font), int(a) | Qt::TextDontClip | (e.wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine)),
                  e.color.rgba(), text);
    }
    auto frame = [&](double y) {
        page.shape(PageWriter::Line, QRectF(area.left(), y, area.width(), 0), QColor(Qt::black).rgba(), 0,
                   band.frameWidth);
    };
    if (band.frameTop)
        frame(area.top());
    if (band.frameBottom)
        frame(area.bottom());
    // Cleared so that a later band never reuses this band's texts.
    m_stretched.clear();
    if (keepRow) {
        // Writes the header again, now that count holds the number of values.
        std::memcpy(m_rowData.data() + rowAt, &row, sizeof row);
        ++m_rowCount;
        // Once the buffer reaches 64 KiB, it is set aside as a chunk.
        if (m_rowData.size() >= rowChunk)
            keepRowsAside();
    }
}

} // namespace Reports
