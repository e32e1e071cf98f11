/*
 * Fetches a page by GET over HTTP or HTTPS and waits for it. A nested event loop runs until the
 * reply finishes or a timer aborts it, while the body is collected in pieces so it can be cut off
 * at maxBytes. After the wait, one outcome is chosen in this order: too large, timed out, HTTP
 * status 400 or higher, network error, otherwise the body.
 */
#include "http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

QString networkReason(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Sunucu bağlantıyı reddetti");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Sunucu bağlantıyı yanıt vermeden kapattı");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Sunucu bulunamadı");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("Sunucuya bağlanırken zaman aşımı oluştu");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Güvenli bağlantı kurulamadı");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("Ağ bağlantısı yok");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("Sunucu sayfayı geçersiz bir adrese yönlendirdi");
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("Adresin protokolü desteklenmiyor");
    default:
        return QStringLiteral("Ağ hatası");
    }
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<QByteArray> Http::get(const QUrl &url, int timeoutMs, QString *error, int *status,
                                    qint64 maxBytes)
{
    // Both outputs are reset first, so a caller never sees values left from an earlier call.
    if (error)
        error->clear();
    if (status)
        *status = 0;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        setError(error, QStringLiteral("Geçersiz adres: \"%1\"").arg(url.toString()));
        return std::nullopt;
    }
    if (!QCoreApplication::instance()) {
        setError(error, QStringLiteral("Sayfa alınamadı: uygulama başlatılmamış."));
        return std::nullopt;
    }

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/html"));
    request.setRawHeader("Accept", "text/html, */*");

    QNetworkReply *reply = manager.get(request);
    // The body is taken as it arrives, into a buffer that stops at the cap.
    reply->setReadBufferSize(64 * 1024);
    QByteArray received;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (tooLarge)
            return;
        // Reading at most maxBytes + 1 minus what is held lets the total pass the cap by just one
        // byte. Example: with maxBytes 1024 and 1000 bytes held, up to 25 bytes are read.
        const QByteArray chunk = reply->read(maxBytes + 1 - received.size());
        received += chunk;
        if (received.size() > maxBytes) {
            tooLarge = true;
            received.clear();
            reply->abort();
        }
    });
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // A negative timeout is taken as 0, so the timer aborts at the loop's first turn.
    timer.start(qMax(0, timeoutMs));
    // If the reply has already finished, its finished signal cannot reach the loop, so waiting is
    // skipped.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const QString address = url.toDisplayString();
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status)
        *status = code;
    std::optional<QByteArray> body;
    // tooLarge and timedOut are tested first because their aborts also leave a network error on
    // the reply.
    if (tooLarge) {
        setError(error, QStringLiteral("Sayfa alınamadı: %1 adresindeki sayfa %2 KB sınırından "
                                       "büyük.")
                            .arg(address)
                            .arg(maxBytes / 1024));
    } else if (timedOut) {
        // Example: 5000 ms is reported as "5 saniye", 2500 ms as "2500 milisaniye".
        const QString wait = timeoutMs % 1000 == 0
                                 ? QStringLiteral("%1 saniye").arg(timeoutMs / 1000)
                                 : QStringLiteral("%1 milisaniye").arg(timeoutMs);
        setError(error, QStringLiteral("Sayfa alınamadı: %1 sunucusu %2 içinde yanıt vermedi "
                                       "(zaman aşımı).")
                            .arg(url.host(), wait));
    } else if (code >= 400) {
        QString statusText = QString::number(code);
        const QString phrase =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        if (!phrase.isEmpty())
            statusText += QLatin1Char(' ') + phrase;
        setError(error, QStringLiteral("Sayfa alınamadı: sunucu \"HTTP %1\" hatası döndürdü "
                                       "(%2).\n%3")
                            .arg(statusText, address, reply->errorString()));
    } else if (reply->error() != QNetworkReply::NoError) {
        setError(error, QStringLiteral("Sayfa alınamadı: %1 (%2).\n%3")
                            .arg(networkReason(reply->error()), address, reply->errorString()));
    } else {
        // Data still buffered when the reply finished is read here under the same cap.
        received += reply->read(maxBytes + 1 - received.size());
        if (received.size() > maxBytes)
            setError(error, QStringLiteral("Sayfa alınamadı: %1 adresindeki sayfa %2 KB "
                                           "sınırından büyük.")
                                .arg(address)
                                .arg(maxBytes / 1024));
        else
            body = received;
    }
    delete reply;
    return body;
}
