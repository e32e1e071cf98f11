#pragma once

#include <QString>
#include <QStringList>

// A Windows INI file ("[Section]" lines and "key=value" lines), read and
// written the way the Windows profile functions do: section and key names
// match without regard to case, blanks around names and values do not count,
// and a missing file, section or key reads as an empty text.
//
// Files written by older Windows installations are in code page 1254; a file
// that is valid UTF-8 (or starts with a byte order mark) is read as Unicode,
// anything else as code page 1254. Saving keeps every other line, comments
// included, and writes UTF-8 with CRLF line ends.
class IniFile
{
public:
    enum class Encoding { Utf8, Cp1254, Utf16 };

    // Reads the file at once; a missing file gives an empty one.
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }
    bool exists() const { return m_exists; }
    // False when the file exists but could not be read; saving is refused
    // then, so a passing read error never wipes the other settings.
    bool isReadable() const { return m_readable; }
    Encoding encoding() const { return m_encoding; }

    QString value(const QString &section, const QString &key) const;
    bool contains(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Changes the text in memory; save() writes it. Line breaks inside the
    // value become blanks, since a value is one line. Returns false for names
    // a file cannot hold (empty, with "=", "]" or a line break).
    bool setValue(const QString &section, const QString &key, const QString &value);

    // Writes the whole file. Fails (returns false) when the folder is missing,
    // the file cannot be written, or it could not be read in the first place.
    bool save() const;

    // One-key helpers for the common case.
    static QString read(const QString &path, const QString &section, const QString &key);
    static bool write(const QString &path, const QString &section, const QString &key,
                      const QString &value);

    // Decodes file contents by the rules above.
    static QString decode(const QByteArray &data, Encoding *encoding = nullptr);

private:
    struct Range
    {
        qsizetype header = -1; // line of "[Section]", -1 if absent
        qsizetype end = -1;    // first line after the section
    };

    Range findSection(const QString &section) const;
    qsizetype findKey(const Range &range, const QString &key) const;

    QString m_path;
    QStringList m_lines;
    bool m_exists = false;
    bool m_readable = true;
    bool m_bom = false;
    Encoding m_encoding = Encoding::Utf8;
};
