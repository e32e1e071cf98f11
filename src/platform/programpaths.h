#pragma once

#include <QString>

// Folders and files kept beside the program's executable: the settings
// folder "Ayarlar", the templates in "Rapor" and "Rapor/Barkod", and the
// signal sound "hata.wav". Paths use "/" and carry no closing separator.
class ProgramPaths
{
public:
    static QString programDir();
    static QString settingsDir();
    static QString reportDir();
    static QString labelDir();
    static QString soundFile();

    // Points every path at another folder; an empty text returns to the
    // executable's folder.
    static void setProgramDirForTests(const QString &dir);
};
