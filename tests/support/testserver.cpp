/*
 * Drives the scripts/fb-test-server script under NOLVAR_SOURCE_DIR to manage a private Firebird
 * server. Every command runs the script with NOLVAR_FB_STATE pointing at a state file in this
 * object's own temporary folder, so all commands act on the same server. start() takes the port
 * the script prints; halt() and resume() pass straight through, and stop() runs the script only
 * after a successful start. HangWatchdog keeps a thread waiting on a condition variable for an
 * armed deadline, and ends the process when that deadline passes.
 */
#include "testserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

RestartableServer::RestartableServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/nolvar-fbrestart-XXXXXX"))
{
}

RestartableServer::~RestartableServer() { stop(); }

QByteArray RestartableServer::scriptPath() const
{
    return (qEnvironmentVariable("NOLVAR_SOURCE_DIR") + QStringLiteral("/scripts/fb-test-server"))
        .toLocal8Bit();
}

QByteArray RestartableServer::stateFile() const
{
    return (m_dir.path() + QStringLiteral("/server.state")).toLocal8Bit();
}

bool RestartableServer::run(const QString &command, QString *out)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NOLVAR_FB_STATE"), QString::fromLocal8Bit(stateFile()));
    // The NOLVAR_FB_PORT value inherited from the test's environment is not handed on to the
    // script.
    env.remove(QStringLiteral("NOLVAR_FB_PORT"));
    p.setProcessEnvironment(env);
    p.start(QString::fromLocal8Bit(scriptPath()), {command});
    // Each command gets 60 s. After a timeout the child is killed and reaped, so no process is
    // left behind.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        m_error = QStringLiteral("fb-test-server %1 did not finish").arg(command);
        return false;
    }
    // Standard error is read before the exit is checked, because on failure it becomes the reason
    // in m_error.
    const QString said = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("fb-test-server %1: %2").arg(command, said);
        return false;
    }
    return true;
}

bool RestartableServer::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!QFile::exists(QString::fromLocal8Bit(scriptPath()))) {
        m_error = QStringLiteral("%1 not found").arg(QString::fromLocal8Bit(scriptPath()));
        return false;
    }
    QString port;
    if (!run(QStringLiteral("start"), &port))
        return false;
    // toInt() gives 0 for output that is not a number, for example an empty line, so that case
    // counts as a failed start.
    m_port = port.toInt();
    m_running = m_port > 0;
    if (!m_running)
        m_error = QStringLiteral("no port from fb-test-server start: %1").arg(port);
    return m_running;
}

bool RestartableServer::halt() { return run(QStringLiteral("halt")); }

bool RestartableServer::resume() { return run(QStringLiteral("resume")); }

void RestartableServer::stop()
{
    // The script's stop command runs only for a server that start() brought up; later calls do
    // nothing.
    if (m_running)
        run(QStringLiteral("stop"));
    m_running = false;
}

void RestartableServer::stopFromWatchdog(const QByteArray &script, const QByteArray &stateFile)
{
    // Only fork, setenv, execl and waitpid are used here, so the watchdog thread can call this
    // while other threads hold Qt or other locks. The setenv runs in the child and leaves the
    // parent's environment alone.
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("NOLVAR_FB_STATE", stateFile.constData(), 1);
        execl(script.constData(), script.constData(), "stop", static_cast<char *>(nullptr));
        // This line is reached only when execl fails. _exit ends the child without running the
        // parent's exit handlers or flushing its buffers.
        _exit(127);
    }
    // A negative pid means fork failed, and there is no child to wait for.
    if (pid > 0)
        waitpid(pid, nullptr, 0);
}

HangWatchdog::HangWatchdog(std::function<void()> onHang)
    : m_onHang(std::move(onHang)), m_thread([this] { loop(); })
{
}

HangWatchdog::~HangWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        // m_quit is set under the lock, so loop() cannot miss it between its check and its wait.
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void HangWatchdog::arm(int seconds, const char *step)
{
    {
        std::lock_guard lock(m_mutex);
        // Arming again replaces the deadline and the step, which restarts the count.
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // Only the pointer is kept, so the step text must stay valid while the watchdog is armed;
        // a string literal meets this.
        m_step = step;
        m_armed = true;
    }
    m_wake.notify_all();
}

void HangWatchdog::disarm()
{
    {
        std::lock_guard lock(m_mutex);
        m_armed = false;
    }
    m_wake.notify_all();
}

void HangWatchdog::loop()
{
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (!m_armed) {
            // Spurious wakes are harmless, because the loop checks the flags again.
            m_wake.wait(lock);
            continue;
        }
        // An early wake from arm, disarm, quit or a spurious wake goes round the loop again. The
        // watchdog fires only on a real timeout while still armed and past the current deadline.
        if (m_wake.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed
            && std::chrono::steady_clock::now() >= m_deadline) {
            std::fprintf(stderr, "FAIL: hung in \"%s\"; ending the test\n",
                         m_step ? m_step : "?");
            std::fflush(stderr);
            if (m_onHang)
                m_onHang();
            // _Exit skips destructors and exit handlers, so the destructor's join never runs and
            // the hung call cannot block the exit.
            std::_Exit(3);
        }
    }
}
