#include "report.h"
#include "clock.h"
#include "database.h"
#include "formats.h"

#include <QPainter>
#include <QSqlError>
#include <QSqlRecord>

namespace Reports {

QFont reportFont(const QString &family, double points, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// ---------------------------------------------------------------- sources

SqlSource::SqlSource(const QSqlDatabase &db, const QString &sql, std::function<QVariantMap()> binds)
    : m_db(db), m_sql(sql), m_binds(std::move(binds))
{
}

SqlSource::SqlSource(QSqlQuery *ranQuery) : m_external(ranQuery) {}

void SqlSource::open()
{
    m_index.clear();
    if (m_external) {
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

bool SqlSource::next()
{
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
    auto it = m_index.constFind(field);
    if (it == m_index.cend())
        it = m_index.insert(field, query().record().indexOf(field));
    return *it >= 0 ? query().value(*it) : QVariant();
}

QVariant RowsSource::value(const QString &field) const
{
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
    Element &e = label(name, {}, mm, font, alignment);
    e.expression = std::move(expression);
    e.kind = Element::Field;
    m_fieldNames << name;
    return e;
}

Element &Band::pageNumber(const QString &name, const QString &caption, const QRectF &mm, const QFont &font,
                          Qt::Alignment alignment)
{
    Element &e = label(name, caption, mm, font, alignment);
    e.kind = Element::PageNumber;
    return e;
}

Element &Band::dateTime(const QString &name, const QString &caption, const QRectF &mm, const QFont &font,
                        Qt::Alignment alignment)
{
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
    if (!e)
        throw std::out_of_range(("no element " + name + " in band " + m_name).toStdString());
    return *e;
}

void alternateColor(Band &band)
{
    band.color = band.color == QColor(Qt::white) ? alternateRowColor : QColor(Qt::white);
}

// ---------------------------------------------------------------- report

// One thing to draw on a page, in millimetres from the paper's corner.
struct Report::Item {
    enum Kind : quint8 { Text, Fill, Rect, Line };
    Kind kind = Text;
    quint16 font = 0;
    int flags = 0;
    QRgb color = 0;
    QRgb brush = 0; // alpha 0: none
    float pen = 0;
    QRectF rect;
    QString text;
};

struct Report::Layout {
    std::vector<Item> items;
};

QString Report::Row::value(const QString &field) const
{
    const qsizetype i = fields.indexOf(field);
    return i >= 0 ? values.value(i) : QString();
}

Report::Report(const QString &title) : title(title) {}
Report::~Report() = default;

void Report::setPaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
{
    m_paper = paper;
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
    return m_orientation == QPageLayout::Landscape ? s.transposed() : s;
}

Band &Report::addBand(BandType type, const QString &name, double height)
{
    m_bands.push_back(std::make_unique<Band>(*this, type, name, height));
    return *m_bands.back();
}

Band &Report::addSubDetail(const QString &name, double height, Band &master, DataSource &source)
{
    Band &b = addBand(BandType::SubDetail, name, height);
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

QList<Report::Row> Report::rows(const QString &band) const
{
    QList<Row> out;
    for (const Row &r : m_rows)
        if (r.band == band)
            out << r;
    return out;
}

int Report::fontIndex(const QFont &f)
{
    for (qsizetype i = 0; i < m_fontKeys.size(); ++i)
        if (m_fontKeys.at(i) == f)
            return int(i);
    QFont u = f;
    // Fonts go into the pictures sized in picture pixels, so they scale with the
    // page on every device.
    const double units = f.pointSizeF() > 0 ? f.pointSizeF() * Document::unitsPerInch / 72.0
                                            : f.pixelSize() * Document::unitsPerInch / 96.0;
    u.setPixelSize(qMax(1, qRound(units)));
    u.setHintingPreference(QFont::PreferNoHinting);
    // Plain advances without kerning, as printed reports always had; it also
    // spares a shaping pass per string.
    u.setStyleStrategy(QFont::StyleStrategy(u.styleStrategy() | QFont::PreferNoShaping));
    m_fontKeys << f;
    m_unitFonts << u;
    m_unitMetrics << QFontMetricsF(u);
    return int(m_fontKeys.size() - 1);
}

Report::Layout &Report::layout() { return *m_layouts.back(); }

namespace {
struct Cancelled {};
} // namespace

int Report::prepare()
{
    m_prepared = false;
    m_cancelled = false;
    m_layouts.clear();
    m_rows.clear();
    m_document = Document();
    m_document.title = title;
    m_document.paper = m_paper;
    m_document.customSize = m_customSize;
    m_document.orientation = m_orientation;
    m_pageCount = 0;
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
    m_emissao = Clock::get().now();
    totals.clear();

    try {
        if (beforePrint)
            beforePrint();
        Band *detail = firstBand(BandType::Detail);
        DataSource *source = detail ? detail->source : nullptr;
        if (source)
            source->open();
        bool hasRow = source && source->next();
        if (!hasRow && !printIfEmpty) {
            m_prepared = true;
            return 0;
        }
        startPage();
        while (hasRow) {
            printDetail(*detail);
            hasRow = source->next();
        }
        if (Band *summary = firstBand(BandType::Summary))
            printBand(*summary, true);
    } catch (const Cancelled &) {
        m_layouts.clear();
        m_rows.clear();
        m_cancelled = true;
        return 0;
    } catch (...) {
        m_layouts.clear();
        m_rows.clear();
        throw;
    }

    m_pageCount = int(m_layouts.size());
    m_document.pages.reserve(m_pageCount);
    Band *footer = firstBand(BandType::PageFooter);
    for (int i = 0; i < m_pageCount; ++i) {
        m_currentPage = i + 1;
        Layout &l = *m_layouts[i];
        if (footer && (m_currentPage < m_pageCount || lastPageFooter)) {
            bool print = footer->visible;
            if (footer->beforePrint)
                footer->beforePrint(*footer, print);
            if (print)
                place(*footer, pageSize().height() - margin - footer->height, l.items, false);
        }
        m_document.pages.append(Page());
        render(l, m_document.pages.last());
        m_layouts[i].reset();
    }
    m_layouts.clear();
    m_prepared = true;
    return m_pageCount;
}

void Report::printDetail(Band &detail)
{
    if (onProgress && !onProgress(int(m_layouts.size())))
        throw Cancelled{};
    if (detail.onRecord)
        detail.onRecord();
    printBand(detail, true);
    for (const auto &b : m_bands) {
        if (b->type() != BandType::SubDetail || b->master != &detail || !b->source)
            continue;
        b->source->open();
        while (b->source->next())
            printDetail(*b);
    }
}

void Report::startPage()
{
    m_layouts.push_back(std::make_unique<Layout>());
    m_layouts.back()->items.reserve(m_layouts.size() > 1 ? m_layouts[m_layouts.size() - 2]->items.size() + 16 : 64);
    m_currentPage = int(m_layouts.size());
    m_y = margin;
    m_pageHasRows = false;
    if (m_currentPage > 1 || firstPageHeader)
        if (Band *header = firstBand(BandType::PageHeader))
            printBand(*header, false);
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
    if (Band *footer = firstBand(BandType::PageFooter); footer && footer->visible)
        bottom -= footer->height;
    // A band taller than an empty page prints anyway rather than looping.
    if (dataRow && m_pageHasRows && m_y + band.height > bottom + 1e-6)
        startPage();
    const bool keep = band.type() == BandType::Detail || band.type() == BandType::SubDetail
                      || band.type() == BandType::Summary;
    place(band, m_y, layout().items, keep);
    m_y += band.height;
    if (dataRow)
        m_pageHasRows = true;
}

void Report::place(Band &band, double top, std::vector<Item> &items, bool keepRow)
{
    const QRectF area(margin, top, usableWidth(), band.height);
    if (band.color.isValid() && band.color.alpha() > 0 && band.color != QColor(Qt::white)) {
        Item fill;
        fill.kind = Item::Fill;
        fill.rect = area;
        fill.color = band.color.rgba();
        items.push_back(std::move(fill));
    }
    Row row;
    if (keepRow) {
        row.band = band.name();
        row.page = m_currentPage;
        row.color = band.color;
        row.fields = band.fieldNames();
        row.values.reserve(row.fields.size());
    }
    for (const auto &ep : band.elements()) {
        const Element &e = *ep;
        if (!e.visible) {
            if (keepRow && e.kind == Element::Field)
                row.values << QString();
            continue;
        }
        const QRectF r = e.geometry.translated(area.topLeft());
        if (e.kind == Element::Shape || e.kind == Element::Line) {
            Item it;
            it.kind = e.kind == Element::Shape ? Item::Rect : Item::Line;
            it.rect = r;
            it.color = e.color.rgba();
            it.brush = e.brush.isValid() ? e.brush.rgba() : 0;
            it.pen = float(e.penWidth);
            items.push_back(std::move(it));
            continue;
        }
        QString text;
        switch (e.kind) {
        case Element::Field: text = e.expression ? e.expression() : QString(); break;
        case Element::PageNumber: text = e.text + QString::number(m_currentPage); break;
        case Element::DateTime: text = e.text + Formats::dataHora(m_emissao); break;
        default: text = e.text; break;
        }
        if (e.onPrint)
            e.onPrint(text);
        if (keepRow && e.kind == Element::Field)
            row.values << text;
        if (text.isEmpty())
            continue;
        Item it;
        it.kind = Item::Text;
        it.rect = r;
        it.text = std::move(text);
        it.font = quint16(fontIndex(e.font));
        it.color = e.color.rgba();
        Qt::Alignment a = e.alignment;
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignTop;
        it.flags = int(a) | Qt::TextDontClip | (e.wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
        items.push_back(std::move(it));
    }
    auto frame = [&](double y) {
        Item it;
        it.kind = Item::Line;
        it.rect = QRectF(area.left(), y, area.width(), 0);
        it.color = QColor(Qt::black).rgba();
        it.pen = float(band.frameWidth);
        items.push_back(std::move(it));
    };
    if (band.frameTop)
        frame(area.top());
    if (band.frameBottom)
        frame(area.bottom());
    if (keepRow)
        m_rows << row;
}

void Report::drawText(QPainter &p, const QRectF &r, int flags, int font, const QString &text)
{
    if (flags & Qt::TextWordWrap) {
        p.drawText(r, flags, text);
        return;
    }
    // One line: place the baseline ourselves. Laying a rectangle out costs a
    // text layout per string, which dominates long reports.
    const QFontMetricsF &fm = m_unitMetrics.at(font);
    double x = r.left();
    if (flags & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double w = fm.horizontalAdvance(text);
        x = flags & Qt::AlignRight ? r.right() - w : r.center().x() - w / 2;
    }
    double y = r.top() + fm.ascent();
    if (flags & Qt::AlignBottom)
        y = r.bottom() - fm.descent();
    else if (flags & Qt::AlignVCenter)
        y = r.center().y() - fm.height() / 2 + fm.ascent();
    p.drawText(QPointF(x, y), text);
}

void Report::render(Layout &l, Page &page)
{
    const double k = Document::unitsPerMm;
    auto units = [k](const QRectF &r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    QPainter p(&page.picture);
    // A picture records only changes of state; start from one that differs from
    // any pen used below, so every pen is in the picture and none comes from
    // the painter it is played on.
    p.setPen(Qt::NoPen);
    int font = -1;
    QRgb textPen = 0;
    bool penIsText = false;
    for (Item &it : l.items) {
        switch (it.kind) {
        case Item::Fill:
            p.fillRect(units(it.rect), QColor::fromRgba(it.color));
            break;
        case Item::Rect:
        case Item::Line: {
            p.setPen(QPen(QColor::fromRgba(it.color), it.pen * k));
            penIsText = false;
            const QRectF r = units(it.rect);
            if (it.kind == Item::Line) {
                p.drawLine(r.topLeft(), r.topRight());
            } else {
                p.setBrush(qAlpha(it.brush) ? QBrush(QColor::fromRgba(it.brush)) : QBrush(Qt::NoBrush));
                p.drawRect(r);
            }
            break;
        }
        case Item::Text:
            if (it.font != font) {
                font = it.font;
                p.setFont(m_unitFonts.at(font));
            }
            if (!penIsText || it.color != textPen) {
                p.setPen(QColor::fromRgba(it.color));
                textPen = it.color;
                penIsText = true;
            }
            drawText(p, units(it.rect), it.flags, it.font, it.text);
            page.texts.append(TextRun{it.rect, std::move(it.text)});
            break;
        }
    }
    p.end();
    const QSizeF s = pageSize();
    page.picture.setBoundingRect(QRect(0, 0, qRound(s.width() * k), qRound(s.height() * k)));
}

} // namespace Reports
