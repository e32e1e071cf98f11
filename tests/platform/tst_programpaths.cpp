#include "programpaths.h"

#include <QCoreApplication>
#include <QTest>

class TestProgramPaths : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ProgramPaths::setProgramDirForTests(QString()); }
    void defaultIsExecutableFolder();
    void paths_data();
    void paths();
};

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
    QTest::newRow("dots") << "/opt/./nolvar/bin/.." << "/opt/nolvar";
}

void TestProgramPaths::paths()
{
    QFETCH(QString, dir);
    QFETCH(QString, program);
    ProgramPaths::setProgramDirForTests(dir);
    QCOMPARE(ProgramPaths::programDir(), program);
    QCOMPARE(ProgramPaths::settingsDir(), program + "/Ayarlar");
    QCOMPARE(ProgramPaths::reportDir(), program + "/Rapor");
    QCOMPARE(ProgramPaths::labelDir(), program + "/Rapor/Barkod");
    QCOMPARE(ProgramPaths::soundFile(), program + "/hata.wav");

    ProgramPaths::setProgramDirForTests(QString());
    QCOMPARE(ProgramPaths::programDir(), QCoreApplication::applicationDirPath());
}

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_programpaths.moc"
