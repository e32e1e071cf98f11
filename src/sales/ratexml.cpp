/*
 * Reads the dollar and euro selling rates from the XML bulletin with a streaming reader. Each
 * Currency element's Unit and ForexSelling texts are collected under its code. rateOf() then turns
 * the USD and EUR entries into a rate per single unit. No Currency element, or a read error with
 * nothing collected, gives nothing; a missing code or a bad figure throws ConversionError.
 */
#include "ratexml.h"

#include "barkod_okut.h"

#include <QHash>
#include <QXmlStreamReader>

namespace {

struct Entry
{
    QString unit;
    QString selling;
};

double figure(const QString &code, const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok); // C locale: "." before the decimals
    if (!ok)
        throw ConversionError(
            QStringLiteral("Kur bülteninde %1 satış kuru '%2' geçerli bir sayı değil.")
                .arg(code, text.trimmed()));
    return v;
}

double rateOf(const QHash<QString, Entry> &entries, const QString &code)
{
    const auto it = entries.constFind(code);
    if (it == entries.constEnd())
        throw ConversionError(QStringLiteral("Kur bülteninde %1 kuru yok.").arg(code));
    const double selling = figure(code, it->selling);
    // An empty Unit counts as 1. A bulletin quoting 100 units at 2500 gives 25 per unit.
    const double unit = it->unit.trimmed().isEmpty() ? 1.0 : figure(code, it->unit);
    if (unit <= 0)
        throw ConversionError(
            QStringLiteral("Kur bülteninde %1 birimi '%2' geçerli değil.").arg(code, it->unit));
    return selling / unit;
}

} // namespace

std::optional<RatePage::Rates> RateXml::parse(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    QHash<QString, Entry> entries;
    bool anyCurrency = false;
    QString current; // code of the <Currency> being read
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == QLatin1String("Currency")) {
                anyCurrency = true;
                // CurrencyCode is read first, and Kod only when that is empty or absent.
                current = reader.attributes().value(QLatin1String("CurrencyCode")).toString();
                // A repeated code clears current, so its Unit and ForexSelling are ignored until
                // the element ends. A code-less Currency is not collected either.
                if (current.isEmpty())
                    current = reader.attributes().value(QLatin1String("Kod")).toString();
                // The first bulletin entry of a code counts.
                if (entries.contains(current))
                    current.clear();
                else if (!current.isEmpty())
                    entries.insert(current, Entry());
            } else if (!current.isEmpty() && name == QLatin1String("Unit")) {
                // readElementText consumes through the end tag, so reading resumes after this
                // element.
                entries[current].unit = reader.readElementText();
            } else if (!current.isEmpty() && name == QLatin1String("ForexSelling")) {
                entries[current].selling = reader.readElementText();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("Currency")) {
            // Clearing current at the Currency end tag stops Unit or ForexSelling elements outside
            // any Currency from being counted.
            current.clear();
        }
    }
    // A read error after some entries were collected still goes on to rateOf with what was read,
    // so a missing code then throws.
    if (!anyCurrency || (reader.hasError() && entries.isEmpty()))
        return std::nullopt;
    RatePage::Rates rates;
    rates.usd = rateOf(entries, QStringLiteral("USD"));
    rates.euro = rateOf(entries, QStringLiteral("EUR"));
    return rates;
}
