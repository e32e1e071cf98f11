/*
 * Runs a private Xvfb server. start() launches it with -displayfd so that it writes its display
 * number to stdout, then turns that number into the ":N" name. stop(), also called from the
 * destructor, ends the process and clears the name.
 */
#include "privatedisplay.h"

#include <QStandardPaths>

static QString xvfbPath() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

PrivateDisplay::~PrivateDisplay() { stop(); }

bool PrivateDisplay::available() { return !xvfbPath().isEmpty(); }

bool PrivateDisplay::start()
{
    m_name.clear();
    m_error.clear();
    // Xvfb picks a free display itself and prints its number on stdout.
    m_xvfb.start(xvfbPath(), {"-displayfd", "1", "-nolisten", "tcp", "-noreset"});
    if (!m_xvfb.waitForStarted(5000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString();
        return false;
    }
    QByteArray number;
    // The number may arrive in pieces, so output is collected until a newline. Each wait allows 10
    // s, so a silent Xvfb ends the loop and start() fails.
    while (!number.contains('\n') && m_xvfb.waitForReadyRead(10000))
        number += m_xvfb.readAllStandardOutput();
    if (!number.contains('\n')) {
        m_error = QStringLiteral("Xvfb named no display: ")
                  + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
        return false;
    }
    m_name = ':' + number.trimmed();
    return true;
}

void PrivateDisplay::stop()
{
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        // Xvfb is asked to end first and killed only if it is still running after 5 s.
        if (!m_xvfb.waitForFinished(5000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(5000);
    }
    m_name.clear();
}
