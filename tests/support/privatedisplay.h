#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// An X display of the test's own: Xvfb on a free display number it picks
// itself, stopped again by stop() or when the object goes. Other tests'
// displays and the desktop's are untouched.
class PrivateDisplay
{
public:
    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;
    ~PrivateDisplay();

    // Whether Xvfb is installed; a test without it skips.
    static bool available();
    // Starts Xvfb and waits until it names its display; false (with the
    // reason in error()) when it cannot.
    bool start();
    // ":N", the name DISPLAY takes.
    QByteArray name() const { return m_name; }
    QString error() const { return m_error; }
    void stop();

private:
    QProcess m_xvfb;
    QByteArray m_name;
    QString m_error;
};
