#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

#include "ratepage.h"

// Where the daily rates come from: the server address in "Ayarlar/Kur.ini"
// (section "Kur", key "Sunucu"; the central bank's server when empty), with
// the XML bulletin "/kurlar/today.xml" read first and the older text page
// "/kurlar/today.html" when the server has no bulletin.
class RateSource
{
public:
    static const QString DefaultServer;
    static const QString PagePath;
    static const QString XmlPath;

    static QString iniPath();
    static QString server();
    static QUrl pageUrl();
    static QUrl xmlUrl();

    // Time allowed for the whole fetch.
    static int timeoutMs();
    static void setTimeoutMs(int ms);

    // Fetches the page with a busy cursor. Nothing, with a Turkish reason in
    // *error, when it cannot be fetched.
    static std::optional<QString> fetch(QString *error);
    // The dollar and euro rates: from the XML bulletin, else from the text
    // page. Nothing, with a Turkish reason in *error, when neither could be
    // fetched or the page lacks its markers. Throws ConversionError when a
    // figure is not a number. *from receives the address read.
    static std::optional<RatePage::Rates> fetchRates(QString *error, QUrl *from = nullptr);
    // Page bytes as text: UTF-8 when they are valid UTF-8, else Turkish code page.
    static QString decode(const QByteArray &body);
};
