/*
 * Keeps an INI file as a list of decoded text lines and answers every lookup and edit by scanning
 * that list, so comments, blank lines and unrecognised lines come through a save unchanged. The
 * constructor reads and decodes the whole file once. findSection gives the line span of a section,
 * and findKey searches only inside that span; value, contains and setValue are built on those two.
 * setValue changes only the line list, and save joins the lines with CRLF, puts back a leading
 * UTF-8 mark if the file had one, and writes through QSaveFile.
 */
#include "inifile.h"

#include "cp1254.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The section name of a "[Name]" line, or a null string for other lines.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    // Leading blanks are trimmed, so "  [A]" is a header, and text after the first "]" is ignored,
    // so "[A] ; note" names "A". A line that starts with "[" but has no "]" is not a header.
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

// Splits a "key=value" line; comment lines and lines without "=" give false.
bool splitEntry(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // eq <= 0 also refuses a line that starts with "=", since it has no key name.
    if (eq <= 0)
        return false;
    *key = t.left(eq).trimmed();
    // value may be null: findKey and keys need only the name.
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Windows drops one pair of matching quotes around a value.
QString unquote(const QString &value)
{
    // Only a value of two or more characters with the same quote at both ends loses them: "'a'"
    // gives "a", while a lone quote or mixed quotes stay as they are.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// CRLF, a lone CR and a lone LF each end one line, and a final line end adds no empty last line:
// "a\r\nb\n" gives two lines, "a\n\nb" gives three.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        // The LF of a CRLF pair is skipped so the pair does not yield an extra empty line.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool isValidName(const QString &name)
{
    // Names made only of blanks, or holding a line break, are refused because they could not be
    // read back as the same single line.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('\r'))
           && !name.contains(QLatin1Char('\n'));
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile file(path);
    // A missing file leaves m_readable true, so a new file can still be saved; it turns false only
    // when an existing file cannot be opened or read in full.
    m_exists = file.exists();
    if (!m_exists)
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readable = false;
        return;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readable = false;
        return;
    }
    // Only a UTF-8 mark is remembered: a UTF-16 or code page 1254 file is saved as UTF-8 without a
    // mark.
    m_bom = data.startsWith(kUtf8Bom);
    m_lines = splitLines(decode(data, &m_encoding));
}

QString IniFile::decode(const QByteArray &data, Encoding *encoding)
{
    Encoding found = Encoding::Utf8;
    QString text;
    if (data.startsWith(kUtf8Bom)) {
        text = QString::fromUtf8(data.mid(kUtf8Bom.size()));
    } else if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        found = Encoding::Utf16;
        const auto codec = data.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                       : QStringConverter::Utf16BE;
        QStringDecoder decoder(codec, QStringConverter::Flag::ConvertInitialBom);
        text = decoder.decode(data.mid(2));
    } else {
        // Stateless decoding plus hasError tests whether the whole input is valid UTF-8. Any
        // invalid sequence sends the entire text to code page 1254, so a file is never decoded
        // partly one way and partly the other.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(data);
        if (utf8.hasError()) {
            found = Encoding::Cp1254;
            text = Cp1254::decode(data);
        }
    }
    // A mark repeated after the first (files saved twice by some editors)
    // is no part of the first line: left there, "[Section]" would not be
    // seen as a section here but would be after the next save.
    while (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (encoding)
        *encoding = found;
    return text;
}

// Only the first section with a matching name counts: the scan stops at the next header after it,
// so a repeated "[Name]" further down is neither read nor changed. Example: lines "[A]", "x=1",
// "[B]", "y=2"; findSection("b") gives header 2 and end 4.
IniFile::Range IniFile::findSection(const QString &section) const
{
    Range range;
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionName(m_lines[i]);
        if (name.isNull())
            continue;
        // This test comes before the name match, so the section ends at the very next header, even
        // one with the same name.
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(name, wanted))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = m_lines.size();
    return range;
}

qsizetype IniFile::findKey(const Range &range, const QString &key) const
{
    // An absent section (header -1) has no keys.
    if (range.header < 0)
        return -1;
    const QString wanted = key.trimmed();
    QString name;
    // The first matching key in the section wins; later duplicates are never read or changed.
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (splitEntry(m_lines[i], &name, nullptr) && sameName(name, wanted))
            return i;
    }
    return -1;
}

QString IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype line = findKey(findSection(section), key);
    if (line < 0)
        return {};
    QString name;
    QString value;
    // The result is not checked because findKey has already accepted this line.
    splitEntry(m_lines[line], &name, &value);
    return unquote(value);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const QString &line : m_lines) {
        const QString name = sectionName(line);
        // Names keep the spelling first met; headers that differ only in case are listed once.
        if (!name.isNull() && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    const Range range = findSection(section);
    if (range.header < 0)
        return names;
    QString name;
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        // Only keys of the first matching section are listed, and keys that differ only in case
        // appear once.
        if (splitEntry(m_lines[i], &name, nullptr) && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // Names that would read back differently are refused. A "]" in a section name would end the
    // header early, an "=" in a key would move the split, and a key starting with "[" or ";" would
    // read as a header or a comment.
    if (!isValidName(section) || section.contains(QLatin1Char(']')) || !isValidName(key)
        || key.contains(QLatin1Char('=')) || key.trimmed().startsWith(QLatin1Char('['))
        || key.trimmed().startsWith(QLatin1Char(';')))
        return false;

    QString oneLine = value;
    // CRLF is replaced first so it becomes one blank rather than two.
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));

    const Range range = findSection(section);
    if (range.header < 0) {
        // A missing section is appended at the end, set off by a blank line unless the file is
        // empty or already ends with a blank line.
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        m_lines.append(key.trimmed() + QLatin1Char('=') + oneLine);
        return true;
    }

    const qsizetype line = findKey(range, key);
    if (line >= 0) {
        // Keep the spelling of the key as it stands in the file.
        QString name;
        splitEntry(m_lines[line], &name, nullptr);
        // The line is rebuilt as name=value, so indentation, blanks around the old "=" and the old
        // value's quotes are dropped.
        m_lines[line] = name + QLatin1Char('=') + oneLine;
        return true;
    }

    // New key: after the last non-blank line of the section.
    qsizetype at = range.end;
    // Example: header at 0, "a=1" at 1, a blank line at 2, range.end 3. at moves from 3 to 2, so
    // the key goes after "a=1" and the blank line stays in front of the next header.
    while (at > range.header + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, key.trimmed() + QLatin1Char('=') + oneLine);
    return true;
}

bool IniFile::save() const
{
    if (!m_readable)
        return false;
    QString text;
    // Every line, the last included, gets CRLF. splitLines adds no empty line for the final line
    // end, so reading and saving again keeps the line count.
    for (const QString &line : m_lines)
        text += line + QLatin1String("\r\n");

    // Written beside the old file and renamed over it, so a failure halfway
    // leaves the old settings; a folder that allows no new files gets the
    // file rewritten in place instead.
    QSaveFile file(m_path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The UTF-8 mark is written back only when the file had one when it was read.
    QByteArray data = m_bom ? kUtf8Bom : QByteArray();
    data += text.toUtf8();
    // A short write cancels the save, so the old file stays as it was.
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString IniFile::read(const QString &path, const QString &section, const QString &key)
{
    // Each call reads and decodes the whole file again.
    return IniFile(path).value(section, key);
}

bool IniFile::write(const QString &path, const QString &section, const QString &key,
                    const QString &value)
{
    IniFile file(path);
    // save runs only when setValue accepted the names; a file that could not be read makes save
    // return false without writing.
    return file.setValue(section, key, value) && file.save();
}
