/*
 * Decides whether a value typed into a product grid may be stored. Prices are checked against a
 * range, barcodes against the other products in the given transaction, and every other field is
 * accepted.
 */
#include "productcheck.h"

#include "gridcolumn.h"
#include "pricerule.h"
#include "query.h"

namespace ProductCheck {

QString refusal(Transaction *tr, const QVariant &productId, const QString &field,
                const QVariant &value)
{
    // Field names are compared upper-cased, so a lower-case field name gets the same checks.
    const QString f = field.toUpper();
    if (f == QLatin1String("ALIS_FIYAT") || f == QLatin1String("SATIS_FIYAT")) {
        if (isNullValue(value))
            return {};
        const double price = value.toDouble();
        if (price < 0)
            return QStringLiteral("Fiyat sıfırdan küçük olamaz !");
        if (price > PriceRule::kMaxPrice)
            return QStringLiteral("Fiyat çok büyük !");
        return {};
    }
    if (f == QLatin1String("BARKOD")) {
        const QString barcode = value.toString();
        if (barcode.isEmpty())
            return {};
        // Excluding the product's own ID lets a row keep its current barcode; "first 1" stops at
        // the first match.
        Query q(tr, QStringLiteral("select first 1 id from stok where barkod = :BARKOD "
                                   "and id <> :ID"));
        q.setParam(QStringLiteral("BARKOD"), barcode);
        q.setParam(QStringLiteral("ID"), productId);
        if (!q.scalar().isNull())
            return QStringLiteral("Ürün Barkod Kodu Mevcut !");
    }
    return {};
}

} // namespace ProductCheck
