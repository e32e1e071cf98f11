/*
 * Runs Http::get against a small loopback server that answers in one of several modes and checks
 * the result. It checks the body or an error text naming the cause, and the status code. It also
 * checks the request line and Accept header sent, and a size cap that refuses both long and
 * endless pages. Further cases cover a refused connection and invalid addresses.
 */
#include "http.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A one-page web server on the loopback address, answering as the test says.
class PageServer : public QObject
{
public:
    // Each mode fixes how every request is answered: Silent and Hangup test the time-out and an
    // early close, Endless and Large the size cap.
    enum Mode { Page, NotFound, ServerError, Redirect, Silent, Hangup, Endless, Large };

    explicit PageServer(Mode mode) : m_mode(mode)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &PageServer::accept);
        // Listens on any free loopback port; the result is kept so a test can check it before
        // using port().
        m_listening = m_server.listen(QHostAddress::LocalHost);
    }
    bool isListening() const { return m_listening; }
    quint16 port() const { return m_server.serverPort(); }
    // value(0) yields an empty array when no request came, so a test's startsWith check fails
    // rather than reading past the list.
    QByteArray firstRequest() const { return m_requests.value(0); }

private:
    void accept()
    {
        // One signal can stand for several waiting connections, so all of them are taken; each is
        // served whenever data arrives.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    }

    void serve(QTcpSocket *socket)
    {
        // Bytes collect per socket until the blank line that ends the headers, since a request may
        // arrive over several reads.
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        m_requests.append(request);
        // The path must be read before the buffer is cleared; only a request for /tasindi gets the
        // final page.
        const bool redirected = request.startsWith("GET /tasindi ");
        request.clear();
        switch (m_mode) {
        case Silent:
            return; // keeps the connection open and never answers
        case Hangup:
            socket->disconnectFromHost();
            return;
        case Page:
            reply(socket, "200 OK", "<html>1 ABD DOLARI 1,4962</html>");
            return;
        case Redirect:
            if (redirected)
                reply(socket, "200 OK", "yeni yer");
            else
                reply(socket, "302 Found", "", "Location: /tasindi\r\n");
            return;
        case NotFound:
            reply(socket, "404 Not Found", "yok");
            return;
        case ServerError:
            reply(socket, "500 Internal Server Error", "hata");
            return;
        case Large:
            // 100 KB with its Content-Length: refused at a 64 KB cap, accepted at 200 KB and at
            // exactly 100 KB, so a page equal to the cap passes.
            reply(socket, "200 OK", QByteArray(100 * 1024, 'x'));
            return;
        case Endless:
            // No length, no end: the page goes on for as long as it is read.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                          "Connection: close\r\n\r\n");
            // Each time data is written, another 16 KB is queued if less than 64 KB is waiting, so
            // the page never ends while the queue stays bounded.
            connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
                if (socket->bytesToWrite() < 64 * 1024)
                    socket->write(QByteArray(16 * 1024, 'y'));
            });
            socket->write(QByteArray(16 * 1024, 'y'));
            return;
        }
    }

    static void reply(QTcpSocket *socket, const QByteArray &status, const QByteArray &body,
                      const QByteArray &extra = {})
    {
        // extra must end in CRLF itself, as the Location line does, because a bare CRLF follows to
        // end the headers.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body);
    }

    QTcpServer m_server;
    Mode m_mode;
    bool m_listening = false;
    QList<QByteArray> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// A loopback port nobody listens on.
quint16 closedPort()
{
    // Binds a free port, notes it and closes, leaving a port with no listener; returns 0 when
    // binding fails, which the test rejects.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void sizeCap_data();
    void sizeCap();
    void refusedPort();
    void invalidAddress_data();
    void invalidAddress();
};

void TestHttp::sizeCap_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("endless page") << int(PageServer::Endless) << qint64(64 * 1024) << false;
    QTest::newRow("page over the cap") << int(PageServer::Large) << qint64(64 * 1024) << false;
    QTest::newRow("page under the cap") << int(PageServer::Large) << qint64(200 * 1024) << true;
    QTest::newRow("page exactly the cap") << int(PageServer::Large) << qint64(100 * 1024) << true;
}

// A page longer than the cap is refused, whether it says its length or
// never ends; the error says why rather than waiting for the time-out.
void TestHttp::sizeCap()
{
    QFETCH(int, mode);
    QFETCH(qint64, cap);
    QFETCH(bool, accepted);
    PageServer server(static_cast<PageServer::Mode>(mode));
    QVERIFY(server.isListening());
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/kurlar/today.html").arg(server.port()));
    QString error;
    int status = -1;
    // The arguments are the address, the time-out in milliseconds, the error and status
    // out-pointers, and the size cap in bytes.
    const std::optional<QByteArray> result = Http::get(url, 20000, &error, &status, cap);
    QCOMPARE(result.has_value(), accepted);
    // The status is 200 for refused pages too; it comes from the headers, which arrived before the
    // body passed the cap.
    QCOMPARE(status, 200);
    if (accepted) {
        QCOMPARE(result->size(), 100 * 1024);
    } else {
        // The error names the cap in KB: 65536 / 1024 gives "64 KB sınırından büyük".
        QVERIFY2(error.contains(QStringLiteral("%1 KB sınırından büyük").arg(cap / 1024)),
                 qPrintable(error));
    }
}

void TestHttp::answers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("body");
    // An empty errorParts means success is expected; otherwise each part must appear in the error
    // in any case, and the time-out row expects "300 milisaniye", the time-out passed below.
    QTest::addColumn<QStringList>("errorParts");

    QTest::newRow("page") << int(PageServer::Page)
                          << QByteArray("<html>1 ABD DOLARI 1,4962</html>") << QStringList();
    QTest::newRow("redirect followed") << int(PageServer::Redirect) << QByteArray("yeni yer")
                                       << QStringList();
    QTest::newRow("404") << int(PageServer::NotFound) << QByteArray()
                         << QStringList({"Sayfa alınamadı", "HTTP 404 Not Found", "not found"});
    QTest::newRow("500") << int(PageServer::ServerError) << QByteArray()
                         << QStringList({"Sayfa alınamadı", "HTTP 500", "Internal Server Error"});
    QTest::newRow("no answer") << int(PageServer::Silent) << QByteArray()
                               << QStringList({"zaman aşımı", "127.0.0.1", "300 milisaniye"});
    QTest::newRow("hangs up") << int(PageServer::Hangup) << QByteArray()
                              << QStringList({"Sayfa alınamadı", "yanıt vermeden kapattı",
                                              "closed"});
}

void TestHttp::answers()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, errorParts);
    PageServer server(static_cast<PageServer::Mode>(mode));
    QVERIFY(server.isListening());
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/kurlar/today.html").arg(server.port()));

    // Filled in beforehand so the success rows prove that get clears the error.
    QString error = QStringLiteral("önceki hata");
    const std::optional<QByteArray> result = Http::get(url, 300, &error);

    if (errorParts.isEmpty()) {
        QVERIFY2(result.has_value(), qPrintable(error));
        QCOMPARE(*result, body);
        QCOMPARE(error, QString());
    } else {
        QVERIFY(!result.has_value());
        for (const QString &part : errorParts)
            QVERIFY2(error.contains(part, Qt::CaseInsensitive), qPrintable(error));
    }
    // Even the failing rows must have sent this request line and Accept header.
    const QByteArray request = server.firstRequest();
    QVERIFY2(request.startsWith("GET /kurlar/today.html HTTP/1.1\r\n"), request.constData());
    QVERIFY(request.contains("\r\nAccept: text/html, */*\r\n"));
}

void TestHttp::refusedPort()
{
    const quint16 port = closedPort();
    QVERIFY(port != 0);
    QString error;
    const auto result = Http::get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), 5000,
                                  &error);
    QVERIFY(!result.has_value());
    QVERIFY2(error.contains(QStringLiteral("Sunucu bağlantıyı reddetti")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("refused"), Qt::CaseInsensitive), qPrintable(error));
    // No error pointer: still just no value.
    QVERIFY(!Http::get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), 5000));
}

void TestHttp::invalidAddress_data()
{
    QTest::addColumn<QString>("url");
    // Empty, host-less and file: addresses must fail with an error starting "Geçersiz adres".
    QTest::newRow("empty") << "";
    QTest::newRow("no host") << "http:///kurlar/today.html";
    QTest::newRow("file") << "file:///etc/passwd";
}

void TestHttp::invalidAddress()
{
    QFETCH(QString, url);
    QString error;
    QVERIFY(!Http::get(QUrl(url), 1000, &error).has_value());
    QVERIFY2(error.startsWith(QStringLiteral("Geçersiz adres")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
