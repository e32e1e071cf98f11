#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// Where the daily rate page comes from: the server address in
// "Ayarlar/Kur.ini" (section "Kur", key "Sunucu"; the central bank's server
// when empty) and the fixed path "/kurlar/today.html".
class RateSource
{
public:
    static const QString DefaultServer;
    static const QString PagePath;

    static QString iniPath();
    static QString server();
    static QUrl pageUrl();

    // Time allowed for the whole fetch.
    static int timeoutMs();
    static void setTimeoutMs(int ms);

    // Fetches the page with a busy cursor. Nothing, with a Turkish reason in
    // *error, when it cannot be fetched.
    static std::optional<QString> fetch(QString *error);
    // Page bytes as text: UTF-8 when they are valid UTF-8, else Turkish code page.
    static QString decode(const QByteArray &body);
};
