/*
 * Tests IniFile against settings files like those a Windows installation writes: reading values by
 * section and key, detecting the text encoding, and writing single values or batched changes back.
 * Each test gets a fresh temporary folder from init(), and path() names a file inside it, so files
 * from one test never reach the next. The static read and write work on a path in one call, while
 * an IniFile object loads once, keeps setValue changes in memory and writes them only on save().
 * The checks also show that unrelated lines, comments and duplicate keys survive a write, and that
 * a refused write leaves the disk as it was.
 */
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Settings files as a Turkish Windows installation leaves them: code page
// 1254, CRLF, a comment, blanks around names and a quoted value.
const QByteArray kWindowsFile =
    "; Kovisa ayarlar\xFD\r\n"
    "[DB_YOL]\r\n"
    "Veri Tabani Yol=C:\\Nolvar\\Data\r\n"
    "\r\n"
    "[ACILIS]\r\n"
    "ANIMSA=True\r\n"
    "  KULLANICI  =  \xDE\xFDk\xFD Ka\xF0\xFDt  \r\n"
    ";SIFRE=gizli\r\n"
    "FIRMA=\"  01 \"\r\n"
    "FIRMA=ikinci\r\n"
    "BOS=\r\n"
    "\r\n"
    "[Yazdir]\r\n"
    "Yazdir=False\r\n";

// Gives an empty array when the file cannot be opened, so comparing against expected bytes also
// fails for a missing file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened and every byte was written; a short write counts as failure, so
// QVERIFY stops the test before IniFile reads partial data.
bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

// Each private slot is one test; a slot ending in _data fills rows, and the slot of the same name
// runs once per row.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void read_data();
    void read();
    void readMissingFile();
    void decode_data();
    void decode();

    void writeKeepsEverythingElse();
    void writeCreatesFile();
    void writeFailsWithoutFolder();
    void writeFailsOnUnreadablePath();
    void writeRejectsBadNames_data();
    void writeRejectsBadNames();
    void valueWithLineBreakStaysOneLine();
    void doubledMarkKeepsTheFirstSection();
    void severalKeysInOneSave();

private:
    // Most tests use the default name; other names point at a file that does not exist or at a
    // folder.
    QString path(const QString &name = QStringLiteral("Db_Ayar.ini")) const
    {
        return m_dir->filePath(name);
    }
    // init() replaces this before every test, and destroying the previous QTemporaryDir removes
    // its folder with the files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestIniFile::read_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("present");

    QTest::newRow("key with blanks")
        << "DB_YOL" << "Veri Tabani Yol" << "C:\\Nolvar\\Data" << true;
    QTest::newRow("names ignore case")
        << "db_yol" << "VERI TABANI YOL" << "C:\\Nolvar\\Data" << true;
    QTest::newRow("cp1254 value, blanks trimmed")
        << "ACILIS" << "KULLANICI" << QStringLiteral("Şıkı Kağıt") << true;
    // FIRMA appears twice and the first line wins; its quotes are removed but the blanks inside
    // them stay, unlike the trimmed KULLANICI line.
    QTest::newRow("quotes removed, inner blanks kept, first of two")
        << "ACILIS" << "FIRMA" << "  01 " << true;
    QTest::newRow("empty value") << "ACILIS" << "BOS" << "" << true;
    // A line starting with ; is skipped, so read gives an empty string just as for a missing key;
    // only contains() tells it apart from the BOS row.
    QTest::newRow("comment is no key") << "ACILIS" << "SIFRE" << "" << false;
    // ANIMSA appears only under ACILIS, so looking it up under Yazdir shows that a key belongs to
    // the section it is written in.
    QTest::newRow("key of another section") << "Yazdir" << "ANIMSA" << "" << false;
    QTest::newRow("last section") << "YAZDIR" << "yazdir" << "False" << true;
    QTest::newRow("missing section") << "YOK" << "ANIMSA" << "" << false;
    QTest::newRow("missing key") << "DB_YOL" << "Yol" << "" << false;
}

void TestIniFile::read()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, present);
    QVERIFY(writeAll(path(), kWindowsFile));

    // The static read and a loaded object are checked on the same bytes, and every row also
    // expects the whole file to be detected as code page 1254.
    QCOMPARE(IniFile::read(path(), section, key), expected);
    const IniFile ini(path());
    QCOMPARE(ini.encoding(), IniFile::Encoding::Cp1254);
    QCOMPARE(ini.contains(section, key), present);
}

void TestIniFile::readMissingFile()
{
    // A missing file reads as an empty string, not as an error.
    QCOMPARE(IniFile::read(path(QStringLiteral("yok.ini")), "DB_YOL", "Veri Tabani Yol"),
             QString());
    const IniFile ini(path(QStringLiteral("yok.ini")));
    QVERIFY(!ini.exists());
    // A path that does not exist still counts as readable; writeFailsOnUnreadablePath shows a path
    // that exists and is not readable.
    QVERIFY(ini.isReadable());
    QVERIFY(ini.sections().isEmpty());
}

void TestIniFile::decode_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::addColumn<IniFile::Encoding>("encoding");

    QTest::newRow("utf8") << QByteArray("A=\xC5\x9E\xC4\xB1\xC4\x9F\n")
                          << QStringLiteral("A=Şığ\n") << IniFile::Encoding::Utf8;
    QTest::newRow("cp1254") << QByteArray("A=\xDE\xFD\xF0\r\n") << QStringLiteral("A=Şığ\r\n")
                            << IniFile::Encoding::Cp1254;
    // One stray byte makes the whole file code page 1254, the UTF-8 part too.
    QTest::newRow("mixed") << QByteArray("A=\xC5\x9F \xFD") << QStringLiteral("A=ÅŸ ı")
                           << IniFile::Encoding::Cp1254;
    // A byte order mark only picks the encoding and is removed from the text; the rows with two
    // marks show that a repeated mark is removed too.
    QTest::newRow("utf8 bom") << QByteArray("\xEF\xBB\xBF[S]") << QStringLiteral("[S]")
                              << IniFile::Encoding::Utf8;
    // The explicit lengths 8 and 10 are needed because the UTF-16 bytes contain zeros that would
    // otherwise end the literal.
    QTest::newRow("utf16 bom") << QByteArray("\xFF\xFE[\0\x5E\x01]\0", 8)
                               << QStringLiteral("[Ş]") << IniFile::Encoding::Utf16;
    // Pure ASCII is reported as UTF-8.
    QTest::newRow("ascii") << QByteArray("[S]\r\nk=v") << QStringLiteral("[S]\r\nk=v")
                           << IniFile::Encoding::Utf8;
    QTest::newRow("utf8 bom twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[S]")
                                    << QStringLiteral("[S]") << IniFile::Encoding::Utf8;
    QTest::newRow("utf16 bom twice") << QByteArray("\xFF\xFE\xFF\xFE[\0S\0]\0", 10)
                                     << QStringLiteral("[S]") << IniFile::Encoding::Utf16;
}

void TestIniFile::decode()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QFETCH(IniFile::Encoding, encoding);
    // The starting value differs from the expected one in every row except the UTF-16 ones, so
    // those rows cannot show whether decode set it.
    IniFile::Encoding found = IniFile::Encoding::Utf16;
    QCOMPARE(IniFile::decode(data, &found), text);
    QCOMPARE(found, encoding);
}

void TestIniFile::writeKeepsEverythingElse()
{
    // LF and a lone CR among CRLF: all come back as CRLF.
    QVERIFY(writeAll(path(), "; ayarlar\xFD\n"
                             "[ACILIS]\r\n"
                             "animsa = False\r"
                             "FIRMA=01\r\n"
                             "\r\n"
                             "[Yazdir]\r\n"
                             "Yazdir=True\r\n"));

    // Names match regardless of case, and the existing line keeps its own spelling but loses the
    // blanks around =; a new key goes after the last key of its section, before the blank line,
    // and a new section is appended after a blank line.
    QVERIFY(IniFile::write(path(), "Acilis", "ANIMSA", "True"));
    QVERIFY(IniFile::write(path(), "ACILIS", "KULLANICI", QStringLiteral("Şükrü")));
    QVERIFY(IniFile::write(path(), "DB_YOL", "Veri Tabani Yol", "/srv/nolvar/data"));

    // The file was read as code page 1254 but comes back as UTF-8, the comment line included, with
    // every line ending as CRLF.
    const QByteArray expected = QStringLiteral("; ayarları\r\n"
                                               "[ACILIS]\r\n"
                                               "animsa=True\r\n"
                                               "FIRMA=01\r\n"
                                               "KULLANICI=Şükrü\r\n"
                                               "\r\n"
                                               "[Yazdir]\r\n"
                                               "Yazdir=True\r\n"
                                               "\r\n"
                                               "[DB_YOL]\r\n"
                                               "Veri Tabani Yol=/srv/nolvar/data\r\n")
                                    .toUtf8();
    QCOMPARE(readAll(path()), expected);
    QCOMPARE(IniFile::read(path(), "acilis", "kullanici"), QStringLiteral("Şükrü"));
    QCOMPARE(IniFile(path()).encoding(), IniFile::Encoding::Utf8);
}

void TestIniFile::writeCreatesFile()
{
    // With no file present, write creates one that holds only the section and the key, with CRLF
    // endings.
    QVERIFY(IniFile::write(path(), "Yazdir", "Yazdir", "True"));
    QCOMPARE(readAll(path()), QByteArray("[Yazdir]\r\nYazdir=True\r\n"));
}

void TestIniFile::writeFailsWithoutFolder()
{
    const QString missing = path(QStringLiteral("Ayarlar/Acilis.ini"));
    // write does not create missing folders, and the checks after it show that nothing was left on
    // disk.
    QVERIFY(!IniFile::write(missing, "ACILIS", "ANIMSA", "True"));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Ayarlar"))));
    QCOMPARE(IniFile::read(missing, "ACILIS", "ANIMSA"), QString());
}

void TestIniFile::writeFailsOnUnreadablePath()
{
    // A folder where the file should be: it exists but cannot be read as one.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Acilis.ini")));
    const QString p = path(QStringLiteral("Acilis.ini"));
    const IniFile ini(p);
    QVERIFY(ini.exists());
    QVERIFY(!ini.isReadable());
    // write refuses instead of replacing the folder with a file, and the folder is still there
    // afterwards.
    QVERIFY(!IniFile::write(p, "ACILIS", "ANIMSA", "True"));
    QVERIFY(QFileInfo(p).isDir());
}

void TestIniFile::writeRejectsBadNames_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    // Each name could not be read back as written: an empty or blank name, = which splits key from
    // value, a leading [ or ; which makes a section or comment line, ] which ends a header, or a
    // line break.
    QTest::newRow("empty section") << "" << "k";
    QTest::newRow("blank key") << "S" << "  ";
    QTest::newRow("key with =") << "S" << "a=b";
    QTest::newRow("key like a section") << "S" << "[T]";
    QTest::newRow("key like a comment") << "S" << ";k";
    QTest::newRow("section with ]") << "S]" << "k";
    QTest::newRow("key with line break") << "S" << "a\nb";
}

void TestIniFile::writeRejectsBadNames()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QVERIFY(writeAll(path(), "[S]\r\nk=1\r\n"));
    QVERIFY(!IniFile::write(path(), section, key, "x"));
    // A refused write leaves the file exactly as it was, byte for byte.
    QCOMPARE(readAll(path()), QByteArray("[S]\r\nk=1\r\n"));
}

void TestIniFile::valueWithLineBreakStaysOneLine()
{
    // Each CRLF or LF becomes one space, so "bir\r\niki\nüç" reads back as "bir iki üç", and the
    // following key b stays a key of its own.
    QVERIFY(IniFile::write(path(), "S", "a", "bir\r\niki\nüç"));
    QVERIFY(IniFile::write(path(), "S", "b", "2"));
    QCOMPARE(IniFile::read(path(), "S", "a"), QStringLiteral("bir iki üç"));
    QCOMPARE(IniFile(path()).keys("S"), QStringList({"a", "b"}));
}

void TestIniFile::doubledMarkKeepsTheFirstSection()
{
    // The section after a repeated byte order mark is the one a new value
    // goes to, and the value is found again after saving.
    QVERIFY(writeAll(path(), QByteArray("\xFF\xFE\xFF\xFE[\0D\0B\0]\0 \0x\0=\0""1\0", 20)));
    // The length 20 keeps the zero bytes; after save, the new key has to land under the one
    // existing DB section and not under a second one.
    IniFile ini(path());
    QCOMPARE(ini.sections(), QStringList{"DB"});
    QVERIFY(ini.setValue("DB", "Yol", "/veri"));
    QVERIFY(ini.save());
    const IniFile again(path());
    QCOMPARE(again.sections(), QStringList{"DB"});
    QCOMPARE(again.value("DB", "Yol"), QStringLiteral("/veri"));
}

void TestIniFile::severalKeysInOneSave()
{
    QVERIFY(writeAll(path(), kWindowsFile));
    IniFile ini(path());
    QVERIFY(ini.setValue("ACILIS", "ANIMSA", "False"));
    // An empty value clears FIRMA, and SIFRE is added as a new key because the commented line does
    // not count.
    QVERIFY(ini.setValue("ACILIS", "FIRMA", ""));
    QVERIFY(ini.setValue("ACILIS", "SIFRE", ""));
    // Nothing reaches the disk before save().
    QCOMPARE(readAll(path()), kWindowsFile);
    QVERIFY(ini.save());

    const IniFile again(path());
    QCOMPARE(again.sections(), QStringList({"DB_YOL", "ACILIS", "Yazdir"}));
    // The new SIFRE goes after BOS at the end of ACILIS, and the other keys keep their file order.
    QCOMPARE(again.keys("acilis"), QStringList({"ANIMSA", "KULLANICI", "FIRMA", "BOS", "SIFRE"}));
    QCOMPARE(again.value("ACILIS", "ANIMSA"), QStringLiteral("False"));
    QCOMPARE(again.value("ACILIS", "FIRMA"), QString());
    QCOMPARE(again.value("ACILIS", "KULLANICI"), QStringLiteral("Şıkı Kağıt"));
    // The comment and the second FIRMA line are kept; only the first FIRMA, the one reads use, was
    // changed.
    QVERIFY(readAll(path()).contains(";SIFRE=gizli\r\n"));
    QVERIFY(readAll(path()).contains("FIRMA=ikinci\r\n"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
