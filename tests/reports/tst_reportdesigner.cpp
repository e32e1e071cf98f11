// The designer: a changed template is saved, and loading it again shows the
// change, in the file and in the rendered report.
#include "demodata.h"
#include "reportdesigner.h"
#include "reportengine.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

class TestReportDesigner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DemoData::applyFormats(); }
    void saveAndReloadShowsTheChange();
    void saveAsWritesAnotherFile();
    void previewFollowsTheSource();
    void missingFileStartsANewTemplate();
    void saveFailureKeepsTheText();
};

namespace {
// Returns an empty string when the file cannot be opened, so content comparisons fail instead of
// stopping the test.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// Succeeds whenever the file opens and the write does not report an error, even if zero bytes were
// written.
bool writeAll(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}
} // namespace

void TestReportDesigner::saveAndReloadShowsTheChange()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Rp1.fr3");
    // The template uses the header-plus-HTML format: a "kagit" line, "---", then the body.
    QVERIFY(writeAll(path, "kagit: A5\n---\n<p>Eski başlık {{Fr_Firma.UNVANI}}</p>\n"));
    DemoData::Set data;
    ReportEngine engine;
    // Data is bound before loading, as in the engine tests.
    data.bindAll(engine);
    QVERIFY(engine.load(path));

    ReportDesigner designer(&engine);
    QVERIFY(designer.source().contains("Eski başlık"));
    QVERIFY(!designer.isModified());
    // Setting the source marks the designer modified. Opening the loaded file in the constructor
    // did not.
    designer.setSource(designer.source().replace("Eski başlık", "Yeni başlık"));
    QVERIFY(designer.isModified());
    QString error;
    QVERIFY2(designer.save(&error), qPrintable(error));
    QVERIFY(!designer.isModified());

    QVERIFY(readAll(path).contains("Yeni başlık"));
    // A second engine reads the file from disk, proving the change reached the file and not only
    // memory.
    ReportEngine again;
    data.bindAll(again);
    QVERIFY(again.load(path));
    QVERIFY(again.source().contains("Yeni başlık"));
    QVERIFY(!again.source().contains("Eski başlık"));
    // The shared engine holds the saved template too.
    QVERIFY(engine.source().contains("Yeni başlık"));
}

// saveAs leaves the first file untouched and moves both the designer and the engine to the new
// name.
void TestReportDesigner::saveAsWritesAnotherFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("1.fr3");
    QVERIFY(writeAll(path, "<p>bir</p>"));
    ReportEngine engine;
    QVERIFY(engine.load(path));
    ReportDesigner designer(&engine);
    designer.setSource("<p>iki</p>");
    const QString other = dir.filePath("2.fr3");
    QVERIFY(designer.saveAs(other));
    QCOMPARE(readAll(path), QString("<p>bir</p>"));
    QCOMPARE(readAll(other), QString("<p>iki</p>"));
    QCOMPARE(designer.fileName(), other);
    QCOMPARE(engine.fileName(), other);
}

void TestReportDesigner::previewFollowsTheSource()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.fr3");
    QVERIFY(writeAll(path, "kagit: A6\n---\n<p>x</p>"));
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine);
    QVERIFY(engine.load(path));
    ReportDesigner designer(&engine);
    QCOMPARE(designer.previewPageCount(), 1);
    QVERIFY(designer.statusText().contains("1 sayfa"));

    // Typing is previewed after a pause, without saving.
    designer.editor()->setPlainText("kagit: A6\n---\n{{#Fr_Rapor.satirlar}}<p>{{TARIH}}</p>"
                                    "<p style=\"page-break-after:always\"></p>"
                                    "{{/Fr_Rapor.satirlar}}");
    // Polls for up to 3 s until the delayed preview has rendered. Every row ends with a page
    // break, so three or more pages show the loop ran over several rows.
    QTRY_VERIFY_WITH_TIMEOUT(designer.previewPageCount() >= 3, 3000);
    // The preview worked from the editor's text. The file on disk is still the original.
    QCOMPARE(readAll(path), QString("kagit: A6\n---\n<p>x</p>"));

    designer.editor()->setPlainText("{{#Fr_Rapor.satirlar}}kapanmamış");
    // refreshPreview renders at once instead of waiting for the pause, so the status can be
    // checked right away.
    designer.refreshPreview();
    QVERIFY(designer.statusText().contains("Şablon hatası"));
    // A paper name that does not exist gives a different error from a broken template.
    designer.editor()->setPlainText("kagit: Z9\n---\n<p>x</p>");
    designer.refreshPreview();
    QVERIFY(designer.statusText().contains("geçersiz değer"));

    // The band format: a detail band over the daily rows, then a mistake in it.
    designer.editor()->setPlainText(
        "<sablon surum=\"1\"><sayfa tur=\"rapor\" kagit=\"A5\"/>"
        "<bant tur=\"detay\" yukseklik=\"100\" veri=\"FR_RAPOR\">"
        "<yazi x=\"0\" y=\"0\" en=\"50\" boy=\"5\">{{TARIH}}</yazi></bant></sablon>");
    // The band format is previewed through the same editor. A 100 mm band per row on A5 overflows
    // onto a second page once there are more rows than fit.
    designer.refreshPreview();
    QVERIFY2(designer.previewPageCount() >= 2, qPrintable(designer.statusText()));
    designer.editor()->setPlainText("<sablon surum=\"1\">\n<bant yukseklik=\"yarım\"/></sablon>");
    designer.refreshPreview();
    // The bad height is on the second line, after the newline, and the status must say so.
    QVERIFY2(designer.statusText().contains("2. satır"), qPrintable(designer.statusText()));
    // Clears the modified flag so closing the designer asks no question that would block the test.
    designer.editor()->document()->setModified(false); // no question on close
}

// When the file cannot be loaded, the designer starts a new A4 band template but keeps the
// requested path. The folder is created before saving, and the saved file then loads.
void TestReportDesigner::missingFileStartsANewTemplate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Barkod/12.fr3");
    ReportEngine engine;
    QVERIFY(!engine.load(path));
    ReportDesigner designer(&engine);
    QVERIFY(designer.source().contains("<sablon surum=\"1\""));
    QVERIFY(designer.source().contains("kagit=\"A4\""));
    QCOMPARE(designer.fileName(), path);
    QVERIFY(QDir().mkpath(dir.filePath("Barkod")));
    QVERIFY(designer.save());
    QVERIFY(QFile::exists(path));
    QVERIFY(engine.load(path));
}

// The path's folders do not exist, so saving fails. The error must say so, and the typed text and
// modified flag must survive for another try.
void TestReportDesigner::saveFailureKeepsTheText()
{
    QTemporaryDir dir;
    ReportEngine engine;
    QVERIFY(!engine.load(dir.filePath("yok/klasor/r.fr3")));
    ReportDesigner designer(&engine);
    designer.setSource("<p>değerli iş</p>");
    QString error;
    QVERIFY(!designer.save(&error));
    QVERIFY(error.contains("Şablon kaydedilemedi"));
    QVERIFY(designer.isModified());
    QCOMPARE(designer.source(), QString("<p>değerli iş</p>"));
    // Cleared for the same reason as in previewFollowsTheSource: no close-time question.
    designer.editor()->document()->setModified(false);
}

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
