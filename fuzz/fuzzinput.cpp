/*
 * Hands the fuzzer's bytes to readers as a copied byte array, or as a file input.<suffix> in one
 * temporary folder made on first use and shared by every later call.
 */
#include "fuzzinput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace FuzzInput {

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString toFile(const uint8_t *data, size_t size, const QString &suffix)
{
    // Under TMPDIR, which scripts/run-fuzz points at a folder it removes.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/nolvar-fuzz-XXXXXX"));
    const QString path = dir.path() + QStringLiteral("/input.") + suffix;
    QFile f(path);
    // When the file cannot be opened, the path is still returned.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

} // namespace FuzzInput
