#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A report or label template laid out in positional bands: the page set-up,
// then bands stacked down the page, each holding objects placed in
// millimetres from the band's top-left corner. Stored as versioned XML
// (root <sablon surum="1">); docs/templates.md describes the format.

namespace Band {

enum class PageKind {
    Report,      // pages of a fixed paper size (A4 report)
    ReceiptRoll, // one page as wide as the roll and as long as the content
    RollLabel,   // one label per page, the page being the label
    LabelSheet   // columns x rows of labels on a sheet
};

enum class BandKind {
    ReportHeader, // once, at the top of the first page
    PageHeader,   // at the top of every page
    GroupHeader,  // before each run of detail rows with the same group field value
    Detail,       // once for every row of its data set (for labels: every label)
    GroupFooter,  // after each such run
    Summary,      // once, after the last detail row
    PageFooter    // at the bottom of every page
};

enum class ObjectKind { Text, Barcode, Image, Line, Rect };

// How a text that does not fit its box is treated.
enum class TextFit {
    Wrap,   // broken into lines; the band grows when it may, else the rest is clipped
    Shrink, // kept on one line, the font made smaller until it fits
    Clip    // kept on one line, cut at the box's edge
};

enum class BarcodeKind { Auto, Ean13, Ean8, Code128, Qr };

struct Font
{
    QString family = QStringLiteral("DejaVu Sans");
    double sizePt = 9.0;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool operator==(const Font &) const = default;
};

struct Object
{
    ObjectKind kind = ObjectKind::Text;
    QString name;  // free, for the designer
    QRectF rectMm; // inside the band
    // Print only when this condition holds: "FIELD" or "DATASET.FIELD" not
    // empty (not NULL, not blank, not zero); "!FIELD" empty. Empty: always.
    QString printWhen;

    // Text: fixed text with field tags ({{STOK_ADI}}, {{SATIS_FIYAT_P}}, ...).
    QString text;
    Font font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    TextFit fit = TextFit::Wrap;
    QColor color = Qt::black;
    QColor background; // invalid: none

    // Barcode: the data is `text` (with tags).
    BarcodeKind barcode = BarcodeKind::Auto;
    double moduleMm = 0.33;    // narrowest bar; never drawn below minModuleMm
    bool humanReadable = true; // the digits under the bars
    bool quietZones = true;    // keep the blank margins the symbology asks for

    // Image: the field holding the picture ("Fr_Firma.FIRMA_LOGO"), scaled to
    // the box keeping its aspect.
    QString field;

    // Line (from the box's top-left to its bottom-right corner; a flat box is
    // a horizontal line) and rectangle (frame, `background` fills it).
    double lineWidthMm = 0.2;
    QColor lineColor = Qt::black;

    static constexpr double minModuleMm = 0.25;
    bool operator==(const Object &) const = default;
};

struct Section
{
    BandKind kind = BandKind::Detail;
    double heightMm = 5.0;
    // Grows to hold wrapped text and shrinks nothing; a band that may not
    // grow clips what does not fit.
    bool canGrow = false;
    QString dataset;    // Detail: the report data set it repeats over
    QString groupField; // GroupHeader / GroupFooter: the field that starts a new group
    QString printWhen;  // as for objects: the whole band is left out otherwise
    QColor alternateBackground; // Detail: fills every second row when valid
    QList<Object> objects;
    bool operator==(const Section &) const = default;
};

struct PageSetup
{
    PageKind kind = PageKind::Report;
    QString paperName = QStringLiteral("A4"); // empty for a custom size
    QSizeF paperMm{210.0, 297.0};             // portrait, as written
    bool landscape = false;
    QMarginsF marginsMm{10.0, 10.0, 10.0, 10.0};
    // Labels: the grid on a sheet (1 x 1 on a roll), each label's size (empty:
    // the printable area divided by the grid) and the gaps between them.
    int columns = 1;
    int rows = 1;
    QSizeF labelMm;
    QSizeF gapMm{0.0, 0.0};
    bool labelOutline = false; // thin frame around every label (for cutting)
    // Labels: the data set field giving how many copies of a row to print.
    QString copiesField = QStringLiteral("BASIM_ADEDI");

    bool isLabels() const { return kind == PageKind::RollLabel || kind == PageKind::LabelSheet; }
    // The paper as printed, orientation applied; for a roll the height is
    // the least length (content decides the rest).
    QSizeF pageSizeMm() const;
    // One label's size (labels), or the printable width x height (reports).
    QSizeF cellMm() const;
    bool operator==(const PageSetup &) const = default;
};

const char *pageKindName(PageKind kind);
const char *bandKindName(BandKind kind);
const char *objectKindName(ObjectKind kind);
const char *fitName(TextFit fit);
const char *barcodeName(BarcodeKind kind);

} // namespace Band

class BandTemplate
{
public:
    static constexpr int formatVersion = 1;

    QString title;
    QString description; // free text kept with the file
    Band::PageSetup page;
    QList<Band::Section> sections;

    // True when the text looks like this XML format (root element <sablon>).
    static bool isBandXml(const QString &source);
    // Reads the XML. On failure returns false with a Turkish message naming
    // the line; the template is then left as an empty A4 report.
    static bool fromXml(const QString &source, BandTemplate *out, QString *error);
    QString toXml() const;

    // What the designer offers for a new file: A4 portrait, 10 mm margins,
    // a page header, an empty detail band and a page footer.
    static BandTemplate newReport();

    // Sections of a kind, in file order.
    QList<const Band::Section *> sectionsOf(Band::BandKind kind) const;
    // The data sets the detail bands repeat over, upper case.
    QStringList detailDatasets() const;

    bool operator==(const BandTemplate &) const = default;
};
