/*
 * Turns SIGTERM, SIGINT and SIGHUP into QCoreApplication::exit through a pipe: onSignal writes one
 * byte, and a QSocketNotifier on the read end calls readPipe from the event loop.
 */
#include "quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

static int s_pipe[2] = {-1, -1};
static volatile std::sig_atomic_t s_received = 0;

static void onSignal(int sig)
{
    // Only the most recent signal is kept.
    s_received = sig;
    const unsigned char byte = static_cast<unsigned char>(sig);
    // Nothing else is safe in a handler; a full pipe already holds a wake-up.
    [[maybe_unused]] const auto written = ::write(s_pipe[1], &byte, 1);
}

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
}

void QuitSignals::readPipe()
{
    unsigned char buffer[16];
    // The read end is non-blocking, so this loop drains every queued byte and stops once the pipe
    // is empty.
    while (::read(s_pipe[0], buffer, sizeof buffer) > 0) {
    }
    QCoreApplication::exit(0);
}

void QuitSignals::install()
{
    // The pipe and notifier are created once; later calls only reinstall the handlers.
    if (s_pipe[0] < 0) {
        if (::pipe(s_pipe) != 0)
            return;
        for (const int fd : s_pipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        // The object is a child of the application instance, so install must run after
        // QCoreApplication exists.
        new QuitSignals(QCoreApplication::instance());
    }
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

int QuitSignals::received()
{
    return s_received;
}
