#pragma once

#include <QString>

// Where the report templates live: "Rapor" beside the program file, label
// templates in its subfolder "Barkod". Tests point the program folder at a
// temporary folder.
namespace ReportPaths {

QString programFolder();
// An empty text returns to the folder of the running executable.
void setProgramFolder(const QString &folder);

QString reportFolder();
QString labelFolder();
// A template of the report folder by file name, e.g. "Satis_Fisi.fr3".
QString reportFile(const QString &fileName);
// Label template number n: "Rapor/Barkod/<n>.fr3".
QString labelFile(int number);

} // namespace ReportPaths
