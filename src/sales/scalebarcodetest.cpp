/*
 * Checks a typed code the way a scan checks it against one special barcode definition, and writes
 * the result as Turkish lines. read stops at the first failing check: no flag chosen, an
 * unreadable code, the wrong flag, the wrong length or non-numeric digits. Each of these gives a
 * single "Uymuyor" line. An empty code gives a reading with no lines. A code that passes is
 * reported as its flag, its product, the quantity and price as fiyatMiktar selects them, the
 * basket's line limit and the rounded amount. fits is set only when the product is found and the
 * line passes the limits.
 */
#include "scalebarcodetest.h"

#include "basketlimits.h"
#include "formats.h"

namespace {

// Builds a failed reading. fits stays false, and the only line says why the code does not match.
ScaleBarcodeTest::Reading refused(const QString &why)
{
    ScaleBarcodeTest::Reading r;
    r.lines << QStringLiteral("Uymuyor: %1").arg(why);
    return r;
}

QString number(double v, int decimals) { return NumberFormat::formatNumber(v, decimals); }

// A quantity as typed on a scale: as many decimals as it has, up to four.
QString quantityText(double v)
{
    // The chops assume a comma decimal separator. For example, 1.25 gives "1,2500" and then
    // "1,25", while 2 gives "2,0000", then "2," and finally "2".
    QString t = number(v, 4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

} // namespace

ScaleBarcodeTest::Reading ScaleBarcodeTest::read(const QString &input, std::optional<int> flag,
                                                 const SpecialBarcodeDef &def,
                                                 const Lookup &lookup, int moneyDecimals)
{
    // The trailing space goes first, as the scan removes it, and then any surrounding whitespace.
    const QString code = BarkodOkut::withoutTrailingSpace(input).trimmed();
    if (code.isEmpty())
        return {};
    // Without a chosen flag there is nothing to compare, so this check comes before any look at
    // the digits.
    if (!flag)
        return refused(QStringLiteral("tanımın işaret kodu seçilmemiş."));
    if (!BarkodOkut::isReadable(code))
        return refused(QStringLiteral("barkod iki rakamla (işaret kodu) başlamalı."));
    const int codeFlag = BarkodOkut::flagOf(code);
    // A code with another flag is not a special barcode for this definition. The code's flag is
    // padded to two digits, so 7 shows as "07".
    if (codeFlag != *flag)
        return refused(QStringLiteral("barkodun işaret kodu %1, bu tanımınki %2; kasada "
                                      "düz barkod olarak aranır.")
                           .arg(codeFlag, 2, 10, QLatin1Char('0'))
                           .arg(*flag));
    // This is computed before parsing so the length message can show it. For example, with
    // pluLength 5 and numberLength 5 the message asks for 2+5+5+1.
    const int expected = BarkodOkut::expectedLength(def);
    SpecialBarcode parsed;
    try {
        // A false return is shown as a length mismatch. Non-numeric price or quantity digits throw
        // ConversionError and become their own refusal.
        if (!BarkodOkut::parseSpecial(code, def, parsed))
            return refused(QStringLiteral("barkod %1 karakter, bu tanıma göre %2 olmalı "
                                          "(2 işaret + %3 ürün kodu + %4 fiyat/miktar + "
                                          "1 kontrol).")
                               .arg(code.size())
                               .arg(expected)
                               .arg(def.pluLength)
                               .arg(def.numberLength));
    } catch (const ConversionError &e) {
        return refused(QStringLiteral("fiyat/miktar haneleri sayı değil (%1).").arg(e.message()));
    }

    Reading r;
    r.lines << QStringLiteral("İşaret kodu: %1").arg(codeFlag);
    // This is the scan's own look-up. A missing product does not stop the reading, so the quantity
    // and price lines still appear.
    const std::optional<Product> product = lookup(parsed.productCode);
    r.lines << (product
                    ? QStringLiteral("Ürün kodu: %1 – %2").arg(parsed.productCode, product->name)
                    : QStringLiteral("Ürün kodu: %1 – ürün bulunamadı").arg(parsed.productCode));
    // By default the quantity is 1 and the price is the product's. fiyatMiktar 1 takes the number
    // as the quantity, 2 takes it as the price, and any other value ignores it.
    double quantity = 1;
    std::optional<double> price = product ? std::optional<double>(product->price) : std::nullopt;
    if (def.fiyatMiktar == 1) {
        quantity = NumberFormat::roundTo(parsed.number, 4); // as the basket stores it
        r.lines << QStringLiteral("Miktar: %1").arg(quantityText(quantity));
        if (price)
            r.lines << QStringLiteral("Fiyat: %1 (üründen)").arg(number(*price, 2));
    } else if (def.fiyatMiktar == 2) {
        // The barcode's price replaces the product's, so a price exists here even when no product
        // was found.
        price = parsed.number;
        r.lines << QStringLiteral("Fiyat: %1").arg(number(*price, 2));
        r.lines << QStringLiteral("Miktar: 1 (miktar alanından)");
    } else {
        r.lines << QStringLiteral("Fiyat/miktar seçilmemiş: sayı kullanılmaz; miktar miktar "
                                  "alanından, fiyat üründen alınır.");
    }
    // Without a product there is no line to check, so the reading ends here with fits false.
    if (!product) {
        r.lines << QStringLiteral("Kasada \"Ürün Bulunamadı !\" denir.");
        return r;
    }
    // An empty text from lineError means the line is within the basket's limits.
    const QString limit = BasketLimits::lineError(quantity, *price);
    if (!limit.isEmpty()) {
        r.lines << QStringLiteral("Kasada satır reddedilir: %1").arg(limit);
        return r;
    }
    // For example, quantity 1.25 at 8.00 with two money decimals gives "10,00".
    r.lines << QStringLiteral("Tutar: %1")
                   .arg(number(NumberFormat::roundTo(quantity * *price, moneyDecimals),
                               moneyDecimals));
    r.fits = true;
    return r;
}
