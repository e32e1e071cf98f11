/*
 * Tests ProgramPaths, which decides where the program's own files are read and where settings and
 * data are written. initTestCase points the XDG config and data folders at a temporary home, so
 * the per-user paths are predictable, and cleanup resets both test hooks so each test starts from
 * the executable's folder and the default writability check. Settings stay beside the program only
 * when the folders they need can be written; otherwise they move under the user's folders. Shipped
 * templates, reports and the sound are always read beside the program.
 */
#include "programpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

class TestProgramPaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void defaultIsExecutableFolder();
    void paths_data();
    void paths();
    void settingsPlace_data();
    void settingsPlace();
    void shippedSettingsCopiedOnce();

private:
    QTemporaryDir m_user; // stands for the user's home folders
};

void TestProgramPaths::initTestCase()
{
    QVERIFY(m_user.isValid());
    // These are set in initTestCase, before any test slot runs, so the user's settings and data
    // folders resolve under m_user in every test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_user.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_user.path() + "/share"));
}

void TestProgramPaths::cleanup()
{
    // An empty path restores the executable's folder and an empty function restores the default
    // check; paths() checks the first.
    ProgramPaths::setProgramDirForTests(QString());
    ProgramPaths::setWritableCheckForTests({});
}

// The permission bits as a shop's user meets them: root writes through them,
// so a test running as root reads the owner's write bit instead.
static void followPermissionBits()
{
    // Only a root run replaces the check, and cleanup() clears it again after each test.
    if (::geteuid() == 0)
        ProgramPaths::setWritableCheckForTests(
            [](const QString &dir) { return QFileInfo(dir).permission(QFile::WriteOwner); });
}

// Owner and group may read and enter but nobody may write; used to make folders read-only.
static const QFile::Permissions kReadOnly =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;

void TestProgramPaths::defaultIsExecutableFolder()
{
    QCOMPARE(ProgramPaths::programDir(), QCoreApplication::applicationDirPath());
    QCOMPARE(ProgramPaths::settingsDir(), QCoreApplication::applicationDirPath() + "/Ayarlar");
}

void TestProgramPaths::paths_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("program");
    QTest::newRow("plain") << "/opt/nolvar" << "/opt/nolvar";
    QTest::newRow("closing separator") << "/opt/nolvar/" << "/opt/nolvar";
    // The folder is cleaned: a closing separator and . and .. parts go, so "/opt/./nolvar/bin/.."
    // becomes "/opt/nolvar".
    QTest::newRow("dots") << "/opt/./nolvar/bin/.." << "/opt/nolvar";
}

void TestProgramPaths::paths()
{
    QFETCH(QString, dir);
    QFETCH(QString, program);
    ProgramPaths::setProgramDirForTests(dir);
    // Every folder counts as writable here, so settings stay beside the given folder in every row.
    ProgramPaths::setWritableCheckForTests([](const QString &) { return true; });
    QCOMPARE(ProgramPaths::programDir(), program);
    QCOMPARE(ProgramPaths::settingsDir(), program + "/Ayarlar");
    QCOMPARE(ProgramPaths::reportDir(), program + "/Rapor");
    QCOMPARE(ProgramPaths::labelDir(), program + "/Rapor/Barkod");
    QCOMPARE(ProgramPaths::soundFile(), program + "/hata.wav");

    ProgramPaths::setProgramDirForTests(QString());
    QCOMPARE(ProgramPaths::programDir(), QCoreApplication::applicationDirPath());
}

void TestProgramPaths::settingsPlace_data()
{
    QTest::addColumn<bool>("ayarlar");       // the program folder has "Ayarlar"
    QTest::addColumn<bool>("programWritable");
    QTest::addColumn<bool>("ayarlarWritable");
    QTest::addColumn<bool>("beside");        // settings stay beside the program
    // A missing Ayarlar is fine if the program folder is writable, but a read-only Ayarlar moves
    // settings to the user's folders even when its parent can be written.
    QTest::newRow("portable copy") << true << true << true << true;
    QTest::newRow("no Ayarlar yet, writable program folder") << false << true << true << true;
    QTest::newRow("installed read-only") << true << false << false << false;
    QTest::newRow("read-only Ayarlar in a writable folder") << true << true << false << false;
    QTest::newRow("no Ayarlar, read-only program folder") << false << false << false << false;
}

void TestProgramPaths::settingsPlace()
{
    QFETCH(bool, ayarlar);
    QFETCH(bool, programWritable);
    QFETCH(bool, ayarlarWritable);
    QFETCH(bool, beside);
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/program";
    QVERIFY(QDir().mkpath(program));
    if (ayarlar) {
        QVERIFY(QDir().mkpath(program + "/Ayarlar"));
        if (!ayarlarWritable)
            QVERIFY(QFile::setPermissions(program + "/Ayarlar", kReadOnly));
    }
    // Ayarlar is created before the program folder loses write access, because creating it
    // afterwards would need that access.
    if (!programWritable)
        QVERIFY(QFile::setPermissions(program, kReadOnly));
    followPermissionBits();
    ProgramPaths::setProgramDirForTests(program);

    QCOMPARE(ProgramPaths::settingsBesideProgram(), beside);
    QCOMPARE(ProgramPaths::settingsDir(),
             beside ? program + "/Ayarlar" : m_user.path() + "/config/KovisaNolvar/Ayarlar");
    QCOMPARE(ProgramPaths::defaultDataDir(),
             beside ? program + "/data" : m_user.path() + "/share/KovisaNolvar/data");
    // Templates and the sound are always read beside the program.
    QCOMPARE(ProgramPaths::shippedSettingsDir(), program + "/Ayarlar");
    QCOMPARE(ProgramPaths::reportDir(), program + "/Rapor");
    QCOMPARE(ProgramPaths::soundFile(), program + "/hata.wav");

    // Write access is given back so that QTemporaryDir can delete the folders when tmp goes out of
    // scope.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(program + "/Ayarlar",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestProgramPaths::shippedSettingsCopiedOnce()
{
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/program";
    QVERIFY(QDir().mkpath(program + "/Ayarlar"));
    QFile kur(program + "/Ayarlar/Kur.ini");
    QVERIFY(kur.open(QIODevice::WriteOnly));
    kur.write("[KUR]\nAdres=www.example.org\n");
    kur.close();
    // The template itself is read-only; the check below shows that the user's copy can still be
    // written.
    QVERIFY(QFile::setPermissions(kur.fileName(), QFile::ReadOwner | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(program + "/Ayarlar", kReadOnly));
    QVERIFY(QFile::setPermissions(program, kReadOnly));
    followPermissionBits();
    ProgramPaths::setProgramDirForTests(program);

    // The program folder is read-only, so settings go to the user's folder, and prepareSettings
    // copies the shipped Kur.ini there.
    ProgramPaths::prepareSettings();
    const QString copy = m_user.path() + "/config/KovisaNolvar/Ayarlar/Kur.ini";
    QFile user(copy);
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), QByteArray("[KUR]\nAdres=www.example.org\n"));
    user.close();
    QVERIFY(QFileInfo(copy).permission(QFile::WriteOwner)); // the user's to change

    // A setting the user changed is not overwritten on the next start.
    QVERIFY(user.open(QIODevice::WriteOnly));
    user.write("[KUR]\nAdres=kendi\n");
    user.close();
    // The copy already exists on this second call, and the user's edit stays in place.
    ProgramPaths::prepareSettings();
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), QByteArray("[KUR]\nAdres=kendi\n"));

    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(program + "/Ayarlar",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The copy lives under m_user, which outlasts this test, so it is removed before later tests
    // could find it.
    QFile::remove(copy);
}

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_programpaths.moc"
