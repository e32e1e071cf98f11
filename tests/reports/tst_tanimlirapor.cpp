// The template browser: its starting folder per mode, the first template
// chosen, the label data bound in label mode only, and the mode reset on
// closing.
#include "datamodul_rapor.h"
#include "reportengine.h"
#include "reportglobals.h"
#include "reportpaths.h"
#include "tanimlirapor.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QFileSystemModel>
#include <QTreeView>
#include <QTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Records what the browser asks of the engine instead of opening windows.
class RecordingEngine : public ReportEngine
{
public:
    // Each entry is "show:" or "design:" followed by the engine's file name at the moment of the
    // call, so one list records both the order of the calls and which template each call used.
    QStringList calls;
    void show(QWidget *) override { calls << "show:" + fileName(); }
    void design(QWidget *) override { calls << "design:" + fileName(); }
};

// Replaces any earlier content of path with text. A failed open records the failure and returns
// from this helper only; the default text has no header lines above a "---" separator.
void touch(const QString &path, const QByteArray &text = "<p>x</p>")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

// Every test shares one temporary program folder, set once in initTestCase. Tests read and write
// the global Tasarim_Modu, which cleanup puts back to 0.
class TestTanimliRapor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void startFolder_data();
    void startFolder();
    void labelModeBindsBeforeDesignAndPreview();
    void reportModeBindsNothing();
    void emptyFolderSelectsNothing();
    void closingResetsTheMode();
    void dataModuleOwnsTheEngine();
    void startFolderIsInView_data();
    void startFolderIsInView();
    void labelFilesShowTheirKind();
    void deletedFileIsForgotten_data();
    void deletedFileIsForgotten();

private:
    // Holds the Rapor tree for every test; it lives as long as the test object.
    QTemporaryDir m_dir;
};

void TestTanimliRapor::initTestCase()
{
    // mkpath also creates Rapor, the parent of Barkod.
    QVERIFY(QDir().mkpath(m_dir.filePath("Rapor/Barkod")));
    // The Barkod names 1, 2 and 10 let the tests tell numeric order (1, 2, 10) from plain text
    // order (1, 10, 2). notlar.txt is in no expected listing, so only .fr3 files may be listed.
    for (const char *name : {"Rapor/Rp1.fr3", "Rapor/Rp2.fr3", "Rapor/Satis_Fisi.fr3",
                             "Rapor/notlar.txt", "Rapor/Barkod/2.fr3", "Rapor/Barkod/10.fr3",
                             "Rapor/Barkod/1.fr3"})
        touch(m_dir.filePath(name));
    // 1.fr3 and 2.fr3 are rewritten with header lines above "---"; labelFilesShowTheirKind expects
    // those headers to appear in the shown entries.
    touch(m_dir.filePath("Rapor/Barkod/1.fr3"), "kagit: 50x30\netiket: 1x1\n---\n<p>x</p>");
    touch(m_dir.filePath("Rapor/Barkod/2.fr3"), "kagit: A4\netiket: 3x7\n---\n<p>x</p>");
    // Forms built later derive their folders from this path. startFolderIsInView moves it and
    // restores it to this one.
    ReportPaths::setProgramFolder(m_dir.path());
}

// Qt calls this after every test function and after every data row, so each test starts in mode 0
// unless it sets a mode itself.
void TestTanimliRapor::cleanup() { Tasarim_Modu = 0; }

// Mode 1 is expected to open in Rapor/Barkod and mode 2 in Rapor. Each file list is in the order
// the browser must show it.
void TestTanimliRapor::startFolder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("labels") << 1 << "Rapor/Barkod" << QStringList{"1.fr3", "2.fr3", "10.fr3"};
    QTest::newRow("reports") << 2 << "Rapor"
                             << QStringList{"Rp1.fr3", "Rp2.fr3", "Satis_Fisi.fr3"};
}

void TestTanimliRapor::startFolder()
{
    QFETCH(int, mode);
    QFETCH(QString, folder);
    QFETCH(QStringList, files);
    // The mode is set before the form is built; the folder and selection checks below depend on
    // it.
    Tasarim_Modu = mode;
    RecordingEngine engine;
    // The empty binder keeps label mode away from any real data. The engine pointer routes show
    // and design into the recorder.
    TFRMTANIMLIRAPOR form(nullptr, &engine, [](ReportEngine &) {});
    form.show();
    QCOMPARE(form.windowTitle(), QString("Çıktı Tasarla"));
    // WPath is the program folder with a trailing slash.
    QCOMPARE(form.WPath, m_dir.path() + "/");
    QCOMPARE(form.currentFolder(), m_dir.filePath(folder));
    QCOMPARE(form.files(), files);
    // When no choice has been made, the first listed file is the selection.
    QCOMPARE(form.selectedFile(), m_dir.filePath(folder + "/" + files.first()));
    // Building the form registers it in the global FRMTANIMLIRAPOR.
    QCOMPARE(FRMTANIMLIRAPOR, &form);
    // Buttons are matched by caption here, so the leading space in " &Tasarla" is part of what is
    // checked.
    QStringList captions;
    for (auto *b : form.findChildren<QPushButton *>())
        captions << b->text();
    QVERIFY(captions.contains(" &Tasarla"));
    QVERIFY(captions.contains("&Yazdır"));
    QVERIFY(captions.contains("&Kapat"));
}

void TestTanimliRapor::labelModeBindsBeforeDesignAndPreview()
{
    Tasarim_Modu = 1;
    RecordingEngine engine;
    int binds = 0;
    // The binder writes "bind" into the engine's list, so the expected list shows each bind coming
    // directly before its design or show.
    TFRMTANIMLIRAPOR form(nullptr, &engine, [&](ReportEngine &e) {
        ++binds;
        e.setObjectName("bound");
        engine.calls << "bind";
    });
    form.show();
    // selectFile takes a name inside the current folder; selectedFile gives the full path.
    form.selectFile("10.fr3");
    form.findChild<QPushButton *>("btnTasarla")->click();
    form.findChild<QPushButton *>("btnYazdir")->click();
    const QString chosen = m_dir.filePath("Rapor/Barkod/10.fr3");
    // The bind runs once per design or preview, not once per form: two actions give two binds.
    QCOMPARE(engine.calls,
             QStringList({"bind", "design:" + chosen, "bind", "show:" + chosen}));
    QCOMPARE(binds, 2);
    QVERIFY(form.isVisible()); // stays open for the next template
}

void TestTanimliRapor::reportModeBindsNothing()
{
    Tasarim_Modu = 2;
    RecordingEngine engine;
    bool bound = false;
    TFRMTANIMLIRAPOR form(nullptr, &engine, [&](ReportEngine &) { bound = true; });
    form.show();
    // In mode 2, design() with no choice opens the first file, Rp1.fr3, and the binder is not
    // called.
    form.design();
    QVERIFY(!bound);
    QCOMPARE(engine.calls, QStringList{"design:" + m_dir.filePath("Rapor/Rp1.fr3")});
}

void TestTanimliRapor::emptyFolderSelectsNothing()
{
    Tasarim_Modu = 2;
    RecordingEngine engine;
    TFRMTANIMLIRAPOR form(nullptr, &engine);
    form.show();
    QVERIFY(QDir().mkpath(m_dir.filePath("bos")));
    // setFolder points the browser at a folder with no templates.
    form.setFolder(m_dir.filePath("bos"));
    QVERIFY(form.files().isEmpty());
    QVERIFY(form.selectedFile().isEmpty());
    // The preview still opens, on a page saying no template was chosen.
    form.preview();
    // With nothing selected the engine gets an empty file name, recorded as a bare "show:", and
    // isMissing reports it.
    QCOMPARE(engine.calls, QStringList{"show:"});
    QVERIFY(engine.isMissing());
}

void TestTanimliRapor::closingResetsTheMode()
{
    Tasarim_Modu = 1;
    {
        RecordingEngine engine;
        // WA_DeleteOnClose makes closing delete the form; the QPointer turns null once that has
        // happened.
        auto *form = new TFRMTANIMLIRAPOR(nullptr, &engine);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        QPointer<TFRMTANIMLIRAPOR> alive(form);
        form->findChild<QPushButton *>("btnKapat")->click();
        // The mode is already 0 when the click returns, before the deferred deletion.
        QCOMPARE(Tasarim_Modu, 0);
        // Deletion goes through the event loop, so the test waits for it.
        QTRY_VERIFY(alive.isNull());
    }
    // Destroying the form leaves FRMTANIMLIRAPOR null, with no stale form registered.
    QVERIFY(FRMTANIMLIRAPOR == nullptr);
}

void TestTanimliRapor::dataModuleOwnsTheEngine()
{
    {
        TFrm_DataModule_Rapor module;
        QCOMPARE(Frm_DataModule_Rapor, &module);
        QVERIFY(module.engine());
        QCOMPARE(module.engine(), module.frxReport1);
        int calls = 0;
        // A form built with no arguments, as below, is expected to use this binder together with
        // the module's engine.
        module.labelBinder = [&](ReportEngine &) { ++calls; };
        Tasarim_Modu = 1;
        TFRMTANIMLIRAPOR form; // takes the module's engine and binder
        form.show();
        QCOMPARE(form.currentFolder(), m_dir.filePath("Rapor/Barkod"));
        form.selectFile("1.fr3");
        // The real preview opens modally; it is closed as soon as it shows.
        bool previewShown = false;
        // preview() blocks in a modal dialog, so the check and the close are scheduled first and
        // run inside that dialog's event loop.
        QTimer::singleShot(100, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Excluding &form ensures that the browser itself, if it is modal, does not count as
            // the preview.
            previewShown = dialog && dialog != &form;
            if (dialog)
                dialog->reject();
        });
        form.preview();
        QVERIFY(previewShown);
        // One preview in label mode gives exactly one bind.
        QCOMPARE(calls, 1);
        QCOMPARE(module.engine()->fileName(), m_dir.filePath("Rapor/Barkod/1.fr3"));
    }
    // Leaving the scope destroys the module, which leaves Frm_DataModule_Rapor null.
    QVERIFY(Frm_DataModule_Rapor == nullptr);
}

void TestTanimliRapor::startFolderIsInView_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("folder");
    QTest::newRow("labels") << 1 << "Rapor/Barkod";
    QTest::newRow("reports") << 2 << "Rapor";
}

// The folder tree opens on the mode's folder: chosen, its branch expanded and
// scrolled into the visible part, however deep the program's folder lies.
void TestTanimliRapor::startFolderIsInView()
{
    QFETCH(int, mode);
    QFETCH(QString, folder);
    // A program folder among many others, several levels down: the tree must
    // open the branch and scroll, and its listing arrives in the background.
    QTemporaryDir deep;
    const QString program = deep.filePath("opt/nolvar/kurulum/program");
    for (int i = 0; i < 60; ++i) {
        // The padding gives a00 to a59. All of them sort before nolvar, so the chosen branch sits
        // below sixty siblings at the opt level.
        QVERIFY(QDir().mkpath(deep.filePath(QString("opt/a%1").arg(i, 2, 10, QChar('0')))));
        QVERIFY(QDir().mkpath(deep.filePath(QString("opt/nolvar/kurulum/a%1").arg(i))));
    }
    QVERIFY(QDir().mkpath(program + "/Rapor/Barkod"));
    ReportPaths::setProgramFolder(program);
    // The guard restores the shared program folder when the test returns, also after a failed
    // check.
    auto restore = qScopeGuard([this] { ReportPaths::setProgramFolder(m_dir.path()); });
    Tasarim_Modu = mode;
    RecordingEngine engine;
    TFRMTANIMLIRAPOR form(nullptr, &engine, [](ReportEngine &) {});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTreeView *tree = form.folderTree();
    // The test needs a QFileSystemModel, whose filePath maps the current index back to a path.
    auto *dirs = qobject_cast<QFileSystemModel *>(tree->model());
    QVERIFY(dirs);
    const QString wanted = QDir::cleanPath(program + "/" + folder);
    // QFileSystemModel fills in folders in the background, so the current index may settle only
    // after several turns of the event loop.
    QTRY_COMPARE(dirs->filePath(tree->currentIndex()), wanted);
    // The current row's rectangle must lie inside the viewport, so the tree must really have
    // scrolled to it.
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));
    // Every ancestor between the current folder and the root index must be expanded.
    for (QModelIndex p = tree->currentIndex().parent(); p.isValid() && p != tree->rootIndex();
         p = p.parent())
        QVERIFY(tree->isExpanded(p));
}

void TestTanimliRapor::labelFilesShowTheirKind()
{
    Tasarim_Modu = 1;
    RecordingEngine engine;
    TFRMTANIMLIRAPOR form(nullptr, &engine, [](ReportEngine &) {});
    form.show();
    // Each shown text adds a kind after two spaces. 10.fr3, written with no header, is expected to
    // show "(A4)".
    QCOMPARE(form.shownTexts(), QStringList({"1.fr3  (50×30 mm etiket)",
                                             "2.fr3  (A4 3×7 etiket)", "10.fr3  (A4)"}));
    // files() keeps the bare names, so the kind is for display only.
    QCOMPARE(form.files(), QStringList({"1.fr3", "2.fr3", "10.fr3"}));
    form.selectFile("2.fr3");
    QCOMPARE(form.selectedFile(), m_dir.filePath("Rapor/Barkod/2.fr3"));
}

void TestTanimliRapor::deletedFileIsForgotten_data()
{
    // In one row the listing drops the deleted file before the click. In the other the click comes
    // at once, so the click itself must find the file gone.
    QTest::addColumn<bool>("waitForTheList");
    QTest::newRow("the list follows the folder") << true;
    QTest::newRow("chosen again before acting") << false;
}

void TestTanimliRapor::deletedFileIsForgotten()
{
    QFETCH(bool, waitForTheList);
    const QString doomed = m_dir.filePath("Rapor/Barkod/5.fr3");
    // 5.fr3 is created for each row and sorts between 2.fr3 and 10.fr3.
    touch(doomed);
    Tasarim_Modu = 1;
    RecordingEngine engine;
    TFRMTANIMLIRAPOR form(nullptr, &engine, [](ReportEngine &) {});
    form.show();
    form.selectFile("5.fr3");
    QCOMPARE(form.selectedFile(), doomed);
    QVERIFY(QFile::remove(doomed));
    if (waitForTheList)
        QTRY_VERIFY(!form.files().contains("5.fr3"));
    // In both rows the preview goes to 1.fr3, the first file still present, and not to the deleted
    // selection.
    form.findChild<QPushButton *>("btnYazdir")->click();
    QCOMPARE(engine.calls, QStringList{"show:" + m_dir.filePath("Rapor/Barkod/1.fr3")});
    QVERIFY(!form.files().contains("5.fr3"));
    QCOMPARE(form.selectedFile(), m_dir.filePath("Rapor/Barkod/1.fr3"));
}

QTEST_MAIN(TestTanimliRapor)
#include "tst_tanimlirapor.moc"
