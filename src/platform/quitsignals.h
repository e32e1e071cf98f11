#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the program cleanly on SIGTERM, SIGINT and SIGHUP: the handler only
// writes the signal's number into a pipe, and the event loop, woken by the
// pipe, leaves every running loop (QCoreApplication::exit), so the program
// returns from main, its connections close and committed basket lines stay
// for the next start. No window is asked to close, so no question can hold
// the program up.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    // Installs (again) the handlers: a library may have put its own in
    // their place after the first call, as the embedded database engine does
    // when it starts.
    static void install();
    // The signal that ended the program, 0 if none did.
    static int received();

private:
    explicit QuitSignals(QObject *parent);
    void readPipe();

    QSocketNotifier *m_notifier;
};
