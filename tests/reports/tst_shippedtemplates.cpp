// Every template that ships in "Rapor" and "Rapor/Barkod" renders over demo
// data without a template error, on the paper it announces, with its data.
#include "demodata.h"
#include "reportengine.h"
#include "reportpaths.h"
#include "bandtemplate.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardItemModel>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestShippedTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void allThirtySevenLabelTemplatesExist();
    void renders_data();
    void renders();
    void labelsLeaveOutAnEmptyUnit_data();
    void labelsLeaveOutAnEmptyUnit();
    void receiptQuantityLineStaysWhole_data();
    void receiptQuantityLineStaysWhole();

private:
    static void setColumn(QStandardItemModel &model, const QString &column, int row,
                          const QVariant &value);

    QTemporaryDir m_dir;
};

void TestShippedTemplates::initTestCase()
{
    // Without pdftotext the whole test is skipped, because every render check reads the PDF text.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the rendered PDF files");
    DemoData::applyFormats();
    // ReportPaths then resolves the reports and labels inside the source tree's installation
    // folder.
    ReportPaths::setProgramFolder(DemoData::sourceDir() + "/installation");
}

void TestShippedTemplates::allThirtySevenLabelTemplatesExist()
{
    // Label files 1 to 37 must exist and 38 must not, so exactly 37 numbered labels ship.
    for (int n = 1; n <= 37; ++n)
        QVERIFY2(QFile::exists(ReportPaths::labelFile(n)), qPrintable(ReportPaths::labelFile(n)));
    QVERIFY(!QFile::exists(ReportPaths::labelFile(38)));
    for (const char *name : {"Satis_Fisi.fr3", "Rp1.fr3", "Rp2.fr3", "RpNolvar2.fr3"})
        QVERIFY2(QFile::exists(ReportPaths::reportFile(name)), name);
}

void TestShippedTemplates::renders_data()
{
    QTest::addColumn<QString>("path");
    // Every .fr3 file under the report folder, subfolders included.
    QDirIterator it(ReportPaths::reportFolder(), {"*.fr3"}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    // Sorted so that the rows keep a stable order. Each row is named by its path relative to the
    // report folder, e.g. one in Barkod starts with "Barkod/".
    paths.sort();
    for (const QString &p : std::as_const(paths))
        QTest::newRow(qPrintable(p.mid(ReportPaths::reportFolder().size() + 1))) << p;
}

void TestShippedTemplates::renders()
{
    QFETCH(QString, path);
    DemoData::Set data;
    ReportEngine engine;
    // Covers every file whose name contains Satis_Fisi, including Satis_Fisi_58.fr3.
    const bool receipt = path.contains("Satis_Fisi");
    data.bindAll(engine, !receipt);
    // The category template also gets the demo category set as Fr_Rapor.
    if (path.endsWith("Rp2.fr3"))
        engine.bind("Fr_Rapor", data.kategori.get());
    QVERIFY(engine.load(path));

    BandTemplate tpl;
    QString error;
    // The template is parsed again here only to read its page setup for the label checks.
    QVERIFY2(BandTemplate::fromXml(engine.source(), &tpl, &error), qPrintable(error));
    const RenderedReport r = engine.prepare();
    // A notice is what the engine gives instead of a rendered report, and its text becomes the
    // failure message.
    QVERIFY2(!r.isNotice, qPrintable(r.noticeText));
    QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join('\n')));
    QVERIFY(r.pageCount() >= 1);
    if (tpl.page.isLabels()) {
        // 2 + 1 + 3 + 1 + 1 copies in the demo list.
        const Band::PageSetup &s = tpl.page;
        // A roll holds one label per page; a sheet holds columns x rows. With 8 labels, a 3 x 7
        // sheet gives (8 + 20) / 21 = 1 page, and a 2 x 1 sheet gives (8 + 1) / 2 = 4 pages.
        const int perPage = s.kind == Band::PageKind::RollLabel ? 1 : s.columns * s.rows;
        QCOMPARE(r.pageCount(), (8 + perPage - 1) / perPage);
        // Labels fit their sheet.
        const QSizeF cell = s.cellMm();
        // The right edge is the left margin plus the cells plus one gap fewer than the columns.
        // For example, a 5 mm margin and 3 cells of 70 mm with 2.5 mm gaps end at 220 mm and would
        // not fit a 210 mm page.
        const double right = s.marginsMm.left() + s.columns * cell.width()
                             + (s.columns - 1) * s.gapMm.width();
        const double bottom = s.marginsMm.top() + s.rows * cell.height()
                              + (s.rows - 1) * s.gapMm.height();
        // The 0.01 mm margin absorbs floating-point rounding in the millimetre sums.
        QVERIFY(right <= s.pageSizeMm().width() + 0.01);
        QVERIFY(bottom <= s.pageSizeMm().height() + 0.01);
    }

    const QString pdf = m_dir.filePath("t.pdf");
    QVERIFY2(engine.exportPdf(pdf), qPrintable(engine.lastError()));
    // simplified() collapses runs of spaces and line breaks into single spaces, so a name broken
    // across lines still matches.
    const QString text = DemoData::pdfText(pdf).simplified();
    if (tpl.page.isLabels()) {
        QCOMPARE(text.count("Siyah Çay 1000 g"), 1);
        QVERIFY2(text.count("Tam Yağlı Süt 1 L") == 2, qPrintable(text));
        QVERIFY(text.contains("189,90"));
        // Barcodes carry their digits: an EAN-13 prints in groups, a QR code
        // template shows the code as text beside it.
        QVERIFY2(text.contains("691234 500033") || text.contains("8691234500033"),
                 qPrintable(text));
    } else if (receipt) {
        QVERIFY(text.contains("309,76"));
        QVERIFY(text.contains("Yıldız Market"));
    } else if (path.endsWith("RpNolvar2.fr3")) {
        QVERIFY(text.contains("IRS-778"));
        QVERIFY(text.contains("154,00"));
        QVERIFY(text.contains("489,90"));
    } else if (path.endsWith("Rp1.fr3")) {
        QVERIFY(text.contains("14.03.2024"));
        QVERIFY(text.contains("6.288,65"));
        QVERIFY(text.contains("4.398,50"));
    } else if (path.endsWith("Rp2.fr3")) {
        QVERIFY(text.contains("(Kategorisiz)"));
        QVERIFY(text.contains("Sebze ve Meyve"));
        QVERIFY(text.contains("6.288,65"));
    }
}

// Finds the column by exact header text, case included, and sets the value in the given row of the
// first match.
void TestShippedTemplates::setColumn(QStandardItemModel &model, const QString &column, int row,
                                     const QVariant &value)
{
    for (int c = 0; c < model.columnCount(); ++c) {
        if (model.headerData(c, Qt::Horizontal).toString() == column) {
            model.setData(model.index(row, c), value);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no column ") + column));
}

void TestShippedTemplates::labelsLeaveOutAnEmptyUnit_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QVariant>("unit");
    // Three cases for each of the 37 labels: a unit, no value at all and a single space. trimmed()
    // treats the space like no unit.
    for (int n = 1; n <= 37; ++n) {
        QTest::addRow("%d, unit given", n) << n << QVariant(QStringLiteral("Koli"));
        QTest::addRow("%d, no unit", n) << n << QVariant();
        QTest::addRow("%d, blank unit", n) << n << QVariant(QStringLiteral(" "));
    }
}

// A label says "Birim: Koli" where its template shows the unit, and nothing
// at all (no bare "Birim:") for a product without one.
void TestShippedTemplates::labelsLeaveOutAnEmptyUnit()
{
    QFETCH(int, number);
    QFETCH(QVariant, unit);
    DemoData::Set data;
    for (int r = 0; r < data.etiket->rowCount(); ++r)
        setColumn(*data.etiket, QStringLiteral("BIRIM"), r, unit);
    ReportEngine engine;
    data.bindAll(engine);
    const QString path = ReportPaths::labelFile(number);
    QVERIFY(engine.load(path));
    const QString pdf = m_dir.filePath(QStringLiteral("birim.pdf"));
    QVERIFY2(engine.exportPdf(pdf), qPrintable(engine.lastError()));
    const QString text = DemoData::pdfText(pdf).simplified();
    // Only templates with the exact text "Birim: {{BIRIM}}" are required to print "Birim: Koli".
    // For an empty unit, every template must print no "Birim" at all.
    const bool showsUnit = engine.source().contains(QStringLiteral("Birim: {{BIRIM}}"));
    if (unit.toString().trimmed().isEmpty())
        QVERIFY2(!text.contains(QStringLiteral("Birim")), qPrintable(text));
    else if (showsUnit)
        QVERIFY2(text.contains(QStringLiteral("Birim: Koli")), qPrintable(text));
}

void TestShippedTemplates::receiptQuantityLineStaysWhole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("amount");
    for (const char *file : {"Satis_Fisi_58.fr3", "Satis_Fisi.fr3"}) {
        QTest::addRow("%s, thousands in the price", file)
            << file << 1.0 << "ADET" << 1234.5 << "1,000 ADET x 1.234,50" << "1.234,50";
        QTest::addRow("%s, long unit", file)
            << file << 12.5 << "PAKET" << 1234.5 << "12,500 PAKET x 1.234,50" << "15.431,25";
        QTest::addRow("%s, a thousand of them", file)
            << file << 1000.0 << "ADET" << 1234.5 << "1.000,000 ADET x 1.234,50"
            << "1.234.500,00";
        QTest::addRow("%s, a long unit name", file)
            << file << 1.0 << "KOLİ (24'LÜ)" << 1234.5 << "1,000 KOLİ (24'LÜ) x 1.234,50"
            << "1.234,50";
        QTest::addRow("%s, large amount", file)
            << file << 999.999 << "ADET" << 99999.99 << "999,999 ADET x 99.999,99"
            << "99.999.890,00";
    }
}

// On the narrow roll the quantity, unit and price stay on one line with the
// line's amount beside them (read with pdftotext -layout, as printed).
void TestShippedTemplates::receiptQuantityLineStaysWhole()
{
    QFETCH(QString, file);
    QFETCH(double, quantity);
    QFETCH(QString, unit);
    QFETCH(double, price);
    QFETCH(QString, line);
    QFETCH(QString, amount);
    DemoData::Set data;
    setColumn(*data.sepet, QStringLiteral("MIKTAR"), 0, quantity);
    setColumn(*data.sepet, QStringLiteral("BIRIM"), 0, unit);
    setColumn(*data.sepet, QStringLiteral("FIYAT"), 0, price);
    // The line amount is rounded to cents as the demo data would hold it: qRound64(q x p x 100) /
    // 100.
    setColumn(*data.sepet, QStringLiteral("TUTAR"), 0, qRound64(quantity * price * 100) / 100.0);
    ReportEngine engine;
    data.bindAll(engine, false);
    QVERIFY(engine.load(ReportPaths::reportFile(file)));
    const QString pdf = m_dir.filePath(QStringLiteral("fis.pdf"));
    QVERIFY2(engine.exportPdf(pdf), qPrintable(engine.lastError()));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    bool found = false;
    // Every printed line that contains the quantity text must end with the amount, and at least
    // one such line must exist.
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        const QString simple = l.simplified();
        if (simple.contains(line)) {
            QVERIFY2(simple.endsWith(amount), qPrintable(l));
            found = true;
        }
    }
    QVERIFY2(found, qPrintable(text));
}

QTEST_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
