/*
 * Keeps the print choice as the exact text True or False in an ini file under the settings folder;
 * any other spelling, such as true, reads as no choice.
 */
#include "receiptoption.h"

#include "inifile.h"
#include "programpaths.h"

#include <QDir>

namespace {
const QString Section = QStringLiteral("Yazdir");
const QString Key = QStringLiteral("Yazdir");
} // namespace

QString ReceiptOption::iniPath()
{
    return ProgramPaths::settingsDir() + QStringLiteral("/Yazdir.ini");
}

std::optional<bool> ReceiptOption::read()
{
    const QString v = IniFile::read(iniPath(), Section, Key);
    if (v == QLatin1String("True"))
        return true;
    if (v == QLatin1String("False"))
        return false;
    return std::nullopt;
}

bool ReceiptOption::write(bool print)
{
    // The folder is made first so that a missing settings folder does not stop the file from being
    // written.
    QDir().mkpath(ProgramPaths::settingsDir());
    return IniFile::write(iniPath(), Section, Key,
                          print ? QStringLiteral("True") : QStringLiteral("False"));
}
