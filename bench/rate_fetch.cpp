// The daily rates fetched from a local server: the XML bulletin, the older
// page after a missing bulletin, and a server whose answer never ends. For
// each, the time of one "Kur Al" fetch and how far the process's peak memory
// grew, so that an endless answer is seen to stop at the size cap. Ratios
// last: each fetch's time to the bulletin's, and the endless answer's memory
// growth to the cap. Usage: bench_rate_fetch [runs]; 20 by default.
#include "benchargs.h"
#include "http.h"
#include "ratesource.h"
#include "timing.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <sys/resource.h>

namespace {

// The process's peak resident size, which on Linux getrusage gives in kilobytes. The peak never
// falls, so a difference shows only growth beyond the earlier peak.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Builds the same eighteen-currency body for every request, each currency with identical rates.
QByteArray bulletin()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<Tarih_Date Tarih=\"11.12.2026\">\n";
    for (const char *code : {"USD", "AUD", "DKK", "EUR", "GBP", "CHF", "SEK", "CAD", "KWD",
                             "NOK", "SAR", "JPY", "BGN", "RON", "RUB", "CNY", "PKR", "QAR"})
        xml += QByteArray("<Currency Kod=\"") + code + "\" CurrencyCode=\"" + code
               + "\"><Unit>1</Unit><ForexBuying>34.9195</ForexBuying>"
                 "<ForexSelling>34.9824</ForexSelling><BanknoteBuying>34.8951"
                 "</BanknoteBuying><BanknoteSelling>35.0349</BanknoteSelling></Currency>\n";
    return xml + "</Tarih_Date>\n";
}

QByteArray page()
{
    return "<pre>\nUSD     1 ABD DOLARI          1.4937       1.4962       1.4927\n"
           "EUR     1 EURO                1.8811       1.8903       1.8790\n</pre>\n";
}

// Serves the bulletin, the page, or (endless) an answer without end.
class Server : public QTcpServer
{
public:
    // Read on each request. main switches it before each series of fetches.
    enum Mode { Bulletin, PageOnly, Endless } mode = Bulletin;

    Server()
    {
        // Port 0 lets the system choose a free port, which main reads back with serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Every pending connection is taken, and serve then runs on each readyRead of that
            // socket.
            while (QTcpSocket *s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
        });
    }

private:
    void serve(QTcpSocket *s)
    {
        const QByteArray request = s->readAll();
        // The answer depends only on whether the request text names today.xml.
        const bool xml = request.contains("today.xml");
        // Sends headers with neither Content-Length nor Connection: close, then 64 KiB blocks.
        // Each bytesWritten adds another block while fewer than 256 KiB are waiting, so the body
        // never ends while the socket's queue stays bounded.
        if (mode == Endless) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n");
            connect(s, &QTcpSocket::bytesWritten, s, [s] {
                if (s->bytesToWrite() < 256 * 1024)
                    s->write(QByteArray(64 * 1024, 'x'));
            });
            s->write(QByteArray(64 * 1024, 'x'));
            return;
        }
        // In PageOnly mode, the XML path gets 404 with body "yok" and any other path gets the
        // page. In Bulletin mode, the XML path gets the bulletin and any other path the page.
        const bool missing = xml && mode == PageOnly;
        const QByteArray body = missing ? QByteArray("yok") : xml ? bulletin() : page();
        // Content-Length and Connection: close let the client end its read at the body's length.
        // The socket is then closed after the write.
        s->write((missing ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n")
                 + QByteArray("Content-Length: ") + QByteArray::number(body.size())
                 + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchArgs args(app.arguments(), "bench_rate_fetch [runs]");
    const int runs = int(args.size(1, 20));
    if (!args.ok())
        return 2;
    QTextStream out(stdout);
    Server server;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // RateSource gets a 60-second timeout. The Http::get calls below pass their own 60,000 ms.
    RateSource::setTimeoutMs(60000);

    std::vector<double> medians;
    long endlessGrowthKb = 0;
    // The modes run in this order, and the ratio line reads the medians by position: 0 for the
    // bulletin, 1 for the page, 2 for the endless answer.
    for (auto [mode, name] : {std::pair{Server::Bulletin, "XML bulletin"},
                              std::pair{Server::PageOnly, "older text page"},
                              std::pair{Server::Endless, "endless answer (1 MB cap)"}}) {
        server.mode = mode;
        Timings t(QString::fromLatin1(name));
        const long before = peakKb();
        QString error;
        for (int i = 0; i < runs; ++i) {
            t.start();
            const std::optional<QByteArray> body =
                Http::get(QUrl(base + (mode == Server::PageOnly ? RateSource::PagePath
                                                                : RateSource::XmlPath)),
                          60000, &error);
            t.stop();
            // For the endless answer a missing body is expected, so only the other modes report a
            // failure. error keeps the last message.
            if (mode != Server::Endless && !body)
                out << "failed: " << error << Qt::endl;
        }
        t.print(out);
        medians.push_back(t.median());
        // Growth is measured against the peak taken before this mode's runs.
        out << "    peak memory grew by " << (peakKb() - before) << " KB";
        if (mode == Server::Endless) {
            out << "; " << error;
            endlessGrowthKb = peakKb() - before;
        }
        out << Qt::endl;
    }
    out << QStringLiteral("ratios: older page / bulletin %1, endless / bulletin %2, "
                          "endless answer's memory growth / 1 MB cap %3")
               .arg(medians.at(1) / medians.at(0), 0, 'f', 2)
               .arg(medians.at(2) / medians.at(0), 0, 'f', 2)
               .arg(endlessGrowthKb * 1024.0 / double(Http::DefaultMaxBytes), 0, 'f', 2)
        << Qt::endl;
    return 0;
}
