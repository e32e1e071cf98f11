#include "ratesource.h"

#include "cp1254.h"
#include "http.h"
#include "inifile.h"
#include "programpaths.h"

#include <QApplication>
#include <QCursor>
#include <QStringDecoder>

const QString RateSource::DefaultServer = QStringLiteral("https://www.tcmb.gov.tr");
const QString RateSource::PagePath = QStringLiteral("/kurlar/today.html");

namespace {
int &timeoutSetting()
{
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

QUrl RateSource::pageUrl()
{
    QString base = server();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + PagePath);
}

int RateSource::timeoutMs() { return timeoutSetting(); }

void RateSource::setTimeoutMs(int ms) { timeoutSetting() = qMax(1, ms); }

QString RateSource::decode(const QByteArray &body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return Cp1254::decode(body);
}

std::optional<QString> RateSource::fetch(QString *error)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QByteArray> body = Http::get(pageUrl(), timeoutMs(), error);
    QApplication::restoreOverrideCursor();
    if (!body)
        return std::nullopt;
    return decode(*body);
}
