/*
 * Parses a template's "key: value" setting lines into a PageSetup and derives page, printable and
 * label-cell sizes from it. apply folds the key and picks one branch per key. The helpers fold,
 * toNumber, toPair and toBool turn the text into values. A bad value returns a Turkish error
 * before any field is written. pageSizeMm feeds contentSizeMm, which feeds labelCellMm when no
 * explicit label size is set.
 */
#include "pagesetup.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Header keys are matched without Turkish letters and case.
QString fold(QString s)
{
    // The text is lower-cased before the replacements, so the table needs only lowercase letters:
    // "Kağıt" becomes "kağıt" and then "kagit".
    s = s.trimmed().toLower();
    const QString from = QStringLiteral("çğıöşüâî");
    const QString to = QStringLiteral("cgiosuai");
    for (int i = 0; i < from.size(); ++i)
        s.replace(from.at(i), to.at(i));
    return s;
}

bool toNumber(const QString &text, double *out)
{
    QString t = text.trimmed();
    // A decimal comma is accepted, so "63,5" gives 63.5. Values below 0 or above 5000 are
    // rejected, and *out is written only on success.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < 0 || v > 5000)
        return false;
    *out = v;
    return true;
}

// "40x30", "40 x 30", "63,5x38,1".
bool toPair(const QString &text, double *a, double *b)
{
    // Static, so the pattern is compiled once. The separator may be x, X, × or *, and each number
    // may carry a decimal point or comma. toNumber then applies its 0 to 5000 range to both.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*[xX×*]\\s*([0-9]+(?:[.,][0-9]+)?)\\s*$"));
    const auto m = re.match(text);
    return m.hasMatch() && toNumber(m.captured(1), a) && toNumber(m.captured(2), b);
}

bool toBool(const QString &text, bool *out)
{
    // Folding lets "Hayır" and "HAYIR" both match "hayir". Any other text returns false and leaves
    // *out unchanged.
    const QString t = fold(text);
    if (t == QLatin1String("evet") || t == QLatin1String("var") || t == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (t == QLatin1String("hayir") || t == QLatin1String("yok") || t == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

struct NamedPaper
{
    const char *name;
    double w, h;
};

// Portrait millimetres. apply compares these names with the folded, upper-cased value.
constexpr NamedPaper namedPapers[] = {
    {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210},
    {"A6", 105, 148}, {"LETTER", 215.9, 279.4}, {"LEGAL", 215.9, 355.6},
};

} // namespace

QSizeF PageSetup::pageSizeMm() const
{
    // A roll ignores landscape: its width is the roll's and its length follows the content.
    if (landscape && !roll)
        return paperMm.transposed();
    return paperMm;
}

QSizeF PageSetup::contentSizeMm() const
{
    const QSizeF page = pageSizeMm();
    // Each side is clamped to at least 1 mm, so margins wider than the page never give a zero or
    // negative area. A4 with 10 mm margins gives 190 x 277.
    return QSizeF(qMax(1.0, page.width() - marginsMm.left() - marginsMm.right()),
                  qMax(1.0, page.height() - marginsMm.top() - marginsMm.bottom()));
}

QSizeF PageSetup::labelCellMm() const
{
    // An explicit etiket_boyut wins over dividing the area by the grid.
    if (!labelSizeMm.isEmpty())
        return labelSizeMm;
    const QSizeF area = contentSizeMm();
    const int cols = qMax(1, labelColumns);
    const int rows = qMax(1, labelRows);
    // Gaps lie only between cells, hence cols - 1 of them. With 190 mm, 3 columns and a 2 mm gap,
    // each cell is (190 - 4) / 3 = 62 mm. Zero columns or rows count as one.
    return QSizeF(qMax(1.0, (area.width() - (cols - 1) * labelGapMm.width()) / cols),
                  qMax(1.0, (area.height() - (rows - 1) * labelGapMm.height()) / rows));
}

QString PageSetup::apply(const QString &rawKey, const QString &value)
{
    const QString key = fold(rawKey);
    // Built up front so every branch reports the same message, quoting the key and value as
    // written.
    const QString bad = QStringLiteral("\"%1\" için geçersiz değer: %2").arg(rawKey.trimmed(),
                                                                          value.trimmed());
    double a = 0, b = 0;
    if (key == QLatin1String("baslik")) {
        title = value.trimmed();
    } else if (key == QLatin1String("kagit")) {
        const QString v = fold(value);
        static const QRegularExpression rollRe(
            QStringLiteral("^rulo\\s+([0-9]+(?:[.,][0-9]+)?)$"));
        const auto m = rollRe.match(v);
        // "rulo 80" gives an 80 x 80 mm roll; the square sets pageSizeMm's minimum height. A width
        // under 10 mm falls through and, matching no other form, ends in the error.
        if (m.hasMatch() && toNumber(m.captured(1), &a) && a >= 10) {
            roll = true;
            paperName.clear();
            paperMm = QSizeF(a, a);
            return {};
        }
        for (const auto &p : namedPapers) {
            // The folded value is upper-cased, so "a4" and "Letter" match the table.
            if (v.toUpper() == QLatin1String(p.name)) {
                roll = false;
                paperName = QString::fromLatin1(p.name);
                paperMm = QSizeF(p.w, p.h);
                return {};
            }
        }
        // Custom sizes are read from the raw value, e.g. "100x150", and need both sides to be at
        // least 5 mm.
        if (toPair(value, &a, &b) && a >= 5 && b >= 5) {
            roll = false;
            paperName.clear();
            paperMm = QSizeF(a, b);
            return {};
        }
        return bad;
    } else if (key == QLatin1String("yon")) {
        const QString v = fold(value);
        if (v == QLatin1String("dikey"))
            landscape = false;
        else if (v == QLatin1String("yatay"))
            landscape = true;
        else
            return bad;
    } else if (key == QLatin1String("kenar")) {
        // One number sets all four margins. Two set left/right and then top/bottom. Four go in
        // left, top, right, bottom order. An empty value or three numbers is an error.
        const QStringList parts = value.split(QRegularExpression(QStringLiteral("\\s+")),
                                              Qt::SkipEmptyParts);
        QList<double> n;
        for (const QString &p : parts) {
            if (!toNumber(p, &a))
                return bad;
            n << a;
        }
        if (n.size() == 1)
            marginsMm = QMarginsF(n[0], n[0], n[0], n[0]);
        else if (n.size() == 2)
            marginsMm = QMarginsF(n[0], n[1], n[0], n[1]);
        else if (n.size() == 4)
            marginsMm = QMarginsF(n[0], n[1], n[2], n[3]);
        else
            return bad;
    } else if (key == QLatin1String("etiket")) {
        // Columns must be 1 to 50 and rows 1 to 100, both whole numbers. "3x8" gives 24 labels a
        // page; "3.5x8" is refused.
        if (!toPair(value, &a, &b) || a < 1 || b < 1 || a > 50 || b > 100
            || a != int(a) || b != int(b))
            return bad;
        labelColumns = int(a);
        labelRows = int(b);
    } else if (key == QLatin1String("etiket_boyut")) {
        if (!toPair(value, &a, &b) || a < 5 || b < 5)
            return bad;
        labelSizeMm = QSizeF(a, b);
    } else if (key == QLatin1String("aralik")) {
        // Either "2x3" for separate horizontal and vertical gaps, or one number for both.
        if (toPair(value, &a, &b))
            labelGapMm = QSizeF(a, b);
        else if (toNumber(value, &a))
            labelGapMm = QSizeF(a, a);
        else
            return bad;
    } else if (key == QLatin1String("ic_kenar")) {
        // Allowed range is 0 to 20 mm, since toNumber already refuses negatives.
        if (!toNumber(value, &a) || a > 20)
            return bad;
        labelPaddingMm = a;
    } else if (key == QLatin1String("veri")) {
        if (value.trimmed().isEmpty())
            return bad;
        // Dataset and copies-field names are stored upper-cased. adet takes an empty value too,
        // which clears the field name.
        labelDataset = value.trimmed().toUpper();
    } else if (key == QLatin1String("adet")) {
        copiesField = value.trimmed().toUpper();
    } else if (key == QLatin1String("cerceve")) {
        if (!toBool(value, &labelOutline))
            return bad;
    } else if (key == QLatin1String("sayfa_no")) {
        if (!toBool(value, &pageNumbers))
            return bad;
    } else {
        // Unknown keys get their own message rather than the invalid-value one.
        return QStringLiteral("Bilinmeyen ayar: %1").arg(rawKey.trimmed());
    }
    return {};
}
