/*
 * Renders a band template against snapshots of the bound data sets into a RenderedReport of pages
 * that draw themselves later. render copies the template and data into one shared Context and
 * compiles each section's texts, print conditions, fonts and image fields into CompiledSection and
 * CompiledObject entries. Layouter then walks those bands and fills PageLayouts with Placements,
 * either flowing report bands down pages or filling a label grid. Each page's paint closure keeps
 * the Context alive and resolves values only at paint time from the Placement's Row. Sums over
 * whole data sets, barcode symbols and decoded images are cached in the Context's mutable hashes
 * on first use.
 */
#include "bandrenderer.h"

#include "barcodesymbol.h"
#include "reportrenderer.h"
#include "reportvalues.h"

#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTime>

#include <memory>
#include <vector>

using namespace Band;

namespace {

// Text is drawn in hundredths of a millimetre, with fonts sized in pixels of
// that unit, so that measuring and drawing agree on every device.
constexpr double unitsPerMm = 100.0;

// Converts points to millimetres and then to hundredths of a millimetre: 10 pt gives 10 × 25.4 /
// 72 ≈ 3.528 mm, which is about 352.8 and rounds to 353 pixels. The size never goes below 1 pixel.
// Hinting is off so that glyph widths do not change with the device.
QFont makeFont(const Band::Font &f)
{
    QFont font(f.family);
    font.setPixelSize(qMax(1, qRound(f.sizePt * 25.4 / 72.0 * unitsPerMm)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setStrikeOut(f.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Money comes from a field name ending in _P and Quantity from one ending in _M (see
// fieldWithFormat). Plain prints the value's usual display text.
enum class Format { Plain, Money, Quantity };

// One piece of a compiled text. It is either literal text or a tag that is resolved against a Row
// each time the text is drawn.
struct Part
{
    enum Kind {
        Literal,
        Field,
        Sum,
        Count,
        RowNo,
        Today,
        Now,
        PageNo,
        Pages,
        TemplateName,
        UnitPrice
    } kind = Literal;
    QString text;
    // Index into Context::data and dsNames, or -1 when the tag names no bound data set. With -1,
    // fields, sums and counts resolve to nothing.
    int ds = -1;
    int col = -1;
    int col2 = -1; // UnitPrice: the unit column
    bool bandRow = false; // the band's own row rather than the data set's current one
    Format format = Format::Plain;
};

// The parts of one text in the order they appear. An empty list prints an empty string.
struct Compiled
{
    QList<Part> parts;
    bool isConstant() const
    {
        return parts.size() <= 1 && (parts.isEmpty() || parts[0].kind == Part::Literal);
    }
};

// An inactive condition always holds. An active one tests whether its part's value is present and
// flips the answer when negate is set.
struct Condition
{
    bool active = false;
    bool negate = false;
    Part part;
};

// Each band gets a Row built by the Layouter. A page or report band gets a default Row with -1
// entries. page is filled in by paintPage, not by the layout.
struct Row
{
    int row = -1; // the band's row in its data set
    int first = -1; // group / whole range for sums and counts
    int last = -1;
    int page = 0;
};

// Fonts and metrics are built once at compile time. heightOf and drawText both measure with the
// same metrics, so a grown band fits the text drawn into it. The shared pointer lets copies of
// this struct share one metrics object.
struct CompiledObject
{
    const Object *object = nullptr;
    Compiled text;
    Condition condition;
    QFont font;
    std::shared_ptr<QFontMetricsF> metrics;
    int imageDs = -1;
    int imageCol = -1;
    bool imageBandRow = false;
};

// ds is the band's own data set for detail bands and the first detail data set for every other
// band (see render). growable is set only when the section may grow and holds a wrapping text
// object.
struct CompiledSection
{
    const Section *section = nullptr;
    int ds = -1; // the data set plain field names refer to
    Condition condition;
    QList<CompiledObject> objects;
    int groupCol = -1;
    bool growable = false;
    bool overflows = false; // an object reaches out of the band: labels clip it
};

// A band placed on a page: its top-left corner and size in millimetres, plus the Row its values
// come from.
struct Placement
{
    const CompiledSection *band = nullptr;
    QPointF posMm;
    double heightMm = 0;
    double widthMm = 0;
    Row row;
};

struct PageLayout
{
    QSizeF sizeMm;
    QList<Placement> items;
};

// Holds everything the page painters need after render returns. The caches are mutable because
// they are filled from const paint-time methods. maxLabels caps how many label slots the layout
// will place.
struct Context
{
    BandTemplate tpl;
    QStringList dsNames;
    std::vector<DatasetSnapshot> data;
    QString templateName;
    QString today;
    QString now;
    std::vector<CompiledSection> sections;
    QList<PageLayout> pages;
    mutable QHash<qint64, double> sums;
    mutable QHash<QString, BarcodeSymbol> symbols;
    mutable QHash<qint64, QImage> images;
    bool truncated = false;
    static constexpr int maxLabels = 20000;

    // Data set names are stored upper-cased in render, so the lookup trims and upper-cases the
    // name. It gives -1 for an unknown name.
    int dsIndex(const QString &name) const
    {
        return int(dsNames.indexOf(name.trimmed().toUpper()));
    }

    // ---- tags ---------------------------------------------------------
    int column(int ds, const QString &field) const
    {
        // Upper-cases the field name before searching, so it matches only field names stored in
        // upper case. A missing data set (ds < 0) gives -1.
        return ds < 0 ? -1 : int(data[size_t(ds)].fields.indexOf(field.toUpper()));
    }

    // A field name with its format suffix: the column itself when it exists
    // (a column may well end in _P), else the name without the suffix.
    int fieldWithFormat(int ds, const QString &name, Format *format) const
    {
        *format = Format::Plain;
        // Example: for "PRICE_P" with no column of that exact name, the suffix is cut off. If
        // column "PRICE" exists, it is used with Money format. Names shorter than 3 characters
        // skip the suffix check so that "_P" alone is not cut to an empty name.
        int c = column(ds, name);
        if (c >= 0 || name.size() < 3)
            return c;
        const QString upper = name.toUpper();
        if (upper.endsWith(QLatin1String("_P")) || upper.endsWith(QLatin1String("_M"))) {
            c = column(ds, upper.chopped(2));
            if (c >= 0)
                *format = upper.endsWith(QLatin1String("_P")) ? Format::Money : Format::Quantity;
        }
        return c;
    }

    // Turns the inside of a {{...}} tag into a Part. A single word is a helper only when the
    // band's data set has no column of that name, so a real column always wins; otherwise it is a
    // field of the band's row. In a dotted tag the first word names a data set. A first word
    // "toplam" that names no data set means the band's own data set, so "toplam.AMOUNT" sums
    // AMOUNT there. After the data set, "adet" counts rows, "toplam.X" sums X, and a single field
    // reads a value. Any other shape becomes an empty literal.
    Part compileTag(const QString &tag, int bandDs) const
    {
        Part p;
        const QStringList parts = tag.trimmed().split(QLatin1Char('.'));
        const QString first = parts.value(0).toLower();
        if (parts.size() == 1) {
            static const QHash<QString, Part::Kind> helpers{
                {QStringLiteral("sira"), Part::RowNo},
                {QStringLiteral("bugun"), Part::Today},
                {QStringLiteral("simdi"), Part::Now},
                {QStringLiteral("sayfa"), Part::PageNo},
                {QStringLiteral("sayfalar"), Part::Pages},
                {QStringLiteral("sablon"), Part::TemplateName},
                {QStringLiteral("birim_fiyat"), Part::UnitPrice}};
            const auto h = helpers.constFind(first);
            if (h != helpers.constEnd() && column(bandDs, parts[0]) < 0) {
                p.kind = h.value();
                if (p.kind == Part::UnitPrice) {
                    p.ds = bandDs;
                    // The unit-price helper always reads the fixed SATIS_FIYAT and BIRIM columns
                    // of the band's row. A missing column leaves -1 there.
                    p.col = column(bandDs, QStringLiteral("SATIS_FIYAT"));
                    p.col2 = column(bandDs, QStringLiteral("BIRIM"));
                    p.bandRow = true;
                }
                return p;
            }
            p.kind = Part::Field;
            p.ds = bandDs;
            p.bandRow = true;
            p.col = fieldWithFormat(bandDs, parts[0], &p.format);
            return p;
        }
        int ds = dsIndex(parts[0]);
        QStringList rest = parts.mid(1);
        if (ds < 0 && first == QLatin1String("toplam")) {
            ds = bandDs;
            rest = parts;
        }
        p.ds = ds;
        // Only a tag on the band's own data set follows the band's row and group range. Other data
        // sets use their current row and all their rows.
        p.bandRow = ds == bandDs;
        if (rest.size() == 1 && rest[0].toLower() == QLatin1String("adet")
            && column(ds, rest[0]) < 0) {
            p.kind = Part::Count;
        } else if (rest.size() == 2 && rest[0].toLower() == QLatin1String("toplam")) {
            p.kind = Part::Sum;
            p.col = fieldWithFormat(ds, rest[1], &p.format);
        } else if (rest.size() == 1) {
            p.kind = Part::Field;
            p.col = fieldWithFormat(ds, rest[0], &p.format);
        } else {
            p.kind = Part::Literal; // unknown: prints nothing
        }
        return p;
    }

    // Splits the text at each {{ and the next }} after it. An unmatched {{ and everything after it
    // stay literal. Example: "No: {{sira}}." gives the literal "No: ", a row-number part and the
    // literal ".".
    Compiled compile(const QString &text, int bandDs) const
    {
        Compiled c;
        int pos = 0;
        QString literal;
        while (pos < text.size()) {
            const int open = int(text.indexOf(QLatin1String("{{"), pos));
            const int close = open < 0 ? -1 : int(text.indexOf(QLatin1String("}}"), open + 2));
            if (open < 0 || close < 0) {
                literal += text.mid(pos);
                break;
            }
            literal += text.mid(pos, open - pos);
            if (!literal.isEmpty()) {
                Part l;
                l.text = literal;
                c.parts << l;
                literal.clear();
            }
            c.parts << compileTag(text.mid(open + 2, close - open - 2), bandDs);
            pos = close + 2;
        }
        if (!literal.isEmpty()) {
            Part l;
            l.text = literal;
            c.parts << l;
        }
        return c;
    }

    // Empty text gives an inactive condition. A leading ! negates, and the braces around the tag
    // may be left out. Example: "!{{X}}" and "!X" both mean print only when X is not present.
    Condition condition(const QString &text, int bandDs) const
    {
        Condition c;
        QString t = text.trimmed();
        if (t.isEmpty())
            return c;
        c.active = true;
        if (t.startsWith(QLatin1Char('!'))) {
            c.negate = true;
            t = t.mid(1).trimmed();
        }
        if (t.startsWith(QLatin1String("{{")) && t.endsWith(QLatin1String("}}")))
            t = t.mid(2, t.size() - 4);
        c.part = compileTag(t, bandDs);
        return c;
    }

    // Uses the band's row when the part follows the band and a row is known. Otherwise it falls
    // back to the data set's currentRow, as page and report bands do, since their Row has -1
    // entries.
    int rowFor(const Part &p, const Row &r) const
    {
        if (p.ds < 0)
            return -1;
        if (p.bandRow && r.row >= 0)
            return r.row;
        return data[size_t(p.ds)].currentRow;
    }

    QVariant fieldValue(const Part &p, const Row &r) const
    {
        if (p.ds < 0 || p.col < 0)
            return {};
        const DatasetSnapshot &d = data[size_t(p.ds)];
        const int row = rowFor(p, r);
        if (row < 0 || row >= d.rows.size())
            return {};
        return d.rows.at(row).value(p.col);
    }

    // A group range is clipped to the data set's last index. An empty data set gives {0, -1}, so
    // sums are 0 and counts are 0.
    std::pair<int, int> range(const Part &p, const Row &r) const
    {
        const int n = p.ds < 0 ? 0 : int(data[size_t(p.ds)].rows.size());
        if (p.bandRow && r.first >= 0)
            return {r.first, qMin(r.last, n - 1)};
        return {0, n - 1};
    }

    // Only sums over a whole data set are cached, with the data set index in the high 32 bits of
    // the key and the column in the low 32. Group sums are computed again on each call. Values
    // that do not convert to a number add 0.
    double sum(const Part &p, const Row &r) const
    {
        if (p.ds < 0 || p.col < 0)
            return 0;
        const auto [a, b] = range(p, r);
        const int n = int(data[size_t(p.ds)].rows.size());
        const bool whole = a == 0 && b == n - 1;
        const qint64 key = (qint64(p.ds) << 32) | quint32(p.col);
        if (whole) {
            const auto it = sums.constFind(key);
            if (it != sums.constEnd())
                return it.value();
        }
        double s = 0;
        const auto &rows = data[size_t(p.ds)].rows;
        for (int i = a; i <= b; ++i)
            s += rows.at(i).value(p.col).toDouble();
        if (whole)
            sums.insert(key, s);
        return s;
    }

    // A missing value, or one that does not convert to a number, falls back to plain display text
    // even when a format was asked for.
    static QString formatted(const QVariant &v, Format f)
    {
        if (f == Format::Plain || !v.isValid() || v.isNull())
            return ReportValues::displayText(v);
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return ReportValues::displayText(v);
        return f == Format::Money ? ReportValues::moneyText(d) : ReportValues::quantityText(d);
    }

    QVariant raw(const Part &p, const Row &r) const
    {
        switch (p.kind) {
        case Part::Literal:
            return p.text;
        case Part::Field:
            return fieldValue(p, r);
        case Part::Sum:
            return sum(p, r);
        case Part::Count: {
            const auto [a, b] = range(p, r);
            // b - a + 1 counts the rows in the range. For an empty range {0, -1} this gives 0, and
            // qMax keeps any result from going below 0.
            return qMax(0, b - a + 1);
        }
        case Part::RowNo:
            // Counts from the start of the band's range. A detail band's range starts at 0, so row
            // 4 prints 5. A group footer's range starts at the group's first row, so it prints the
            // group's size.
            return r.row >= 0 ? QVariant(r.row - qMax(0, r.first) + 1) : QVariant();
        case Part::Today:
            return today;
        case Part::Now:
            return now;
        case Part::PageNo:
            // page is zero-based in Row, so the first page prints 1. The total page count is
            // fixed, because painting happens only after layout.
            return r.page + 1;
        case Part::Pages:
            return int(pages.size());
        case Part::TemplateName:
            return templateName;
        case Part::UnitPrice: {
            // Reads price and unit from the same row by copying the part and swapping in the unit
            // column.
            Part price = p;
            Part unit = p;
            unit.col = p.col2;
            return ReportValues::unitPriceText(fieldValue(price, r),
                                               fieldValue(unit, r).toString());
        }
        }
        return {};
    }

    QString text(const Compiled &c, const Row &r) const
    {
        // A lone part is returned directly, without building a new string.
        if (c.parts.size() == 1)
            return part(c.parts[0], r);
        QString out;
        for (const Part &p : c.parts)
            out += part(p, r);
        return out;
    }

    QString part(const Part &p, const Row &r) const
    {
        if (p.kind == Part::Literal)
            return p.text;
        // Only fields and sums carry a _P/_M format. Counts, row numbers and the other helpers
        // always print plain.
        if (p.kind == Part::Field || p.kind == Part::Sum)
            return formatted(raw(p, r), p.format);
        return ReportValues::displayText(raw(p, r));
    }

    bool holds(const Condition &c, const Row &r) const
    {
        if (!c.active)
            return true;
        // The value's presence is compared with negate. For example, "!X" with X present gives
        // true != true, which is false, so the band or object is not printed.
        return ReportValues::isPresent(raw(c.part, r)) != c.negate;
    }

    // ---- layout -------------------------------------------------------
    double heightOf(const CompiledSection &s, const Row &r) const
    {
        // A band never gets shorter than its designed height. Only wrapping text objects whose
        // condition holds and whose text does not fit on one line can make it taller.
        double h = s.section->heightMm;
        if (!s.growable)
            return h;
        for (const CompiledObject &o : s.objects) {
            const Object &ob = *o.object;
            if (ob.kind != ObjectKind::Text || ob.fit != TextFit::Wrap || !holds(o.condition, r))
                continue;
            const QString t = text(o.text, r);
            const double w = ob.rectMm.width() * unitsPerMm;
            const QFontMetricsF &fm = *o.metrics;
            if (!t.contains(QLatin1Char('\n')) && fm.horizontalAdvance(t) <= w)
                continue;
            const QRectF need =
                fm.boundingRect(QRectF(0, 0, w, 1e7), Qt::TextWordWrap | int(ob.alignment), t);
            // Needed height is measured in hundredths of a mm from the object's top. Example: an
            // object at y = 5 mm needing 1200 units sets the band to at least 5 + 12 = 17 mm.
            h = qMax(h, ob.rectMm.y() + need.height() / unitsPerMm);
        }
        return h;
    }

    // ---- drawing ------------------------------------------------------
    void drawText(QPainter &p, const CompiledObject &o, const QRectF &box, const Row &r) const
    {
        const Object &ob = *o.object;
        if (ob.background.isValid())
            p.fillRect(box, ob.background);
        const QString t = text(o.text, r);
        if (t.isEmpty())
            return;
        const QFontMetricsF &fm = *o.metrics;
        const QRectF u(box.topLeft() * unitsPerMm, box.size() * unitsPerMm);
        p.save();
        p.scale(1 / unitsPerMm, 1 / unitsPerMm);
        p.setFont(o.font);
        p.setPen(ob.color);
        const bool oneLine = !t.contains(QLatin1Char('\n'));
        const double width = oneLine ? fm.horizontalAdvance(t) : 0;
        if (oneLine && (width <= u.width() || ob.fit != TextFit::Wrap)) {
            double k = 1.0;
            // Shrink scales the text to the box width. Example: a 3000-unit box and text 4000
            // units wide give k = 0.75, and ascent and descent are scaled by the same factor.
            if (ob.fit == TextFit::Shrink && width > u.width())
                k = u.width() / width;
            const double w = width * k;
            double x = u.x();
            if (ob.alignment & Qt::AlignHCenter)
                x += (u.width() - w) / 2;
            else if (ob.alignment & Qt::AlignRight)
                x += u.width() - w;
            const double asc = fm.ascent() * k, desc = fm.descent() * k;
            // By default the line's ascent plus descent is centred in the box, and the baseline
            // sits at the ascent below that.
            double y = u.y() + (u.height() - asc - desc) / 2 + asc;
            if (ob.alignment & Qt::AlignTop)
                y = u.y() + asc;
            else if (ob.alignment & Qt::AlignBottom)
                y = u.bottom() - desc;
            // Only the Clip fit cuts one-line text at the box edge. Text with any other fit that
            // does not shrink can run past the box.
            const bool clip = ob.fit == TextFit::Clip && width > u.width();
            if (clip)
                p.setClipRect(u, Qt::IntersectClip);
            if (k < 1.0) {
                p.translate(x, y);
                p.scale(k, k);
                p.drawText(QPointF(0, 0), t);
            } else {
                p.drawText(QPointF(x, y), t);
            }
        } else {
            // What does not fit the box (a band that may not grow) is cut off.
            const QRectF need = fm.boundingRect(u, Qt::TextWordWrap | int(ob.alignment), t);
            // The half-unit tolerance avoids clipping text whose measured size is over the box
            // only by rounding.
            if (need.height() > u.height() + 0.5 || need.width() > u.width() + 0.5)
                p.setClipRect(u, Qt::IntersectClip);
            p.drawText(u, Qt::TextWordWrap | int(ob.alignment), t);
        }
        p.restore();
    }

    void drawObject(QPainter &p, const CompiledObject &o, const QPointF &origin, double bandH,
                    bool grown, const Row &r) const
    {
        if (!holds(o.condition, r))
            return;
        const Object &ob = *o.object;
        QRectF box = ob.rectMm.translated(origin);
        // In a band that grew, wrapping text gets the room down to the band's bottom, so its
        // wrapped lines are not cut at the designed height.
        if (grown && ob.kind == ObjectKind::Text && ob.fit == TextFit::Wrap)
            box.setHeight(qMax(box.height(), bandH - ob.rectMm.y()));
        switch (ob.kind) {
        case ObjectKind::Text:
            drawText(p, o, box, r);
            break;
        case ObjectKind::Barcode: {
            const QString code = text(o.text, r).trimmed();
            if (code.isEmpty())
                break;
            // Symbols are cached by barcode type number, human-readable flag and code. Example:
            // type 3, readable, code 123 gives the key "3y123". Repeated codes across labels then
            // reuse one symbol.
            const QString key = QString::number(int(ob.barcode))
                                + QLatin1Char(ob.humanReadable ? 'y' : 'n') + code;
            auto it = symbols.find(key);
            if (it == symbols.end()) {
                static const BarcodeSymbol::Type types[] = {
                    BarcodeSymbol::Type::Auto, BarcodeSymbol::Type::Ean13,
                    BarcodeSymbol::Type::Ean8, BarcodeSymbol::Type::Code128,
                    BarcodeSymbol::Type::Qr};
                it = symbols.insert(
                    key, BarcodeSymbol::make(types[int(ob.barcode)], code, ob.humanReadable));
            }
            it->paintAtModule(&p, box, ob.moduleMm, Object::minModuleMm, ob.quietZones,
                              ob.alignment);
            break;
        }
        case ObjectKind::Image: {
            Part f;
            f.ds = o.imageDs;
            f.col = o.imageCol;
            f.bandRow = o.imageBandRow;
            const int row = rowFor(f, r);
            if (f.col < 0 || row < 0)
                break;
            // The key packs the data set index from bit 48, the column at bits 32–47 and the row
            // in the low 32 bits. A failed decode is cached as a null image, so it is not decoded
            // again.
            const qint64 key = (qint64(f.ds) << 48) | (qint64(f.col) << 32) | quint32(row);
            auto it = images.find(key);
            if (it == images.end()) {
                const QVariant v = fieldValue(f, r);
                QImage img;
                if (v.typeId() == QMetaType::QImage)
                    img = v.value<QImage>();
                else if (v.typeId() == QMetaType::QByteArray)
                    img = QImage::fromData(v.toByteArray());
                it = images.insert(key, img);
            }
            if (it->isNull() || box.isEmpty())
                break;
            // The image keeps its aspect ratio and is centred in the box.
            const QSizeF s = QSizeF(it->size()).scaled(box.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(box.x() + (box.width() - s.width()) / 2,
                               box.y() + (box.height() - s.height()) / 2, s.width(), s.height()),
                        *it);
            break;
        }
        case ObjectKind::Line:
            // Lines run from the box's top-left corner to its bottom-right corner, so a box of
            // zero height draws a horizontal line. The pen width is in millimetres because the
            // painter works in millimetres here.
            p.setPen(QPen(ob.lineColor, ob.lineWidthMm, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(box.topLeft(), box.bottomRight());
            break;
        case ObjectKind::Rect:
            if (ob.background.isValid())
                p.fillRect(box, ob.background);
            if (ob.lineWidthMm > 0) {
                p.setPen(QPen(ob.lineColor, ob.lineWidthMm));
                p.setBrush(Qt::NoBrush);
                p.drawRect(box);
            }
            break;
        }
    }

    void paintPage(QPainter &p, int page) const
    {
        const PageLayout &pl = pages.at(page);
        p.save();
        // Everything after this works in millimetres. With a layout resolution of d dpi, 1 mm
        // becomes d / 25.4 units.
        p.scale(RenderedReport::layoutDpi / 25.4, RenderedReport::layoutDpi / 25.4);
        for (const Placement &it : pl.items) {
            Row r = it.row;
            r.page = page;
            const Section &s = *it.band->section;
            // Every second row of a band's range gets the alternate background, counted from the
            // range start, so the second, fourth and so on are filled.
            if (s.alternateBackground.isValid() && r.row >= 0 && (r.row - qMax(0, r.first)) % 2)
                p.fillRect(QRectF(it.posMm, QSizeF(it.widthMm, it.heightMm)),
                           s.alternateBackground);
            // Objects that reach out of a fixed-size label are cut at the label's edge.
            const bool clip = !s.canGrow && tpl.page.isLabels() && it.band->overflows;
            if (clip) {
                p.save();
                p.setClipRect(QRectF(it.posMm, QSizeF(it.widthMm, it.heightMm)),
                              Qt::IntersectClip);
            }
            for (const CompiledObject &o : it.band->objects)
                drawObject(p, o, it.posMm, it.heightMm, s.canGrow, r);
            if (clip)
                p.restore();
            if (tpl.page.labelOutline && tpl.page.isLabels()) {
                p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0.1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(it.posMm, QSizeF(it.widthMm, it.heightMm)));
            }
        }
        p.restore();
    }
};

// Places bands in one pass. y is the next free position on the current page in mm. limit is where
// the reserved page footers begin. pageHasBody lets the first body band on a page be placed even
// when it is taller than the room left, so an oversized band cannot start new pages forever.
class Layouter
{
public:
    explicit Layouter(Context &c) : c(c) { }

    void run()
    {
        if (c.tpl.page.isLabels())
            labels();
        else
            report();
    }

private:
    Context &c;
    double y = 0;
    double limit = 0;
    bool pageHasBody = false;

    // Collects the sections of one kind in template order. That order decides which band prints
    // first.
    QList<const CompiledSection *> of(BandKind kind) const
    {
        QList<const CompiledSection *> out;
        for (const CompiledSection &s : c.sections)
            if (s.section->kind == kind)
                out << &s;
        return out;
    }

    double contentWidth() const { return c.tpl.page.cellMm().width(); }

    // Room for page footers is reserved at the bottom, except on a receipt roll, whose single page
    // grows instead. report() passes false on the first page so that the report header comes
    // before the page headers.
    void newPage(bool withHeaders = true)
    {
        PageLayout pl;
        pl.sizeMm = c.tpl.page.pageSizeMm();
        c.pages << pl;
        y = c.tpl.page.marginsMm.top();
        pageHasBody = false;
        double footers = 0;
        if (c.tpl.page.kind != PageKind::ReceiptRoll)
            for (const CompiledSection *s : of(BandKind::PageFooter))
                footers += s->section->heightMm;
        limit = pl.sizeMm.height() - c.tpl.page.marginsMm.bottom() - footers;
        if (withHeaders)
            pageHeaders();
    }

    void pageHeaders()
    {
        for (const CompiledSection *s : of(BandKind::PageHeader))
            put(*s, Row(), false);
    }

    void closePage()
    {
        if (c.tpl.page.kind == PageKind::ReceiptRoll)
            return;
        // Footers are stacked downward from limit, filling exactly the space newPage reserved
        // above the bottom margin.
        double fy = limit;
        for (const CompiledSection *s : of(BandKind::PageFooter)) {
            Placement pl{s, QPointF(c.tpl.page.marginsMm.left(), fy), s->section->heightMm,
                         contentWidth(), Row()};
            c.pages.last().items << pl;
            fy += s->section->heightMm;
        }
    }

    void put(const CompiledSection &s, const Row &r, bool body = true)
    {
        if (!c.holds(s.condition, r))
            return;
        const double h = c.heightOf(s, r);
        const bool roll = c.tpl.page.kind == PageKind::ReceiptRoll;
        // Only body bands can break a page; page headers never do. A roll never breaks. The
        // tolerance keeps rounding in y from breaking a page that fits exactly.
        if (body && !roll && pageHasBody && y + h > limit + 1e-6) {
            closePage();
            newPage();
        }
        c.pages.last().items << Placement{&s, QPointF(c.tpl.page.marginsMm.left(), y), h,
                                          contentWidth(), r};
        y += h;
        if (body)
            pageHasBody = true;
    }

    static bool sameGroup(const DatasetSnapshot &d, int col, int a, int b)
    {
        // A negative column means the header has no group field, so every row is treated as the
        // same group.
        return col < 0 || d.rows.at(a).value(col) == d.rows.at(b).value(col);
    }

    // Consecutive detail bands over the same data set print together for
    // each row, in file order (a line and its optional discount line).
    void detail(const QList<const CompiledSection *> &bands, bool withGroups)
    {
        // Detail bands that name no bound data set print nothing.
        const CompiledSection &band = *bands.first();
        if (band.ds < 0)
            return;
        const DatasetSnapshot &d = c.data[size_t(band.ds)];
        const int n = int(d.rows.size());
        QList<const CompiledSection *> headers, footers;
        if (withGroups) {
            headers = of(BandKind::GroupHeader);
            footers = of(BandKind::GroupFooter);
        }
        // A group at level g ends where its field or an outer group's changes.
        QList<int> cols;
        for (const CompiledSection *h : headers)
            cols << h->groupCol;
        // Level g changes when its own field or any outer level's field differs between two rows.
        auto changes = [&](int level, int a, int b) {
            for (int g = 0; g <= level && g < cols.size(); ++g)
                if (!sameGroup(d, cols[g], a, b))
                    return true;
            return false;
        };
        // Footers pair with headers from the inside out: the first footer
        // closes the innermost group.
        QList<int> footerLevel;
        for (int fi = 0; fi < footers.size(); ++fi) {
            int level = int(cols.indexOf(footers[fi]->groupCol));
            // A footer whose group field matches a header takes that header's level. Otherwise
            // footers pair from the inside out. Example: with two headers, footer 0 closes level 1
            // and footer 1 closes level 0.
            if (level < 0 || footers[fi]->groupCol < 0)
                level = qMax(0, int(cols.size()) - 1 - fi);
            footerLevel << level;
        }
        // Keeps at least one entry so that starts.value works when there are no groups.
        QList<int> starts(qMax(cols.size(), qsizetype(1)), 0);
        for (int r = 0; r < n; ++r) {
            for (int g = 0; g < headers.size(); ++g)
                if (r == 0 || changes(g, r - 1, r)) {
                    starts[g] = r;
                    int e = r;
                    // Scans forward to the group's last row so that sums and counts in the header
                    // cover the whole group.
                    while (e + 1 < n && !changes(g, e, e + 1))
                        ++e;
                    put(*headers[g], Row{r, r, e, 0});
                }
            for (const CompiledSection *b : bands)
                put(*b, Row{r, 0, n - 1, 0});
            for (int fi = 0; fi < footers.size(); ++fi) {
                const int g = footerLevel[fi];
                // With no group headers, a footer prints once after the last row, with a range
                // from row 0 to that row.
                const bool ends =
                    cols.isEmpty() ? r == n - 1 : (r == n - 1 || changes(g, r, r + 1));
                if (ends)
                    put(*footers[fi], Row{r, cols.isEmpty() ? 0 : starts.value(g), r, 0});
            }
        }
    }

    void report()
    {
        const PageSetup &ps = c.tpl.page;
        newPage(false);
        for (const CompiledSection *s : of(BandKind::ReportHeader))
            put(*s, Row());
        pageHeaders();
        // Detail bands join one run when they use the same data set and sit directly next to each
        // other in the section list. Any other section between them starts a new run.
        QList<QList<const CompiledSection *>> runs;
        for (const CompiledSection *s : of(BandKind::Detail)) {
            if (!runs.isEmpty() && runs.last().last()->section->dataset == s->section->dataset
                && &c.sections[size_t(s - c.sections.data()) - 1] == runs.last().last())
                runs.last() << s;
            else
                runs << QList<const CompiledSection *>{s};
        }
        bool first = true;
        for (const auto &run : runs) {
            // Only the first run prints group headers and footers.
            detail(run, first);
            first = false;
        }
        for (const CompiledSection *s : of(BandKind::Summary))
            put(*s, Row());
        if (ps.kind == PageKind::ReceiptRoll) {
            for (const CompiledSection *s : of(BandKind::PageFooter))
                put(*s, Row());
            // As long as the content, never shorter than the paper's length.
            PageLayout &pl = c.pages.last();
            // A receipt roll is one page: its page footers follow the content, and its length is
            // the content plus the bottom margin, never less than the paper's length.
            pl.sizeMm = QSizeF(ps.pageSizeMm().width(),
                               qMax(y + ps.marginsMm.bottom(), ps.pageSizeMm().height()));
        } else {
            closePage();
        }
    }

    void labels()
    {
        const PageSetup &ps = c.tpl.page;
        const auto details = of(BandKind::Detail);
        if (details.isEmpty())
            return;
        const CompiledSection &band = *details.first();
        const QSizeF cell = ps.cellMm();
        // A roll label holds one label per page. A sheet holds columns × rows labels, at least 1.
        const int perPage = ps.kind == PageKind::RollLabel ? 1 : qMax(1, ps.columns * ps.rows);
        const int columns = ps.kind == PageKind::RollLabel ? 1 : qMax(1, ps.columns);
        int slot = 0;
        if (band.ds < 0)
            return;
        const DatasetSnapshot &d = c.data[size_t(band.ds)];
        const int copiesCol = d.fieldIndex(ps.copiesField);
        for (int r = 0; r < d.rows.size(); ++r) {
            const Row row{r, 0, int(d.rows.size()) - 1, 0};
            if (!c.holds(band.condition, row))
                continue;
            // The number of copies comes from the copies field when the data set has it.
            // ReportRenderer::copiesOf decides the count.
            const int copies = ReportRenderer::copiesOf(
                copiesCol >= 0 ? d.rows.at(r).value(copiesCol) : QVariant(), copiesCol >= 0);
            for (int k = 0; k < copies; ++k) {
                if (slot >= Context::maxLabels) {
                    c.truncated = true;
                    return;
                }
                // Example: on a 3 × 8 sheet (24 per page), slot 25 starts on the second page at i
                // = 1, which is column 1 of row 0.
                if (slot % perPage == 0) {
                    PageLayout pl;
                    pl.sizeMm = ps.pageSizeMm();
                    c.pages << pl;
                }
                const int i = slot % perPage;
                const QPointF pos(
                    ps.marginsMm.left() + (i % columns) * (cell.width() + ps.gapMm.width()),
                    ps.marginsMm.top() + (i / columns) * (cell.height() + ps.gapMm.height()));
                c.pages.last().items << Placement{&band, pos, cell.height(), cell.width(), row};
                ++slot;
            }
        }
    }
};

} // namespace

namespace BandRenderer {

// Data sets are copied in hash order, and dsNames keeps their upper-cased names at the same
// indexes. Today and now are read once, so every page shows the same moment.
RenderedReport render(const BandTemplate &tpl, const QHash<QString, DatasetSnapshot> &datasets,
                      const QString &templatePath)
{
    auto ctx = std::make_shared<Context>();
    Context &c = *ctx;
    c.tpl = tpl;
    for (auto it = datasets.constBegin(); it != datasets.constEnd(); ++it) {
        c.dsNames << it.key().toUpper();
        c.data.push_back(it.value());
    }
    c.templateName = QFileInfo(templatePath).fileName();
    c.today = ReportValues::displayText(QDate::currentDate());
    c.now = ReportValues::displayText(QTime::currentTime());

    const QStringList details = c.tpl.detailDatasets();
    const int defaultDs = details.isEmpty() ? -1 : c.dsIndex(details.first());
    // Reserving first keeps c.sections from reallocating while bands are added, so the Placement
    // pointers into it stay valid.
    c.sections.reserve(size_t(c.tpl.sections.size()));
    for (const Section &s : std::as_const(c.tpl.sections)) {
        CompiledSection cs;
        cs.section = &s;
        // Non-detail bands resolve plain field names against the first detail data set, or against
        // none when the template has no detail band.
        cs.ds = s.kind == BandKind::Detail ? c.dsIndex(s.dataset) : defaultDs;
        cs.condition = c.condition(s.printWhen, cs.ds);
        if (!s.groupField.isEmpty())
            cs.groupCol = c.column(cs.ds, s.groupField);
        for (const Object &o : s.objects) {
            CompiledObject co;
            co.object = &o;
            co.text = c.compile(o.text, cs.ds);
            co.condition = c.condition(o.printWhen, cs.ds);
            co.font = makeFont(o.font);
            co.metrics = std::make_shared<QFontMetricsF>(co.font);
            if (o.kind == ObjectKind::Image) {
                const Part f = c.compileTag(o.field, cs.ds);
                co.imageDs = f.ds;
                co.imageCol = f.col;
                co.imageBandRow = f.bandRow;
            }
            if (s.canGrow && o.kind == ObjectKind::Text && o.fit == TextFit::Wrap)
                cs.growable = true;
            const QSizeF cell = c.tpl.page.cellMm();
            // Any object other than a barcode that reaches out of the cell by more than 0.01 mm
            // marks the band as overflowing, which lets paintPage clip labels.
            if (o.kind != ObjectKind::Barcode
                && !QRectF(QPointF(0, 0), cell)
                        .adjusted(-0.01, -0.01, 0.01, 0.01)
                        .contains(o.rectMm))
                cs.overflows = true;
            cs.objects << co;
        }
        c.sections.push_back(cs);
    }
    Layouter(c).run();

    RenderedReport out;
    out.title = tpl.title;
    out.landscape = tpl.page.landscape;
    out.paperName = tpl.page.kind == PageKind::Report || tpl.page.kind == PageKind::LabelSheet
                        ? tpl.page.paperName
                        : QString();
    for (int i = 0; i < c.pages.size(); ++i) {
        RenderedReport::Page page;
        page.sizeMm = c.pages.at(i).sizeMm;
        // Each closure holds the shared Context, so the template copy and the compiled sections it
        // points into live as long as any page.
        page.paint = [ctx, i](QPainter &p) { ctx->paintPage(p, i); };
        out.pages << page;
    }
    if (c.truncated)
        out.warnings
            << QStringLiteral("Etiket sayısı %1 ile sınırlandı.").arg(Context::maxLabels);
    // With no pages at all, the caller gets a notice report instead of an empty one.
    if (out.pages.isEmpty()) {
        return ReportRenderer::notice(QStringLiteral("Yazdırılacak etiket yok"),
                                      QStringLiteral("Etiket listesi boş ya da basım "
                                                     "adetleri sıfır."));
    }
    return out;
}

} // namespace BandRenderer
