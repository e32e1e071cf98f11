#pragma once

#include <QString>
#include <QTemporaryDir>

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A Firebird server of the test's own (scripts/fb-test-server with a state
// file of its own), which the test can stop and start again on the same
// port while a till is attached to it. Other tests' servers are untouched.
class RestartableServer
{
public:
    RestartableServer();
    ~RestartableServer();

    // Starts the server; false (with the reason in error()) when it cannot.
    bool start();
    // "127.0.0.1/port", the prefix NOLVAR_FB_SERVER takes.
    QString address() const { return QStringLiteral("127.0.0.1/%1").arg(m_port); }
    QString error() const { return m_error; }
    // Stops the server process, keeping its folder and port.
    bool halt();
    // Starts it again on the same port.
    bool resume();
    void stop();

    // Stops the server of the state file given, for a watchdog that ends a
    // hung process (no Qt, no locks).
    static void stopFromWatchdog(const QByteArray &script, const QByteArray &stateFile);
    QByteArray scriptPath() const;
    QByteArray stateFile() const;

private:
    bool run(const QString &command, QString *out = nullptr);

    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
};

// Ends the test process when a test step hangs, so that a call that never
// returns fails the run instead of blocking it: arm() before the step,
// disarm() after. On expiry it says which step hung, runs the cleanup given
// (stopping a private server) and exits with status 3.
class HangWatchdog
{
public:
    explicit HangWatchdog(std::function<void()> onHang = {});
    ~HangWatchdog();
    void arm(int seconds, const char *step);
    void disarm();

private:
    void loop();

    std::function<void()> m_onHang;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    const char *m_step = nullptr;
    bool m_armed = false;
    bool m_quit = false;
    std::thread m_thread;
};
