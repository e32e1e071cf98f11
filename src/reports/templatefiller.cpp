/*
 * Turns a normalized Mustache template and data set snapshots into HTML. The constructor parses
 * the body, gathers the names it refers to, and then builds one tree of values: an object per data
 * set holding its current record, its rows, sums and count, plus the date, time, template name and
 * the barkod and resim lambdas. fill renders that tree, and fillRow renders it with one row's
 * object pushed in front. Barcodes and pictures met while rendering are appended to the shared
 * assets, and img tags point to them by index.
 */
#include "templatefiller.h"

#include "barcodesymbol.h"
#include "reportassets.h"
#include "reportvalues.h"
#include "templatetags.h"
#include "formats.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <kainjow/mustache.hpp>

namespace mu = kainjow::mustache;

namespace {

// CSS pixels per millimetre, from 96 per inch over 25.4 mm per inch. A 40x15 mm box becomes about
// 151.18 × 56.69 px.
constexpr double pxPerMm = 96.0 / 25.4;

std::string str(const QString &s) { return s.toStdString(); }

// This is the escape for double-brace tags. Qt escapes <, >, & and the double quote, and the
// single quote is added here as &#39;. htmlUnescape turns all of these back.
std::string htmlEscape(const std::string &in)
{
    return QString::fromStdString(in).toHtmlEscaped().replace(QLatin1Char('\''),
                                                              QStringLiteral("&#39;"))
        .toStdString();
}

// Undoes htmlEscape on the rendered text of barkod and resim sections, whose values were escaped
// as they were filled in. &amp; is replaced last so that "&amp;lt;" yields "&lt;" and not "<".
QString htmlUnescape(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

mu::data boolData(bool b)
{
    return mu::data(b ? mu::data::type::bool_true : mu::data::type::bool_false);
}

// "40x15" in millimetres.
bool parseSize(const QString &text, QSizeF *out)
{
    // Width and height may be joined by x, X, × or *, and each may have a decimal part after a
    // point or a comma, so "40,5x15" gives 40.5 × 15. A side outside (0, 1000] fails and leaves
    // *out untouched.
    static const QRegularExpression re(
        QStringLiteral("^([0-9]+(?:[.,][0-9]+)?)[xX×*]([0-9]+(?:[.,][0-9]+)?)$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const double w = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const double h = m.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    if (w <= 0 || h <= 0 || w > 1000 || h > 1000)
        return false;
    *out = QSizeF(w, h);
    return true;
}

QString imgTag(const QString &src, const QSizeF &px)
{
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" />")
        .arg(src)
        .arg(px.width(), 0, 'f', 2)
        .arg(px.height(), 0, 'f', 2);
}

// Shows a malformed barkod or resim definition in the output as red bracketed text, with the
// definition escaped.
QString problem(const QString &text)
{
    return QStringLiteral("<span style=\"color:#c00000\">[%1]</span>").arg(text.toHtmlEscaped());
}

} // namespace

// State shared by the constructor, fillRow and the two render lambdas, which hold a raw pointer to
// it.
struct TemplateFiller::Private
{
    std::unique_ptr<mu::mustache> tmpl;
    mu::data top{mu::data::type::object};
    QHash<QString, std::vector<mu::data>> rowData; // per data set, built on demand
    QHash<QString, DatasetSnapshot> datasets;
    // Upper-case names the body refers to, plus "satirlar#NAME" marks for data sets whose rows
    // must be built.
    QSet<QString> used;
    std::shared_ptr<ReportAssets> assets;
    QString error;

    // A field and its derived forms are set only when the template refers to them. Byte arrays
    // become the text addBlob returns, or empty when null. NAME_VAR comes from isPresent. For
    // numeric or null values there are NAME_P and NAME_M, which are empty for null. For example,
    // PRICE = 12.5 with only PRICE_P used sets just PRICE_P to moneyText(12.5).
    void addField(mu::data &obj, const QString &name, const QVariant &v)
    {
        if (used.contains(name)) {
            if (v.typeId() == QMetaType::QByteArray)
                obj.set(str(name), str(v.isNull() ? QString() : assets->addBlob(v.toByteArray())));
            else
                obj.set(str(name), str(ReportValues::displayText(v)));
        }
        const QString var = name + QStringLiteral("_VAR");
        if (used.contains(var))
            obj.set(str(var), boolData(ReportValues::isPresent(v)));
        const bool numeric = ReportValues::isNumeric(v);
        const bool nullish = !v.isValid() || v.isNull();
        if (numeric || nullish) {
            const double n = numeric ? v.toDouble() : 0.0;
            const QString p = name + QStringLiteral("_P");
            const QString m = name + QStringLiteral("_M");
            if (used.contains(p))
                obj.set(str(p), str(nullish ? QString() : ReportValues::moneyText(n)));
            if (used.contains(m))
                obj.set(str(m), str(nullish ? QString() : ReportValues::quantityText(n)));
        }
    }

    // A row shorter than the field list gets invalid values for its missing columns. sira counts
    // from 1 and cift is true on even counts: the row at index 1 has sira "2", cift true and ilk
    // false.
    mu::data rowObject(const DatasetSnapshot &s, int r)
    {
        mu::data obj{mu::data::type::object};
        const QVariantList &row = s.rows.at(r);
        for (int c = 0; c < s.fields.size(); ++c)
            addField(obj, s.fields.at(c), row.value(c));
        obj.set("sira", str(QString::number(r + 1)));
        obj.set("cift", boolData((r + 1) % 2 == 0));
        obj.set("ilk", boolData(r == 0));
        obj.set("son", boolData(r == s.rows.size() - 1));
        return obj;
    }

    // Only numeric cells are added, and a column appears only if at least one cell is numeric.
    // Cells "a", 2 and 3 give 5, while an all-text column is left out. Sums go through addField,
    // so their _P and _M forms work too.
    mu::data sums(const DatasetSnapshot &s)
    {
        mu::data obj{mu::data::type::object};
        for (int c = 0; c < s.fields.size(); ++c) {
            double total = 0;
            bool numeric = s.rows.isEmpty(); // an empty data set sums every column to 0
            for (const QVariantList &row : s.rows) {
                const QVariant v = row.value(c);
                if (ReportValues::isNumeric(v)) {
                    numeric = true;
                    total += v.toDouble();
                }
            }
            if (numeric)
                addField(obj, s.fields.at(c), QVariant(total));
        }
        return obj;
    }

    // The current record's fields sit directly on the object, so currentRow must be a valid index
    // whenever rows exist. The row list stays empty unless the constructor marked this data set
    // with "satirlar#".
    mu::data datasetObject(const QString &name, const DatasetSnapshot &s)
    {
        mu::data obj{mu::data::type::object};
        if (!s.rows.isEmpty()) {
            for (int c = 0; c < s.fields.size(); ++c)
                addField(obj, s.fields.at(c), s.rows.at(s.currentRow).value(c));
        }
        mu::data list{mu::data::type::list};
        if (used.contains(QStringLiteral("satirlar#") + name)) {
            for (int r = 0; r < s.rows.size(); ++r)
                list.push_back(rowObject(s, r));
        }
        obj.set("satirlar", list);
        obj.set("toplam", sums(s));
        obj.set("adet", str(QString::number(s.rows.size())));
        return obj;
    }

    // For example, "TYPE 40x15 yazisiz 123" gives the type word TYPE, size 40x15, hidden text and
    // data "123". An unknown type or a bad size yields a red problem span, and empty data yields
    // nothing. Otherwise the symbol is appended and the img src carries its index, such as
    // "barkod:0" for the first.
    std::string barcode(const QString &definition)
    {
        // TYPE WxH [yazisiz] data...
        QString rest = htmlUnescape(definition).simplified();
        const QString typeWord = rest.section(QLatin1Char(' '), 0, 0);
        const QString sizeWord = rest.section(QLatin1Char(' '), 1, 1);
        rest = rest.section(QLatin1Char(' '), 2);
        bool showText = true;
        if (rest.section(QLatin1Char(' '), 0, 0).compare(QLatin1String("yazisiz"),
                                                         Qt::CaseInsensitive) == 0) {
            showText = false;
            rest = rest.section(QLatin1Char(' '), 1);
        }
        const auto type = BarcodeSymbol::typeFromName(typeWord);
        QSizeF mm;
        if (!type || !parseSize(sizeWord, &mm))
            return str(problem(
                QStringLiteral("barkod tanımı hatalı: %1").arg(definition.simplified())));
        if (rest.trimmed().isEmpty())
            return {};
        assets->barcodes << BarcodeSymbol::make(*type, rest, showText);
        return str(imgTag(QStringLiteral("barkod:%1").arg(assets->barcodes.size() - 1),
                          mm * pxPerMm));
    }

    // The definition is a size followed by a reference that imageFrom resolves. A negative index
    // renders nothing.
    std::string picture(const QString &definition)
    {
        const QString text = htmlUnescape(definition).simplified();
        const QString sizeWord = text.section(QLatin1Char(' '), 0, 0);
        const QString ref = text.section(QLatin1Char(' '), 1);
        QSizeF mm;
        if (!parseSize(sizeWord, &mm))
            return str(problem(QStringLiteral("resim tanımı hatalı: %1").arg(text)));
        const int i = assets->imageFrom(ref);
        if (i < 0)
            return {};
        // Fits the picture in the box, keeping its proportions.
        QSizeF box = mm * pxPerMm;
        const QSizeF natural = assets->images.at(i).size();
        // For example, a 30x20 mm box is 113.39 × 75.59 px, and a 400×200 picture fits into it as
        // 113.39 × 56.69.
        const QSizeF fitted = natural.scaled(box, Qt::KeepAspectRatio);
        return str(imgTag(QStringLiteral("resim:%1").arg(i), fitted));
    }
};

// The order matters: used must be complete before datasetObject runs, since addField and the row
// list consult it. On a parse error the constructor stops early, so fill and fillRow return empty.
TemplateFiller::TemplateFiller(const QString &normalizedBody,
                               const QHash<QString, DatasetSnapshot> &datasets,
                               std::shared_ptr<ReportAssets> assets, const QString &templateName)
    : d(std::make_unique<Private>())
{
    d->assets = std::move(assets);
    d->tmpl = std::make_unique<mu::mustache>(str(normalizedBody));
    d->tmpl->set_custom_escape(htmlEscape);
    if (!d->tmpl->is_valid()) {
        d->error = QString::fromStdString(d->tmpl->error_message());
        return;
    }
    d->used = TemplateTags::referencedNames(normalizedBody);
    // Keys are upper-cased to match normalized tag names. Two keys that differ only in case
    // collapse into one entry.
    for (auto it = datasets.constBegin(); it != datasets.constEnd(); ++it)
        d->datasets.insert(it.key().toUpper(), it.value());
    // Rows of a data set are built only when the template repeats over them.
    static const QRegularExpression rowsRef(QStringLiteral("([A-Z0-9_]+)\\.satirlar"));
    auto m = rowsRef.globalMatch(normalizedBody);
    while (m.hasNext())
        d->used.insert(QStringLiteral("satirlar#") + m.next().captured(1));
    // A bare {{#satirlar}} does not name its data set, so rows are built for every data set.
    if (normalizedBody.contains(QLatin1String("{{#satirlar}}")))
        for (auto it = d->datasets.constBegin(); it != d->datasets.constEnd(); ++it)
            d->used.insert(QStringLiteral("satirlar#") + it.key());

    for (auto it = d->datasets.constBegin(); it != d->datasets.constEnd(); ++it)
        d->top.set(str(it.key()), d->datasetObject(it.key(), it.value()));
    d->top.set("bugun", str(formatDate(QDate::currentDate())));
    d->top.set("simdi", str(formatTime(QTime::currentTime())));
    d->top.set("sablon", str(templateName));
    // The pointer stays valid for as long as d holds the Private, which is the filler's lifetime.
    Private *p = d.get();
    // The section text is rendered first so that tags inside the definition are filled. The result
    // is then read as a barcode definition.
    d->top.set("barkod", mu::lambda2{[p](const std::string &text, const mu::renderer &render) {
                   return p->barcode(QString::fromStdString(render(text)));
               }});
    d->top.set("resim", mu::lambda2{[p](const std::string &text, const mu::renderer &render) {
                   return p->picture(QString::fromStdString(render(text)));
               }});
}

TemplateFiller::~TemplateFiller() = default;

bool TemplateFiller::isValid() const { return d->error.isEmpty(); }
QString TemplateFiller::error() const { return d->error; }

QString TemplateFiller::fill()
{
    if (!isValid())
        return {};
    const std::string out = d->tmpl->render(d->top);
    // Rendering can fail as well as parsing, so validity is checked again here and the message is
    // kept in error.
    if (!d->tmpl->is_valid()) {
        d->error = QString::fromStdString(d->tmpl->error_message());
        return {};
    }
    return QString::fromStdString(out);
}

// An unknown data set or an out-of-range row renders the whole body instead. On first use all rows
// of the set are built and cached in rowData, whatever the satirlar marks say.
QString TemplateFiller::fillRow(const QString &dataset, int row)
{
    if (!isValid())
        return {};
    const QString key = dataset.toUpper();
    const auto it = d->datasets.constFind(key);
    if (it == d->datasets.constEnd() || row < 0 || row >= it->rows.size())
        return fill();
    auto &rows = d->rowData[key];
    if (rows.empty()) {
        rows.reserve(size_t(it->rows.size()));
        for (int r = 0; r < it->rows.size(); ++r)
            rows.push_back(d->rowObject(*it, r));
    }
    // top is the base context and the row object is pushed over it. A name is therefore looked up
    // in the row first and then in top.
    mu::context<std::string> ctx(&d->top);
    ctx.push(&rows.at(size_t(row)));
    const std::string out = d->tmpl->render(ctx);
    if (!d->tmpl->is_valid()) {
        d->error = QString::fromStdString(d->tmpl->error_message());
        return {};
    }
    return QString::fromStdString(out);
}
