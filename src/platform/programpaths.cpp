#include "programpaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString &overrideDir()
{
    static QString dir;
    return dir;
}

} // namespace

QString ProgramPaths::programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QCoreApplication::applicationDirPath();
}

QString ProgramPaths::settingsDir() { return programDir() + QStringLiteral("/Ayarlar"); }
QString ProgramPaths::reportDir() { return programDir() + QStringLiteral("/Rapor"); }
QString ProgramPaths::labelDir() { return reportDir() + QStringLiteral("/Barkod"); }
QString ProgramPaths::soundFile() { return programDir() + QStringLiteral("/hata.wav"); }

void ProgramPaths::setProgramDirForTests(const QString &dir)
{
    overrideDir() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}
