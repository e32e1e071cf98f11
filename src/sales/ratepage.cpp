/*
 * Cuts the dollar and euro rates out of the rate page's text by fixed position. cut() finds a
 * marker, trims what follows and takes a fixed-length slice. toNumber() checks the slice against a
 * strict number pattern. parse() combines them: a missing marker gives nothing, but a slice that
 * is not a number throws ConversionError.
 */
#include "ratepage.h"

#include "barkod_okut.h"

#include <QRegularExpression>

const QString RatePage::DollarMarker = QStringLiteral("1 ABD DOLARI");
const QString RatePage::EuroMarker = QStringLiteral("1 EURO");

namespace {
constexpr int RateStart = 13; // the 14th character
constexpr int DollarLength = 9;
constexpr int EuroLength = 10;
} // namespace

QString RatePage::trimControls(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // Any code point up to 0x20 counts as blank, which covers spaces, tabs and line breaks alike.
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

std::optional<QString> RatePage::cut(const QString &page, const QString &marker, int length)
{
    const qsizetype at = page.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    // The rest is trimmed first, so the position counts from the first visible character after the
    // marker. The slice is trimmed again because a shorter figure leaves blanks inside the fixed
    // length.
    const QString rest = trimControls(page.mid(at + marker.size()));
    return trimControls(rest.mid(RateStart, length));
}

std::optional<double> RatePage::toNumber(const QString &rateText)
{
    QString text = rateText;
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    // Digits with at most one "," and an optional sign, nothing else.
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+(,\\d*)?|,\\d+)$"));
    // The pattern takes "36,5", ",5" and "36,". A page text "1.234,5" becomes "1,234,5" and fails,
    // since only one comma is allowed.
    if (!number.match(text).hasMatch())
        return std::nullopt;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<RatePage::Rates> RatePage::parse(const QString &page)
{
    const std::optional<QString> usd = cut(page, DollarMarker, DollarLength);
    const std::optional<QString> euro = cut(page, EuroMarker, EuroLength);
    if (!usd || !euro)
        return std::nullopt;
    Rates rates;
    // The dollar is converted first, so a bad dollar slice throws before the euro is looked at.
    for (auto [text, target] : {std::pair{*usd, &rates.usd}, std::pair{*euro, &rates.euro}}) {
        const std::optional<double> v = toNumber(text);
        if (!v)
            throw ConversionError(QStringLiteral("'%1' geçerli bir kur değeri değil.").arg(text));
        *target = *v;
    }
    return rates;
}
