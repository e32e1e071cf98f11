/*
 * Builds template paths from one base folder, which is either the executable's folder or an
 * override set with setProgramFolder. Every path is composed with '/' from programFolder, so
 * changing the override moves all of them at once.
 */
#include "reportpaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

namespace ReportPaths {

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    // The override is stored cleaned, so trailing or doubled separators don't reach the composed
    // paths.
    overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString reportFolder() { return programFolder() + QStringLiteral("/Rapor"); }
QString labelFolder() { return reportFolder() + QStringLiteral("/Barkod"); }

QString reportFile(const QString &fileName)
{
    return reportFolder() + QLatin1Char('/') + fileName;
}

QString labelFile(int number)
{
    return labelFolder() + QLatin1Char('/') + QString::number(number) + QStringLiteral(".fr3");
}

} // namespace ReportPaths
