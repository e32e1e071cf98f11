// Template header, tag normalisation, value display and copies: the parts
// of the engine that decide what a template means before anything is drawn.
#include "datasetsnapshot.h"
#include "demodata.h"
#include "reportrenderer.h"
#include "reporttemplate.h"
#include "reportvalues.h"
#include "templatetags.h"

#include <QDate>
#include <QStandardItemModel>
#include <QTest>

// Checks the parts that give a template its meaning before drawing. These are header parsing into
// page setup and warnings, tag normalisation, value display text, label copy counts, and reading a
// model into a DatasetSnapshot. Each is called directly with no engine and no rendering, mostly as
// data-driven tables. The expected strings use a comma as decimal separator and a dot for
// grouping, so DemoData::applyFormats runs once before any test.
class TestReportTemplate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DemoData::applyFormats(); }

    void header_data();
    void header();
    void badHeaderLinesAreReportedAndIgnored();
    void textWithoutHeaderIsAllBody();
    void labelCellFromGrid();
    void normalize_data();
    void normalize();
    void displayText_data();
    void displayText();
    void copies_data();
    void copies();
    void snapshotFetchesAllRowsAndCurrentRow();
};

void TestReportTemplate::header_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QSizeF>("pageMm");
    QTest::addColumn<bool>("roll");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");

    // With only a non-page line, the defaults apply: portrait A4, 10 mm margins, and a 0x0 label
    // grid meaning no labels.
    QTest::newRow("default") << "baslik: X\n" << QSizeF(210, 297) << false
                             << QMarginsF(10, 10, 10, 10) << 0 << 0;
    // Four margin values map to left, top, right and bottom, and "yatay" swaps the A4 sides.
    QTest::newRow("A4 landscape") << "kagit: a4\nyon: yatay\nkenar: 12 10 12 14\n"
                                  << QSizeF(297, 210) << false << QMarginsF(12, 10, 12, 14) << 0
                                  << 0;
    // The accented key is accepted. "rulo 80" gives an 80x80 roll page, and two margin values mean
    // horizontal then vertical.
    QTest::newRow("receipt roll 80") << "kağıt: rulo 80\nkenar: 4 3\n" << QSizeF(80, 80) << true
                                     << QMarginsF(4, 3, 4, 3) << 0 << 0;
    // Orientation has no effect on a roll; it stays 58x58.
    QTest::newRow("roll ignores yatay") << "kagit: rulo 58\nyön: yatay\n" << QSizeF(58, 58)
                                        << true << QMarginsF(10, 10, 10, 10) << 0 << 0;
    // An explicit size such as 40x30 is a plain page, not a roll, even with one label per page.
    QTest::newRow("roll label 40x30") << "kagit: 40x30\netiket: 1x1\nkenar: 0\n" << QSizeF(40, 30)
                                      << false << QMarginsF(0, 0, 0, 0) << 1 << 1;
    QTest::newRow("decimal comma sizes") << "kagit: 63,5 x 38,1\n" << QSizeF(63.5, 38.1) << false
                                         << QMarginsF(10, 10, 10, 10) << 0 << 0;
    QTest::newRow("A4 sheet 3x7") << "kagit: A4\netiket: 3x7\nkenar: 0\n" << QSizeF(210, 297)
                                  << false << QMarginsF(0, 0, 0, 0) << 3 << 7;
}

void TestReportTemplate::header()
{
    QFETCH(QString, lines);
    QFETCH(QSizeF, pageMm);
    QFETCH(bool, roll);
    QFETCH(QMarginsF, margins);
    QFETCH(int, columns);
    QFETCH(int, rows);
    // Header lines, the "---" separator, then a body that must come back unchanged.
    const ReportTemplate t = ReportTemplate::parse(lines + "---\n<p>gövde</p>\n");
    QVERIFY2(t.warnings().isEmpty(), qPrintable(t.warnings().join('\n')));
    QCOMPARE(t.setup().pageSizeMm(), pageMm);
    QCOMPARE(t.setup().roll, roll);
    QCOMPARE(t.setup().marginsMm, margins);
    QCOMPARE(t.setup().labelColumns, columns);
    QCOMPARE(t.setup().labelRows, rows);
    QCOMPARE(t.body().trimmed(), QString("<p>gövde</p>"));
}

void TestReportTemplate::badHeaderLinesAreReportedAndIgnored()
{
    const ReportTemplate t = ReportTemplate::parse(
        "kagit: B9\nkenar: bir\nrenk: mavi\netiket: 0x3\nyon: dikey\n---\nx");
    QCOMPARE(t.warnings().size(), 4);
    QVERIFY(t.warnings().at(0).startsWith("1. satır"));
    QVERIFY(t.warnings().at(2).contains("Bilinmeyen ayar: renk"));
    QCOMPARE(t.setup().pageSizeMm(), QSizeF(210, 297)); // defaults kept
    QCOMPARE(t.setup().marginsMm, QMarginsF(10, 10, 10, 10));
    QVERIFY(!t.setup().isLabels());
}

void TestReportTemplate::textWithoutHeaderIsAllBody()
{
    // A "---" further down belongs to the body when HTML comes before it.
    const QString text = "<p>a</p>\n---\n<p>b</p>";
    const ReportTemplate t = ReportTemplate::parse(text);
    QCOMPARE(t.body(), text);
    QVERIFY(t.warnings().isEmpty());
    // The paper name falls back to A4 when there is no header.
    QCOMPARE(t.setup().paperName, QString("A4"));
}

void TestReportTemplate::labelCellFromGrid()
{
    // 3 x 7 on A4 with 5 mm margins and 2 mm gaps: the printable area shared out.
    const ReportTemplate t = ReportTemplate::parse(
        "kagit: A4\nkenar: 5\netiket: 3x7\naralik: 2x1\n---\n");
    const QSizeF cell = t.setup().labelCellMm();
    // Width: 210 − 5 − 5 = 200, minus two 2 mm gaps between three columns = 196, split three ways.
    // Height: 287 minus six 1 mm gaps = 281, split seven ways.
    QCOMPARE(cell.width(), (200.0 - 4.0) / 3);
    QCOMPARE(cell.height(), (287.0 - 6.0) / 7);
    const ReportTemplate fixed = ReportTemplate::parse(
        "etiket: 3x7\netiket_boyut: 70x42,4\n---\n");
    QCOMPARE(fixed.setup().labelCellMm(), QSizeF(70, 42.4));
}

void TestReportTemplate::normalize_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Field and data set names are upper-cased, while the helper words (satirlar, toplam, sira)
    // keep their lower case.
    QTest::newRow("field") << "{{stok_adi}}" << "{{STOK_ADI}}";
    QTest::newRow("dataset field") << "{{ Fr_Firma.unvani }}" << "{{FR_FIRMA.UNVANI}}";
    QTest::newRow("helpers stay") << "{{#Fr_Rapor.satirlar}}{{sira}}{{/Fr_Rapor.satirlar}}"
                                  << "{{#FR_RAPOR.satirlar}}{{sira}}{{/FR_RAPOR.satirlar}}";
    QTest::newRow("sum") << "{{fr_rapor.toplam.tutar_p}}" << "{{FR_RAPOR.toplam.TUTAR_P}}";
    QTest::newRow("triple") << "{{{not}}}" << "{{{NOT}}}";
    // Comments pass through untouched, spaces included.
    QTest::newRow("comment") << "{{! bir not }}" << "{{! bir not }}";
    // Upper case marks ADET as a field, not the lowercase adet helper.
    QTest::newRow("upper helper word is a field") << "{{ADET}}" << "{{ADET}}";
    QTest::newRow("text around") << "a {{x}} b" << "a {{X}} b";
}

void TestReportTemplate::normalize()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(TemplateTags::normalize(in), out);
}

void TestReportTemplate::displayText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("present");
    // Plain text has no grouping and no fixed decimals. Money uses two decimals and quantity
    // three, both with dot grouping.
    QTest::newRow("double") << QVariant(1234.5) << "1234,5" << "1.234,50" << "1.234,500" << true;
    QTest::newRow("int") << QVariant(3) << "3" << "3,00" << "3,000" << true;
    // Zero and null both count as absent, but both still format as zero money.
    QTest::newRow("zero") << QVariant(0.0) << "0" << "0,00" << "0,000" << false;
    QTest::newRow("negative") << QVariant(-2.25) << "-2,25" << "-2,25" << "-2,250" << true;
    QTest::newRow("null") << QVariant() << "" << "0,00" << "0,000" << false;
    // Dates display as dd.MM.yyyy. An empty money value marks rows whose number checks are skipped
    // at the if below.
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "05.03.2024" << "" << "" << true;
    // Whitespace-only text displays as it stands but does not count as present.
    QTest::newRow("blank text") << QVariant(QString("  ")) << "  " << "" << "" << false;
}

void TestReportTemplate::displayText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, plain);
    QFETCH(QString, money);
    QFETCH(QString, quantity);
    QFETCH(bool, present);
    QCOMPARE(ReportValues::displayText(value), plain);
    QCOMPARE(ReportValues::isPresent(value), present);
    if (!money.isEmpty()) {
        QCOMPARE(ReportValues::moneyText(value.toDouble()), money);
        QCOMPARE(ReportValues::quantityText(value.toDouble()), quantity);
    }
}

void TestReportTemplate::copies_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("copies");
    // Whole numbers, whole doubles and numeric text give that many copies. Zero stays zero,
    // negatives clamp to zero, and values are capped at 1000.
    QTest::newRow("int") << QVariant(5) << true << 5;
    QTest::newRow("double") << QVariant(2.0) << true << 2;
    QTest::newRow("text") << QVariant(QString("3")) << true << 3;
    QTest::newRow("zero") << QVariant(0) << true << 0;
    QTest::newRow("negative") << QVariant(-4) << true << 0;
    // A null value, a missing field, or text that is not a number each fall back to one copy.
    QTest::newRow("null") << QVariant() << true << 1;
    QTest::newRow("no such field") << QVariant() << false << 1;
    QTest::newRow("garbage") << QVariant(QString("çok")) << true << 1;
    QTest::newRow("capped") << QVariant(1000000) << true << 1000;
}

void TestReportTemplate::copies()
{
    QFETCH(QVariant, value);
    QFETCH(bool, present);
    QFETCH(int, copies);
    QCOMPARE(ReportRenderer::copiesOf(value, present), copies);
}

namespace {
// A model that hands out its rows in pages, as a database data set does.
class PagedModel : public QStandardItemModel
{
public:
    PagedModel() : QStandardItemModel(0, 2) { setHorizontalHeaderLabels({"id", "Ad"}); }
    // Reports more rows until it holds 250.
    bool canFetchMore(const QModelIndex &) const override { return rowCount() < 250; }
    void fetchMore(const QModelIndex &) override
    {
        // Each fetch adds up to 100 rows, so it takes three fetches to go 0 → 100 → 200 → 250.
        for (int i = 0; i < 100 && rowCount() < 250; ++i) {
            const int n = rowCount();
            appendRow({new QStandardItem(QString::number(n)), new QStandardItem("Ürün")});
            // Stores the id as an int under EditRole, next to its text.
            item(n, 0)->setData(n, Qt::EditRole);
        }
    }
};
} // namespace

void TestReportTemplate::snapshotFetchesAllRowsAndCurrentRow()
{
    PagedModel m;
    // The model starts empty, so row 120 is only in range once the snapshot has fetched every
    // page.
    m.setProperty("currentRow", 120);
    const DatasetSnapshot s = DatasetSnapshot::read(&m);
    QCOMPARE(s.rows.size(), 250);
    // Header labels come back upper-cased, while value() still finds the lower-case "id".
    QCOMPARE(s.fields, QStringList({"ID", "AD"}));
    QCOMPARE(s.currentRow, 120);
    QCOMPARE(s.value(249, "id").toInt(), 249);
    m.setProperty("currentRow", 999); // out of range: first row
    QCOMPARE(DatasetSnapshot::read(&m).currentRow, 0);
    // A null model yields an empty snapshot instead of failing.
    QCOMPARE(DatasetSnapshot::read(nullptr).rows.size(), 0);
}

QTEST_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
