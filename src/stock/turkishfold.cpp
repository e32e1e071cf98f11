#include "turkishfold.h"

#include "cp1254.h"

namespace TurkishFold {

namespace {

constexpr char16_t kDottedCapitalI = u'\u0130'; // İ
constexpr char16_t kDotlessSmallI = u'\u0131';  // ı

bool inShopCharset(QChar c)
{
    bool ok = true;
    Cp1254::encode(QStringView(&c, 1), &ok);
    return ok;
}

} // namespace

QString text(const QString &typed)
{
    QString out = typed;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u == u'i' || u == kDotlessSmallI || u == kDottedCapitalI) {
            c = QLatin1Char('I');
            continue;
        }
        // UPPER on WIN1254 text gives a WIN1254 letter; a capital the code
        // page lacks (µ has only a Greek one) leaves the letter as it is.
        const QChar upper = c.toUpper();
        if (upper != c && inShopCharset(upper))
            c = upper;
    }
    return out;
}

QString column(const QString &columnExpression)
{
    // UPPER with the WIN1254 collation raises i and ı to I and keeps İ; with
    // PXW_TURK it raises i to İ. Replacing İ afterwards gives I for all four
    // whichever collation the column has.
    return QStringLiteral("replace(upper(%1), '%2', 'I')")
        .arg(columnExpression, QString(QChar(kDottedCapitalI)));
}

} // namespace TurkishFold
