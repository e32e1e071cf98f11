#include "sheetchild.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QVariant>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace spreadsheet {

namespace {

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray readAll(int fd)
{
    QByteArray data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return data;
        data.append(buf, n);
    }
}

// The child's side: reads the workbook and sends the outcome and every cell,
// closed by a row of -1 so that a cut answer is told from a whole one.
[[noreturn]] void runChild(const SheetRead &read, int fd)
{
    // A fault here ends the child alone, without the handlers the program
    // installed for itself and without leaving a core file behind.
    for (const int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP})
        ::signal(sig, SIG_DFL);
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    SheetCells cells;
    QString error;
    const bool ok = read(cells, &error);
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds << ok << error;
    for (int r = 0; ok && r < cells.rowCount(); ++r) {
        for (int c = 0; c < cells.columnCount(); ++c) {
            const QVariant v = cells.at(r, c);
            if (v.isValid())
                ds << qint32(r) << qint32(c) << v;
        }
    }
    ds << qint32(-1);
    _exit(writeAll(fd, out) ? 0 : 1);
}

// The parent's side: the child's answer, false when it is not whole.
bool takeAnswer(const QByteArray &data, SheetCells &cells, QString *error, bool *ok)
{
    QDataStream ds(data);
    ds >> *ok >> *error;
    for (;;) {
        qint32 r = -1;
        qint32 c = -1;
        ds >> r;
        if (ds.status() != QDataStream::Ok)
            return false;
        if (r < 0)
            return true;
        QVariant v;
        ds >> c >> v;
        if (ds.status() != QDataStream::Ok)
            return false;
        cells.set(r, c, v);
    }
}

} // namespace

bool readInChild(const SheetRead &read, SheetCells &cells, QString *error,
                 const QString &damaged)
{
    QString ignored;
    if (!error)
        error = &ignored;
    int fds[2];
    if (::pipe(fds) != 0)
        return read(cells, error);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return read(cells, error);
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(read, fds[1]);
    }
    ::close(fds[1]);
    const QByteArray data = readAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    bool ok = false;
    QString why;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
        || !takeAnswer(data, cells, &why, &ok)) {
        cells.clear();
        *error = damaged;
        return false;
    }
    if (!ok) {
        cells.clear();
        *error = why;
    }
    return ok;
}

} // namespace spreadsheet
