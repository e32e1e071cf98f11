// The program as a process: SIGTERM, SIGINT and SIGHUP end it cleanly and at
// once, even with a dialog open over the till, and the lines scanned before
// stay in the basket and show at the next start. The real program runs on a
// virtual display of its own and is typed into with xdotool, as a cashier
// types; its stop times are printed.
#include "appfixture.h"
#include "capslock.h"
#include "inifile.h"
#include "privatedisplay.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <unistd.h>

class TestQuitProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();

private:
    bool xdo(const QStringList &args);
    bool start(QProcess &program, const QString &programDir);
    bool login();
    bool stop(QProcess &program, int sig, qint64 *ms);
    int basketLines(AppFixture &app);

    PrivateDisplay m_xvfb;
    QString m_display;
    QString m_xdotool;
    QList<qint64> m_stopTimes;
};

// The till's name in the program's settings, so its basket can be found.
static const QString kTill = QStringLiteral("KASA-Q");
// Only a guard against a program that hangs; the times are printed.
static constexpr int kStopGuardMs = 10000;

void TestQuitProcess::initTestCase()
{
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (!PrivateDisplay::available() || m_xdotool.isEmpty())
        QSKIP("Xvfb and xdotool are needed to type into the program");
    QVERIFY2(m_xvfb.start(), qPrintable(m_xvfb.error()));
    m_display = QString::fromLatin1(m_xvfb.name());
}

void TestQuitProcess::cleanupTestCase()
{
    if (!m_stopTimes.isEmpty()) {
        QList<qint64> sorted = m_stopTimes;
        std::sort(sorted.begin(), sorted.end());
        qInfo("stops: %lld, median %lld ms, max %lld ms", qint64(sorted.size()),
              sorted.at(sorted.size() / 2), sorted.last());
    }
    m_xvfb.stop();
}

bool TestQuitProcess::xdo(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(m_xdotool, args);
    // A window that never comes would keep "search --sync" waiting.
    const bool ended = p.waitForFinished(60000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    if (ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    qWarning("xdotool %s: %s", qPrintable(args.join(QLatin1Char(' '))),
             ended ? p.readAllStandardError().constData() : "no answer in a minute");
    return false;
}

bool TestQuitProcess::start(QProcess &program, const QString &programDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(programDir);
    program.start(programDir + QStringLiteral("/KovisaNolvar"), {});
    return program.waitForStarted(10000);
}

// Company, user and password typed into the login window, each left with Enter.
bool TestQuitProcess::login()
{
    // The till left Caps Lock on (it switches it on for the codes): the
    // letters below are typed as they are only with it off.
    const bool capsLock = CapsLock::isOnAtDisplay(m_display.toLatin1()).value_or(false);
    if (capsLock && !xdo({"key", "Caps_Lock"}))
        return false;
    return xdo({"search", "--sync", "--onlyvisible", "--name", "Nolvar 1\\.0", "windowfocus",
                "--sync", "%1", "type", "--delay", "20", "MAGAZA"})
           && xdo({"key", "Return", "type", "--delay", "20", "ADMIN"})
           && xdo({"key", "Return", "type", "--delay", "20", "1234"}) && xdo({"key", "Return"})
           && xdo({"search", "--sync", "--onlyvisible", "--name", "Barkodlu", "windowfocus",
                   "--sync", "%1"});
}

bool TestQuitProcess::stop(QProcess &program, int sig, qint64 *ms)
{
    QElapsedTimer timer;
    timer.start();
    ::kill(pid_t(program.processId()), sig);
    const bool ended = program.waitForFinished(kStopGuardMs);
    *ms = timer.elapsed();
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    m_stopTimes << *ms;
    return ended;
}

int TestQuitProcess::basketLines(AppFixture &app)
{
    return app.shopScalar(QStringLiteral("select count(*) from tmp_satis where kasa = '%1'")
                              .arg(kTill))
        .toInt();
}

void TestQuitProcess::signalEndsTheProgram_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestQuitProcess::signalEndsTheProgram()
{
    QFETCH(int, sig);
    AppFixture app;
    const QString dir = app.programDir();
    // The program finds its settings beside itself: a link of its own here.
    const QString program = dir + QStringLiteral("/KovisaNolvar");
    if (::link(NOLVAR_PROGRAM, qPrintable(program)) != 0)
        QVERIFY(QFile::copy(QStringLiteral(NOLVAR_PROGRAM), program));
    IniFile::write(dir + QStringLiteral("/Ayarlar/Nolvar.ini"), QStringLiteral("PROGRAM"),
                   QStringLiteral("Kasa Adı"), kTill);

    // Three lines scanned, then the price check open over the till: once it
    // shows, the scans before it are done.
    QProcess first;
    QVERIFY(start(first, dir));
    QVERIFY2(login(), first.readAllStandardError().constData());
    for (const char *code : {"8690000000017", "8690000000024", "8690000000017"})
        QVERIFY(xdo({"type", "--delay", "20", code}) && xdo({"key", "Return"}));
    QVERIFY(xdo({"key", "F11", "search", "--sync", "--onlyvisible", "--name", "Fiyat G"}));
    qint64 ms = 0;
    QVERIFY2(stop(first, sig, &ms), "the program did not end");
    qInfo("%s with the price check open: ended in %lld ms", QTest::currentDataTag(), ms);
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(basketLines(app), 3);

    // The next start shows them: the payment window opens only over a basket
    // with lines. Stopped with it open, the lines stay again.
    QProcess second;
    QVERIFY(start(second, dir));
    QVERIFY2(login(), second.readAllStandardError().constData());
    QVERIFY2(xdo({"key", "F2", "search", "--sync", "--onlyvisible", "--name", "deme Al"}),
             "the payment window did not open: the basket looks empty");
    QVERIFY2(stop(second, sig, &ms), "the program did not end");
    qInfo("%s with the payment window open: ended in %lld ms", QTest::currentDataTag(), ms);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(basketLines(app), 3);
    QCOMPARE(app.shopScalar(QStringLiteral("select count(*) from stok_hareket")).toInt(), 0);
}

QTEST_MAIN(TestQuitProcess)
#include "tst_quitprocess.moc"
