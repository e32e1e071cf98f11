/*
 * Checks reading and switching on Caps Lock. On platforms other than X11 both calls report off;
 * for a display that cannot be reached both give an empty optional rather than false; under a
 * private Xvfb display the lock starts off, switching turns it on, and switching again leaves it
 * on.
 */
#include "capslock.h"
#include "privatedisplay.h"

#include <QGuiApplication>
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
    PrivateDisplay m_display;
};

void TestCapsLock::cleanup()
{
    // Stops the private display after every test, so the one started by switchesOnUnderXvfb does
    // not outlive it.
    m_display.stop();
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
    if (!PrivateDisplay::available())
        QSKIP("Xvfb is not installed");
    QVERIFY2(m_display.start(), qPrintable(m_display.error()));
    const QByteArray display = m_display.name();

    QCOMPARE(CapsLock::isOnAtDisplay(display), std::optional<bool>(false));
    QCOMPARE(CapsLock::switchOnAtDisplay(display), std::optional<bool>(true));
    QCOMPARE(CapsLock::isOnAtDisplay(display), std::optional<bool>(true));
    // Already on: stays on, is not toggled off.
    QCOMPARE(CapsLock::switchOnAtDisplay(display), std::optional<bool>(true));
    QCOMPARE(CapsLock::isOnAtDisplay(display), std::optional<bool>(true));
}

QTEST_MAIN(TestCapsLock)
#include "tst_capslock.moc"
