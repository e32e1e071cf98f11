#include "spreadsheetreader.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <freexl.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace spreadsheet {

namespace {

QString freexlError(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("Dosya bulunamadı.");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
    case FREEXL_BIFF_UNSELECTED_SHEET:
    case FREEXL_ILLEGAL_CELL_ROW_COL:
        return QStringLiteral("Dosya bozuk ya da bir Excel 97-2003 çalışma kitabı değil.");
    case FREEXL_INVALID_CFBF_HEADER:
        return QStringLiteral("Dosya bir Excel 97-2003 çalışma kitabı değil.");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("Dosyanın karakter kümesi okunamıyor.");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Bellek yetersiz.");
    default:
        return QStringLiteral("Excel 97-2003 dosyası okunamadı (hata %1).").arg(code);
    }
}

QVariant valueOf(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return double(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate);
    default:
        return {};
    }
}

// Reads the workbook in this process.
bool readXlsHere(const QString &path, SheetCells &cells, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    const void *handle = nullptr;
    int rc = freexl_open(name.constData(), &handle);
    if (rc != FREEXL_OK) {
        *error = freexlError(rc);
        if (handle)
            freexl_close(handle);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    rc = freexl_select_active_worksheet(handle, 0);
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(handle, &rows, &columns);
    for (unsigned int r = 0; rc == FREEXL_OK && r < rows; ++r) {
        for (unsigned short c = 0; rc == FREEXL_OK && c < columns; ++c) {
            FreeXL_CellValue v;
            rc = freexl_get_cell_value(handle, r, c, &v);
            if (rc == FREEXL_OK)
                cells.set(int(r), int(c), valueOf(v));
        }
    }
    freexl_close(handle);
    if (rc != FREEXL_OK) {
        *error = freexlError(rc);
        return false;
    }
    return true;
}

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

// The child's side: reads the workbook and sends the outcome and every cell.
[[noreturn]] void readInChild(const QString &path, int fd)
{
    // A fault here ends the child alone, without the handlers the program
    // installed for itself.
    for (const int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        ::signal(sig, SIG_DFL);
    SheetCells cells;
    QString error;
    const bool ok = readXlsHere(path, cells, &error);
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

QString damagedFile()
{
    return QStringLiteral("Dosya bozuk ya da bir Excel 97-2003 çalışma kitabı değil.");
}

} // namespace

// FreeXL reads past its own buffers on some damaged files: the workbook is
// read in a child process and only its cells come back through a pipe, so
// such a file costs the child, never the program.
bool readXls(const QString &path, SheetCells &cells, QString *error)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return readXlsHere(path, cells, error);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return readXlsHere(path, cells, error);
    }
    if (pid == 0) {
        ::close(fds[0]);
        readInChild(path, fds[1]);
    }
    ::close(fds[1]);
    const QByteArray data = readAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = damagedFile();
        return false;
    }
    QDataStream ds(data);
    bool ok = false;
    ds >> ok >> *error;
    for (;;) {
        qint32 r = -1;
        qint32 c = -1;
        ds >> r;
        if (r < 0 || ds.status() != QDataStream::Ok)
            break;
        QVariant v;
        ds >> c >> v;
        cells.set(r, c, v);
    }
    if (ds.status() != QDataStream::Ok) {
        cells.clear();
        *error = damagedFile();
        return false;
    }
    return ok;
}

} // namespace spreadsheet
