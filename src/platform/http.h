#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// A plain synchronous HTTP GET for the few pages the program reads (the
// daily exchange rates). It waits in a local event loop that ignores user
// input, so the screen cannot start a second fetch meanwhile.
class Http
{
public:
    // Largest body read by default; a longer (or endless) answer is cut off
    // and refused, so a faulty server cannot fill the memory.
    static constexpr qint64 DefaultMaxBytes = 1024 * 1024;

    // Returns the body of a successful answer. On a time-out, an HTTP error
    // status (400 and above), a body longer than maxBytes or a network error
    // it returns nothing and puts a Turkish message, with the network
    // library's own text, into *error. *status receives the HTTP status
    // (0 when none came).
    static std::optional<QByteArray> get(const QUrl &url, int timeoutMs,
                                         QString *error = nullptr, int *status = nullptr,
                                         qint64 maxBytes = DefaultMaxBytes);
};
