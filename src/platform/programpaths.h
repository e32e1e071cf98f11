#pragma once

#include <QString>
#include <functional>

// Folders and files of an installation. The templates in "Rapor" and
// "Rapor/Barkod" and the signal sound "hata.wav" are read beside the
// program's executable. The settings folder "Ayarlar" is beside the program
// too when the program may write there (a portable or development copy);
// a program installed into a read-only folder keeps its settings in the
// user's configuration folder instead, seeded from the shipped "Ayarlar".
// Paths use "/" and carry no closing separator.
class ProgramPaths
{
public:
    static QString programDir();
    // Where the settings files are read and written.
    static QString settingsDir();
    // The settings shipped with the program: "Ayarlar" beside it.
    static QString shippedSettingsDir();
    // True when the settings live beside the program.
    static bool settingsBesideProgram();
    // The data folder offered on a first start: "data" beside the program,
    // or the user's data folder when the settings live with the user.
    static QString defaultDataDir();
    // Copies the shipped settings files the user's settings folder lacks;
    // nothing to do when the settings live beside the program.
    static void prepareSettings();

    static QString reportDir();
    static QString labelDir();
    static QString soundFile();

    // Points every path at another folder; an empty text returns to the
    // executable's folder.
    static void setProgramDirForTests(const QString &dir);
    // Replaces the check whether a folder may be written (a test running as
    // root writes into folders without write permission); empty restores it.
    static void setWritableCheckForTests(std::function<bool(const QString &)> check);
};
