/*
 * Derives every installation path from one program folder: the executable's folder, or a folder
 * set for tests. Whether the settings stay beside the program is decided again on every call, by
 * checking whether "Ayarlar" may be written, or the program folder when "Ayarlar" is absent.
 * settingsDir, defaultDataDir and prepareSettings all follow that answer.
 */
#include "programpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &overrideDir()
{
    // Starts empty, and empty means no override.
    static QString dir;
    return dir;
}

std::function<bool(const QString &)> &writableCheck()
{
    static std::function<bool(const QString &)> check;
    return check;
}

bool writable(const QString &dir)
{
    // A check set for tests replaces the file-system test completely.
    if (writableCheck())
        return writableCheck()(dir);
    const QFileInfo info(dir);
    // A path that does not exist is not a folder, so it counts as not writable.
    return info.isDir() && info.isWritable();
}

const QString kUserFolder = QStringLiteral("/KovisaNolvar");

} // namespace

QString ProgramPaths::programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QCoreApplication::applicationDirPath();
}

QString ProgramPaths::shippedSettingsDir() { return programDir() + QStringLiteral("/Ayarlar"); }

bool ProgramPaths::settingsBesideProgram()
{
    const QString shipped = shippedSettingsDir();
    // When "Ayarlar" exists, its own permission decides, even if the program folder could be
    // written.
    if (QFileInfo(shipped).isDir())
        return writable(shipped);
    return writable(programDir());
}

QString ProgramPaths::settingsDir()
{
    if (settingsBesideProgram())
        return shippedSettingsDir();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + kUserFolder
           + QStringLiteral("/Ayarlar");
}

QString ProgramPaths::defaultDataDir()
{
    if (settingsBesideProgram())
        return programDir() + QStringLiteral("/data");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + kUserFolder
           + QStringLiteral("/data");
}

void ProgramPaths::prepareSettings()
{
    if (settingsBesideProgram())
        return;
    const QString target = settingsDir();
    QDir().mkpath(target);
    const QDir shipped(shippedSettingsDir());
    for (const QString &name : shipped.entryList(QDir::Files)) {
        const QString to = target + QLatin1Char('/') + name;
        // A file already in the user's folder is never overwritten, so the user's changes survive;
        // only files the user's folder lacks are copied.
        if (QFileInfo::exists(to))
            continue;
        // The shipped copy may be read-only; the user's copy is theirs to change.
        if (QFile::copy(shipped.filePath(name), to))
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther);
    }
}

QString ProgramPaths::reportDir() { return programDir() + QStringLiteral("/Rapor"); }
QString ProgramPaths::labelDir() { return reportDir() + QStringLiteral("/Barkod"); }
QString ProgramPaths::soundFile() { return programDir() + QStringLiteral("/hata.wav"); }

void ProgramPaths::setProgramDirForTests(const QString &dir)
{
    // cleanPath removes any closing separator, which keeps the rule that paths carry none.
    overrideDir() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

void ProgramPaths::setWritableCheckForTests(std::function<bool(const QString &)> check)
{
    writableCheck() = std::move(check);
}
