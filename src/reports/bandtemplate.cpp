/*
 * Reads and writes band templates as XML and supplies their page geometry and section lookups.
 * fromXml walks the stream token by token. The root element sets the format version and title, and
 * a page element fills PageSetup through readPage. Each band element appends a Section and
 * collects the object elements that follow until its end tag. One Reader wraps the stream,
 * converts attributes with fallbacks and keeps only the first error, which ends the walk. toXml
 * writes the same element and attribute names back through the same name tables and leaves out
 * several values that match defaults.
 */
#include "bandtemplate.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <utility>

namespace Band {

namespace {

// Linear search from enum value to its XML word; a value missing from the table yields the first
// entry's word, so an out-of-range enum still writes a readable name.
template <typename E, size_t N>
const char *nameOf(const std::array<std::pair<E, const char *>, N> &table, E value)
{
    for (const auto &[e, name] : table)
        if (e == value)
            return name;
    return table.front().second;
}

// Reverse lookup used by parsing; the match ignores case, so "DETAY" and "detay" both select
// BandKind::Detail, and *out is left untouched when nothing matches.
template <typename E, size_t N>
bool valueOf(const std::array<std::pair<E, const char *>, N> &table, QStringView name, E *out)
{
    for (const auto &[e, n] : table)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            *out = e;
            return true;
        }
    return false;
}

// Each table pairs an enum value with its XML word and drives both directions, so a value added to
// an enum needs an entry here to be written or read by name.
constexpr std::array<std::pair<PageKind, const char *>, 4> pageKinds{{
    {PageKind::Report, "rapor"},
    {PageKind::ReceiptRoll, "rulo"},
    {PageKind::RollLabel, "rulo-etiket"},
    {PageKind::LabelSheet, "etiket-yaprak"},
}};
constexpr std::array<std::pair<BandKind, const char *>, 7> bandKinds{{
    {BandKind::ReportHeader, "rapor-basi"},
    {BandKind::PageHeader, "sayfa-basi"},
    {BandKind::GroupHeader, "grup-basi"},
    {BandKind::Detail, "detay"},
    {BandKind::GroupFooter, "grup-sonu"},
    {BandKind::Summary, "ozet"},
    {BandKind::PageFooter, "sayfa-sonu"},
}};
constexpr std::array<std::pair<ObjectKind, const char *>, 5> objectKinds{{
    {ObjectKind::Text, "yazi"},
    {ObjectKind::Barcode, "barkod"},
    {ObjectKind::Image, "resim"},
    {ObjectKind::Line, "cizgi"},
    {ObjectKind::Rect, "kutu"},
}};
constexpr std::array<std::pair<TextFit, const char *>, 3> fits{{
    {TextFit::Wrap, "sar"},
    {TextFit::Shrink, "kucult"},
    {TextFit::Clip, "kes"},
}};
constexpr std::array<std::pair<BarcodeKind, const char *>, 5> barcodes{{
    {BarcodeKind::Auto, "oto"},
    {BarcodeKind::Ean13, "ean13"},
    {BarcodeKind::Ean8, "ean8"},
    {BarcodeKind::Code128, "code128"},
    {BarcodeKind::Qr, "qr"},
}};

} // namespace

const char *pageKindName(PageKind kind) { return nameOf(pageKinds, kind); }
const char *bandKindName(BandKind kind) { return nameOf(bandKinds, kind); }
const char *objectKindName(ObjectKind kind) { return nameOf(objectKinds, kind); }
const char *fitName(TextFit fit) { return nameOf(fits, fit); }
const char *barcodeName(BarcodeKind kind) { return nameOf(barcodes, kind); }

// A RollLabel page takes the label size, never rotated, only when paperMm is empty. readPage fills
// paperMm with 210x297 unless a known paper or "boyut" is given, so this branch needs a paper size
// with a zero side, such as "0x0".
QSizeF PageSetup::pageSizeMm() const
{
    if (kind == PageKind::RollLabel && !labelMm.isEmpty() && paperMm.isEmpty())
        return labelMm;
    // Landscape swaps the sides: 210x297 becomes 297x210.
    const QSizeF s = paperMm;
    return landscape ? QSizeF(s.height(), s.width()) : s;
}

// Returns the printable size of one cell: the whole area inside the margins for non-label pages,
// otherwise the explicit label size or an even split of the area.
QSizeF PageSetup::cellMm() const
{
    const QSizeF page = pageSizeMm();
    const QSizeF area(page.width() - marginsMm.left() - marginsMm.right(),
                      page.height() - marginsMm.top() - marginsMm.bottom());
    if (!isLabels())
        return area;
    if (!labelMm.isEmpty())
        return labelMm;
    // Both counts are clamped to at least 1 so the division below never divides by zero.
    const int c = qMax(1, columns);
    const int r = qMax(1, rows);
    // Worked example: a 210 mm wide area with 3 columns and a 2 mm gap gives (210 - 2*2) / 3 =
    // 68.67 mm per cell; rows split the height the same way.
    return QSizeF((area.width() - gapMm.width() * (c - 1)) / c,
                  (area.height() - gapMm.height() * (r - 1)) / r);
}

} // namespace Band

using namespace Band;

namespace {

// Up to 8 significant digits with no trailing zeros, so 210 becomes "210" and 0.33 stays "0.33".
QString num(double v) { return QString::number(v, 'g', 8); }

// Writes the same words that Reader::flag accepts as true and false.
QString yesNo(bool b) { return b ? QStringLiteral("evet") : QStringLiteral("hayir"); }

QString sizeText(const QSizeF &s) { return num(s.width()) + QLatin1Char('x') + num(s.height()); }

// Inverse of parseAlign. Horizontal centre is checked before right and vertical top before bottom,
// and anything else falls back to "sol" and "orta".
QString alignText(Qt::Alignment a)
{
    QString h = QStringLiteral("sol");
    if (a & Qt::AlignHCenter)
        h = QStringLiteral("orta");
    else if (a & Qt::AlignRight)
        h = QStringLiteral("sag");
    QString v = QStringLiteral("orta");
    if (a & Qt::AlignTop)
        v = QStringLiteral("ust");
    else if (a & Qt::AlignBottom)
        v = QStringLiteral("alt");
    return h + QLatin1Char(' ') + v;
}

// Reads attributes, collecting the first problem met.
class Reader
{
public:
    explicit Reader(QXmlStreamReader &xml) : m_xml(xml) { }

    // Returns the raw attribute text, or the fallback when the attribute is absent; an attribute
    // that is present but empty returns an empty string.
    QString str(const char *name, const QString &fallback = {}) const
    {
        const auto a = m_xml.attributes();
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString()
                                                   : fallback;
    }
    bool has(const char *name) const
    {
        return m_xml.attributes().hasAttribute(QLatin1String(name));
    }
    // Accepts a comma as decimal separator, so "12,5" reads as 12.5. Values below 0 or above 10000
    // are rejected like non-numbers: the error is recorded and the fallback returned.
    double number(const char *name, double fallback)
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double v =
            str(name).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || v < 0 || v > 10000) {
            fail(QStringLiteral("\"%1\" değeri sayı değil: %2")
                     .arg(QLatin1String(name), str(name)));
            return fallback;
        }
        return v;
    }
    bool flag(const char *name, bool fallback)
    {
        if (!has(name))
            return fallback;
        // Lower-cased before comparing, so "Evet" and "TRUE" both count as true; any other word
        // records an error and keeps the fallback.
        const QString v = str(name).trimmed().toLower();
        if (v == QLatin1String("evet") || v == QLatin1String("1") || v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("hayir") || v == QLatin1String("hayır") || v == QLatin1String("0")
            || v == QLatin1String("false"))
            return false;
        fail(QStringLiteral("\"%1\" evet ya da hayır olmalı: %2").arg(QLatin1String(name), v));
        return fallback;
    }
    // Parses "WIDTHxHEIGHT"; lower-casing first lets "100X50" work. Anything that does not split
    // into exactly two numbers leaves both ok flags false and fails.
    QSizeF size(const char *name, const QSizeF &fallback)
    {
        if (!has(name))
            return fallback;
        const QStringList parts = str(name).toLower().split(QLatin1Char('x'));
        bool ok1 = false, ok2 = false;
        const QSizeF s = parts.size() == 2 ? QSizeF(parts[0].trimmed().toDouble(&ok1),
                                                    parts[1].trimmed().toDouble(&ok2))
                                           : QSizeF();
        // Zero sides are allowed, which is how an empty size such as "0x0" can be written.
        if (!ok1 || !ok2 || s.width() < 0 || s.height() < 0) {
            fail(QStringLiteral("\"%1\" genişlikxyükseklik olmalı: %2")
                     .arg(QLatin1String(name), str(name)));
            return fallback;
        }
        return s;
    }
    // An invalid colour records an error and returns the fallback instead of the invalid QColor.
    QColor color(const char *name, const QColor &fallback)
    {
        if (!has(name))
            return fallback;
        const QColor c = QColor::fromString(str(name).trimmed());
        if (!c.isValid())
            fail(QStringLiteral("\"%1\" renk değil: %2").arg(QLatin1String(name), str(name)));
        return c.isValid() ? c : fallback;
    }
    // Maps the attribute through one of the name tables; an unknown word records an error but
    // still returns the fallback, so callers always get a usable value.
    template <typename E, size_t N>
    E choice(const char *name, const std::array<std::pair<E, const char *>, N> &table, E fallback)
    {
        if (!has(name))
            return fallback;
        E e = fallback;
        if (!valueOf(table, str(name).trimmed(), &e))
            fail(QStringLiteral("\"%1\" bilinmiyor: %2").arg(QLatin1String(name), str(name)));
        return e;
    }
    // Only the first problem is kept, prefixed with the stream's current line; fromXml stops its
    // loop as soon as this is set.
    void fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1. satır: %2").arg(m_xml.lineNumber()).arg(message);
    }
    const QString &error() const { return m_error; }

private:
    QXmlStreamReader &m_xml;
    QString m_error;
};

// Expects "HORIZONTAL VERTICAL" words. A missing vertical word means "orta" (vertical centre) and
// an unrecognised horizontal word means left, so "sag" gives AlignRight | AlignVCenter.
Qt::Alignment parseAlign(const QString &text)
{
    Qt::Alignment a;
    const QStringList parts = text.simplified().toLower().split(QLatin1Char(' '));
    const QString h = parts.value(0), v = parts.value(1, QStringLiteral("orta"));
    a |= h == QLatin1String("orta")  ? Qt::AlignHCenter
         : h == QLatin1String("sag") ? Qt::AlignRight
                                     : Qt::AlignLeft;
    a |= v == QLatin1String("ust")   ? Qt::AlignTop
         : v == QLatin1String("alt") ? Qt::AlignBottom
                                     : Qt::AlignVCenter;
    return a;
}

// Fills every PageSetup field, resetting fields whose attribute is absent to fallbacks rather than
// keeping earlier values.
void readPage(Reader &r, PageSetup &p)
{
    p.kind = r.choice("tur", pageKinds, PageKind::Report);
    const QString paper = r.str("kagit").trimmed();
    // A named paper overrides "boyut"; paperName is cleared for custom sizes so toXml writes the
    // size back instead of a name.
    if (paper.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0) {
        p.paperName = QStringLiteral("A4");
        p.paperMm = QSizeF(210, 297);
    } else if (paper.compare(QLatin1String("A5"), Qt::CaseInsensitive) == 0) {
        p.paperName = QStringLiteral("A5");
        p.paperMm = QSizeF(148, 210);
    } else {
        p.paperName.clear();
        p.paperMm = r.size("boyut", QSizeF(210, 297));
        if (!paper.isEmpty())
            r.fail(QStringLiteral("kağıt bilinmiyor: %1").arg(paper));
    }
    // Only "yatay" sets landscape; any other value, including none, means portrait.
    p.landscape = r.str("yon").trimmed().toLower() == QLatin1String("yatay");
    if (r.has("kenar")) {
        // A bad number is still appended (as 0) so the count check below sees the written item
        // count; the error is already recorded. One value sets all four margins, four values go
        // left, top, right, bottom.
        const QStringList m = r.str("kenar").simplified().split(QLatin1Char(' '));
        QList<double> v;
        for (const QString &s : m) {
            bool ok = false;
            v << s.toDouble(&ok);
            if (!ok)
                r.fail(QStringLiteral("kenar sayı değil: %1").arg(s));
        }
        if (v.size() == 1)
            p.marginsMm = QMarginsF(v[0], v[0], v[0], v[0]);
        else if (v.size() == 4)
            p.marginsMm = QMarginsF(v[0], v[1], v[2], v[3]);
        else
            r.fail(QStringLiteral("kenar bir ya da dört sayı olmalı (sol üst sağ alt)"));
    }
    // The grid is read as a size and truncated to whole numbers, then clamped: "3x8" gives 3
    // columns and 8 rows, "0x0" gives 1x1 and "80x200" gives 50x100.
    const QSizeF grid = r.size("izgara", QSizeF(1, 1));
    p.columns = qBound(1, int(grid.width()), 50);
    p.rows = qBound(1, int(grid.height()), 100);
    p.labelMm = r.size("etiket", QSizeF());
    p.gapMm = r.size("aralik", QSizeF(0, 0));
    p.labelOutline = r.flag("cerceve", false);
    // Stored upper-cased, as are dataset and group names in fromXml.
    p.copiesField = r.str("adet-alani", QStringLiteral("BASIM_ADEDI")).trimmed().toUpper();
}

// Reads every attribute for every object kind, so fields unused by a kind still get their
// fallbacks; writeObject writes only the ones relevant to the kind.
void readObject(Reader &r, QXmlStreamReader &xml, ObjectKind kind, Object &o)
{
    o.kind = kind;
    o.name = r.str("ad");
    o.rectMm = QRectF(r.number("x", 0), r.number("y", 0), r.number("en", 10), r.number("boy", 5));
    o.printWhen = r.str("kosul").trimmed();
    o.font.family = r.str("yazi-tipi", o.font.family);
    o.font.sizePt = r.number("punto", o.font.sizePt);
    // Reader::number already rejects negatives, so this floor catches an explicit zero and keeps
    // the point size at least 1.
    if (o.font.sizePt <= 0)
        o.font.sizePt = 1;
    o.font.bold = r.flag("kalin", false);
    o.font.italic = r.flag("italik", false);
    o.font.strikeOut = r.flag("ustu-cizili", false);
    if (r.has("hiza"))
        o.alignment = parseAlign(r.str("hiza"));
    o.fit = r.choice("sigdir", fits, TextFit::Wrap);
    o.color = r.color("renk", Qt::black);
    o.background = r.color("zemin", QColor());
    o.barcode = r.choice("tur", barcodes, BarcodeKind::Auto);
    // A module width below Object::minModuleMm, including a written 0, is raised to that minimum.
    o.moduleMm = qMax(Object::minModuleMm, r.number("modul", 0.33));
    o.humanReadable = r.flag("yazili", true);
    o.quietZones = r.flag("sessiz-bolge", true);
    o.field = r.str("alan").trimmed();
    o.lineWidthMm = r.number("kalinlik", 0.2);
    o.lineColor = r.color("cizgi-rengi", Qt::black);
    // Both branches consume the object's end tag. Text keeps the text of any nested elements, and
    // skipping the other kinds stops the fromXml loop from seeing their children and reporting
    // them as unexpected elements.
    if (kind == ObjectKind::Text || kind == ObjectKind::Barcode)
        o.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    else
        xml.skipCurrentElement();
}

// Writes one object element with position and size always present and only the attributes its kind
// uses.
void writeObject(QXmlStreamWriter &w, const Object &o)
{
    // A default-constructed Object supplies the values that are compared against and left out when
    // equal.
    const Object d; // defaults are left out
    w.writeStartElement(QLatin1String(objectKindName(o.kind)));
    if (!o.name.isEmpty())
        w.writeAttribute(QStringLiteral("ad"), o.name);
    w.writeAttribute(QStringLiteral("x"), num(o.rectMm.x()));
    w.writeAttribute(QStringLiteral("y"), num(o.rectMm.y()));
    w.writeAttribute(QStringLiteral("en"), num(o.rectMm.width()));
    w.writeAttribute(QStringLiteral("boy"), num(o.rectMm.height()));
    if (!o.printWhen.isEmpty())
        w.writeAttribute(QStringLiteral("kosul"), o.printWhen);
    switch (o.kind) {
    case ObjectKind::Text:
        if (o.font.family != d.font.family)
            w.writeAttribute(QStringLiteral("yazi-tipi"), o.font.family);
        // Point size, alignment and fit are always written, unlike the flags, which appear only
        // when set.
        w.writeAttribute(QStringLiteral("punto"), num(o.font.sizePt));
        if (o.font.bold)
            w.writeAttribute(QStringLiteral("kalin"), yesNo(true));
        if (o.font.italic)
            w.writeAttribute(QStringLiteral("italik"), yesNo(true));
        if (o.font.strikeOut)
            w.writeAttribute(QStringLiteral("ustu-cizili"), yesNo(true));
        w.writeAttribute(QStringLiteral("hiza"), alignText(o.alignment));
        w.writeAttribute(QStringLiteral("sigdir"), QLatin1String(fitName(o.fit)));
        if (o.color != d.color)
            w.writeAttribute(QStringLiteral("renk"), o.color.name());
        if (o.background.isValid())
            w.writeAttribute(QStringLiteral("zemin"), o.background.name());
        w.writeCharacters(o.text);
        break;
    case ObjectKind::Barcode:
        w.writeAttribute(QStringLiteral("tur"), QLatin1String(barcodeName(o.barcode)));
        w.writeAttribute(QStringLiteral("modul"), num(o.moduleMm));
        w.writeAttribute(QStringLiteral("yazili"), yesNo(o.humanReadable));
        w.writeAttribute(QStringLiteral("sessiz-bolge"), yesNo(o.quietZones));
        w.writeCharacters(o.text);
        break;
    case ObjectKind::Image:
        // Image objects write only their field name; font, colour and line settings are not kept
        // for them.
        w.writeAttribute(QStringLiteral("alan"), o.field);
        break;
    case ObjectKind::Line:
    case ObjectKind::Rect:
        w.writeAttribute(QStringLiteral("kalinlik"), num(o.lineWidthMm));
        if (o.lineColor != d.lineColor)
            w.writeAttribute(QStringLiteral("cizgi-rengi"), o.lineColor.name());
        if (o.kind == ObjectKind::Rect && o.background.isValid())
            w.writeAttribute(QStringLiteral("zemin"), o.background.name());
        break;
    }
    w.writeEndElement();
}

} // namespace

// Checks only the first start element: true if it is "sablon", false for any other root, for
// malformed input before any element, or for a document with no elements.
bool BandTemplate::isBandXml(const QString &source)
{
    QXmlStreamReader xml(source);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("sablon");
    }
    return false;
}

// Parses into a local template and touches *out only at the end: on success it receives the
// template, on failure a default BandTemplate, and *error gets the message. Either pointer may be
// null.
bool BandTemplate::fromXml(const QString &source, BandTemplate *out, QString *error)
{
    BandTemplate t;
    // Whatever sections a default-constructed template holds are dropped so the result contains
    // only bands from the source.
    t.sections.clear();
    QXmlStreamReader xml(source);
    Reader r(xml);
    bool root = false;
    Section *section = nullptr;
    // The walk also ends on the stream's own parse error, because atEnd() becomes true.
    while (!xml.atEnd() && r.error().isEmpty()) {
        const auto token = xml.readNext();
        // Closing a band clears the target section, so object elements placed after it fail as
        // unexpected.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("bant")) {
            section = nullptr;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        // The first start element must be the root; any later "sablon" element falls through to
        // the object branch and fails.
        if (!root) {
            if (name != QLatin1String("sablon")) {
                r.fail(QStringLiteral("şablon <sablon> ile başlamalı"));
                break;
            }
            root = true;
            // A missing "surum" reads as 0 and fails the range 1..formatVersion.
            const int version = int(r.number("surum", 0));
            if (version < 1 || version > formatVersion)
                r.fail(QStringLiteral("şablon sürümü desteklenmiyor: %1").arg(r.str("surum")));
            t.title = r.str("baslik");
        } else if (name == QLatin1String("aciklama")) {
            t.description = xml.readElementText();
        } else if (name == QLatin1String("sayfa")) {
            readPage(r, t.page);
        } else if (name == QLatin1String("bant")) {
            Section s;
            s.kind = r.choice("tur", bandKinds, BandKind::Detail);
            s.heightMm = r.number("yukseklik", 5);
            s.canGrow = r.flag("buyur", false);
            s.dataset = r.str("veri").trimmed().toUpper();
            s.groupField = r.str("grup").trimmed().toUpper();
            s.printWhen = r.str("kosul").trimmed();
            s.alternateBackground = r.color("zebra", QColor());
            t.sections << s;
            // Points into t.sections; it is cleared at the band's end tag before the next band is
            // appended.
            section = &t.sections.last();
        } else {
            ObjectKind kind;
            // Objects are accepted only inside a band and only with a name from the object table.
            if (section && valueOf(objectKinds, name, &kind)) {
                Object o;
                readObject(r, xml, kind, o);
                section->objects << o;
            } else {
                r.fail(QStringLiteral("beklenmeyen öğe <%1>").arg(name.toString()));
            }
        }
    }
    // Priority of messages: the Reader's first error, then the XML stream's error, then a missing
    // root.
    QString message = r.error();
    if (message.isEmpty() && xml.hasError())
        message = QStringLiteral("%1. satır: XML okunamadı (%2)")
                      .arg(xml.lineNumber())
                      .arg(xml.errorString());
    if (message.isEmpty() && !root)
        message = QStringLiteral("şablon boş");
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        if (out)
            *out = BandTemplate();
        return false;
    }
    if (out)
        *out = t;
    return true;
}

// Writes the format version always and groups label settings so they appear only for label page
// kinds.
QString BandTemplate::toXml() const
{
    QString text;
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("sablon"));
    w.writeAttribute(QStringLiteral("surum"), QString::number(formatVersion));
    if (!title.isEmpty())
        w.writeAttribute(QStringLiteral("baslik"), title);
    if (!description.isEmpty())
        w.writeTextElement(QStringLiteral("aciklama"), description);

    w.writeStartElement(QStringLiteral("sayfa"));
    w.writeAttribute(QStringLiteral("tur"), QLatin1String(pageKindName(page.kind)));
    if (!page.paperName.isEmpty())
        w.writeAttribute(QStringLiteral("kagit"), page.paperName);
    else
        w.writeAttribute(QStringLiteral("boyut"), sizeText(page.paperMm));
    w.writeAttribute(QStringLiteral("yon"),
                     page.landscape ? QStringLiteral("yatay") : QStringLiteral("dikey"));
    const QMarginsF &m = page.marginsMm;
    w.writeAttribute(QStringLiteral("kenar"),
                     QStringLiteral("%1 %2 %3 %4")
                         .arg(num(m.left()), num(m.top()), num(m.right()), num(m.bottom())));
    // Grid, label size, gap, outline and copies field are left out for non-label pages, so reading
    // such a file back gives them readPage's fallbacks.
    if (page.isLabels()) {
        w.writeAttribute(QStringLiteral("izgara"),
                         QStringLiteral("%1x%2").arg(page.columns).arg(page.rows));
        if (!page.labelMm.isEmpty())
            w.writeAttribute(QStringLiteral("etiket"), sizeText(page.labelMm));
        if (!page.gapMm.isNull())
            w.writeAttribute(QStringLiteral("aralik"), sizeText(page.gapMm));
        if (page.labelOutline)
            w.writeAttribute(QStringLiteral("cerceve"), yesNo(true));
        w.writeAttribute(QStringLiteral("adet-alani"), page.copiesField);
    }
    w.writeEndElement();

    for (const Section &s : sections) {
        w.writeStartElement(QStringLiteral("bant"));
        w.writeAttribute(QStringLiteral("tur"), QLatin1String(bandKindName(s.kind)));
        w.writeAttribute(QStringLiteral("yukseklik"), num(s.heightMm));
        if (s.canGrow)
            w.writeAttribute(QStringLiteral("buyur"), yesNo(true));
        if (!s.dataset.isEmpty())
            w.writeAttribute(QStringLiteral("veri"), s.dataset);
        if (!s.groupField.isEmpty())
            w.writeAttribute(QStringLiteral("grup"), s.groupField);
        if (!s.printWhen.isEmpty())
            w.writeAttribute(QStringLiteral("kosul"), s.printWhen);
        if (s.alternateBackground.isValid())
            w.writeAttribute(QStringLiteral("zebra"), s.alternateBackground.name());
        for (const Object &o : s.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return text;
}

// Builds a starter template with a page header holding a bold 14 pt title, a detail band bound to
// the "FR_RAPOR" dataset and a page footer with right-aligned page-number text; page setup stays
// at its defaults.
BandTemplate BandTemplate::newReport()
{
    BandTemplate t;
    Section header;
    header.kind = BandKind::PageHeader;
    header.heightMm = 12;
    Object title;
    title.rectMm = QRectF(0, 0, 190, 8);
    title.font.sizePt = 14;
    title.font.bold = true;
    title.text = QStringLiteral("Yeni Rapor");
    header.objects << title;
    Section detail;
    detail.kind = BandKind::Detail;
    detail.heightMm = 6;
    detail.dataset = QStringLiteral("FR_RAPOR");
    Section footer;
    footer.kind = BandKind::PageFooter;
    footer.heightMm = 6;
    Object pageNo;
    pageNo.rectMm = QRectF(0, 0, 190, 5);
    pageNo.alignment = Qt::AlignRight | Qt::AlignVCenter;
    pageNo.text = QStringLiteral("Sayfa {{sayfa}} / {{sayfalar}}");
    footer.objects << pageNo;
    t.sections = {header, detail, footer};
    return t;
}

// Returns pointers into sections in template order; they stay valid only while sections is not
// modified.
QList<const Section *> BandTemplate::sectionsOf(BandKind kind) const
{
    QList<const Section *> out;
    for (const Section &s : sections)
        if (s.kind == kind)
            out << &s;
    return out;
}

// Collects each non-empty dataset name of the detail bands once, in first-appearance order; two
// detail bands on "A" and one on "B" give ["A", "B"].
QStringList BandTemplate::detailDatasets() const
{
    QStringList out;
    for (const Section &s : sections)
        if (s.kind == BandKind::Detail && !s.dataset.isEmpty() && !out.contains(s.dataset))
            out << s.dataset;
    return out;
}
