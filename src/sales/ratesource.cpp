/*
 * Fetches the daily rates over HTTP from a server named in an INI file, trying the XML bulletin
 * first and the text page second. The time-out is process-wide state that every fetch reads, and
 * each blocking request runs under a wait cursor. Page bytes are decoded as UTF-8, or else by
 * Cp1254, before RatePage parses them.
 */
#include "ratesource.h"

#include "cp1254.h"
#include "http.h"
#include "inifile.h"
#include "programpaths.h"
#include "ratexml.h"

#include <QApplication>
#include <QCursor>
#include <QStringDecoder>

const QString RateSource::DefaultServer = QStringLiteral("https://www.tcmb.gov.tr");
const QString RateSource::PagePath = QStringLiteral("/kurlar/today.html");
const QString RateSource::XmlPath = QStringLiteral("/kurlar/today.xml");

namespace {
int &timeoutSetting()
{
    // This is the process-wide default of five seconds, changed only through setTimeoutMs().
    static int ms = 5000;
    return ms;
}
} // namespace

QString RateSource::iniPath()
{
    return ProgramPaths::settingsDir() + QStringLiteral("/Kur.ini");
}

QString RateSource::server()
{
    const QString v = IniFile::read(iniPath(), QStringLiteral("Kur"), QStringLiteral("Sunucu"));
    return v.isEmpty() ? DefaultServer : v;
}

static QUrl onServer(const QString &path)
{
    QString base = RateSource::server();
    // Trailing slashes are dropped so that a configured address ending in "/" does not give a
    // double slash before the path.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

QUrl RateSource::pageUrl() { return onServer(PagePath); }

QUrl RateSource::xmlUrl() { return onServer(XmlPath); }

int RateSource::timeoutMs() { return timeoutSetting(); }

// The value is clamped to at least 1 ms, so zero or negative input is never used as the time-out.
void RateSource::setTimeoutMs(int ms) { timeoutSetting() = qMax(1, ms); }

QString RateSource::decode(const QByteArray &body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    // If any byte sequence is not valid UTF-8, the whole body is decoded again by Cp1254 instead.
    if (!utf8.hasError())
        return text;
    return Cp1254::decode(body);
}

std::optional<QString> RateSource::fetch(QString *error)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QByteArray> body = Http::get(pageUrl(), timeoutMs(), error);
    // The cursor is restored straight after the request, on success and failure alike, before
    // anything can return or throw.
    QApplication::restoreOverrideCursor();
    if (!body)
        return std::nullopt;
    return decode(*body);
}

std::optional<RatePage::Rates> RateSource::fetchRates(QString *error, QUrl *from)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int status = 0;
    const std::optional<QByteArray> xml = Http::get(xmlUrl(), timeoutMs(), error, &status);
    QApplication::restoreOverrideCursor();
    // A body that RateXml cannot read falls through to the page. A bulletin missing USD or EUR
    // throws ConversionError out of here instead. No body with a status under 400 is taken as no
    // answer at all.
    if (xml) {
        if (const std::optional<RatePage::Rates> rates = RateXml::parse(*xml)) {
            if (from)
                *from = xmlUrl();
            return rates;
        }
    } else if (status < 400) {
        // Not reached at all (no connection, time-out, an endless answer):
        // the page on the same server would fare no better.
        return std::nullopt;
    }
    // The server has no bulletin (an error status, or something else at that
    // address): a shop's own server may still serve the older page.
    const std::optional<QString> page = fetch(error);
    if (!page)
        return std::nullopt;
    // *from is set before parsing, so it names the page even when parsing fails or throws.
    if (from)
        *from = pageUrl();
    const std::optional<RatePage::Rates> rates = RatePage::parse(*page);
    // *error is filled here only for missing markers. Fetch failures were already described by
    // fetch().
    if (!rates && error)
        *error = QStringLiteral("Kur sayfasında \"%1\" ve \"%2\" satırları bulunamadı; "
                                "kurlar değiştirilmedi.")
                     .arg(RatePage::DollarMarker, RatePage::EuroMarker);
    return rates;
}
