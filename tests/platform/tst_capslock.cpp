#include "capslock.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestCapsLock : public QObject
{
    Q_OBJECT

private slots:
    void noOpOutsideX11();
    void unreachableDisplay();
    void switchesOnUnderXvfb();
    void cleanup();

private:
    QProcess m_xvfb;
};

void TestCapsLock::cleanup()
{
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(5000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(5000);
    }
}

void TestCapsLock::noOpOutsideX11()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("runs on X11; this case is for the other platforms");
    QVERIFY(!CapsLock::isOn());
    QVERIFY(!CapsLock::switchOn());
    QVERIFY(!CapsLock::isOn());
}

void TestCapsLock::unreachableDisplay()
{
    QCOMPARE(CapsLock::isOnAtDisplay(":9876"), std::optional<bool>());
    QCOMPARE(CapsLock::switchOnAtDisplay(":9876"), std::optional<bool>());
}

void TestCapsLock::switchesOnUnderXvfb()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed");
    // Xvfb picks a free display itself and prints its number on stdout.
    m_xvfb.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-noreset"});
    QVERIFY(m_xvfb.waitForStarted(5000));
    QByteArray number;
    while (!number.contains('\n') && m_xvfb.waitForReadyRead(10000))
        number += m_xvfb.readAllStandardOutput();
    QVERIFY2(number.contains('\n'), m_xvfb.readAllStandardError().constData());
    const QByteArray display = ':' + number.trimmed();

    QCOMPARE(CapsLock::isOnAtDisplay(display), std::optional<bool>(false));
    QCOMPARE(CapsLock::switchOnAtDisplay(display), std::optional<bool>(true));
    QCOMPARE(CapsLock::isOnAtDisplay(display), std::optional<bool>(true));
    // Already on: stays on, is not toggled off.
    QCOMPARE(CapsLock::switchOnAtDisplay(display), std::optional<bool>(true));
    QCOMPARE(CapsLock::isOnAtDisplay(display), std::optional<bool>(true));
}

QTEST_MAIN(TestCapsLock)
#include "tst_capslock.moc"
