// Every shipped label template printed for a product with a long name and a
// four-digit price, at the resolution of a thermal label printer: the price
// stays on one line and the barcode still scans.
#include "demodata.h"
#include "reportengine.h"
#include "reportpaths.h"
#include "reportvalues.h"

#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestLabelTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void weighedUnits_data();
    void weighedUnits();
    void priceStaysWholeAndBarcodeScans_data();
    void priceStaysWholeAndBarcodeScans();
    void weighedProductShowsPricePerUnit_data();
    void weighedProductShowsPricePerUnit();
    void barcodeNeverShrinksBelowScannable_data();
    void barcodeNeverShrinksBelowScannable();

private:
    // Holds every PDF and PNG the tests write. It lives as long as the test object and is removed
    // with it.
    QTemporaryDir m_dir;
};

namespace {
// A name long enough to need wrapping on label widths, with Turkish letters, so the price has to
// stay whole next to it.
const QString longName = QStringLiteral(
    "Organik Taş Değirmen Tam Buğday Unu Ekstra Lüks Aile Boyu Kâğıt Paket 5 kg");
// A valid EAN-13: the check digit of 869123450001 is 9, so Auto prints it as EAN-13.
const QString ean = QStringLiteral("8691234500019");

// Builds a one-row model whose header names are the field names the templates refer to. The price
// is stored as a number, so its text comes from the formats set in initTestCase.
std::unique_ptr<QStandardItemModel> oneProduct(const QString &name, double price,
                                               const QString &unit)
{
    auto m = std::make_unique<QStandardItemModel>(1, 7);
    const QStringList cols{"STOK_ADI", "BARKOD", "SATIS_FIYAT", "BIRIM", "BASIM_ADEDI",
                           "OZELALAN1", "OZELALAN2"};
    const QVariantList values{name, ean, price, unit, 1, "Yerli", "SKT 20.04.2027"};
    for (int c = 0; c < cols.size(); ++c) {
        m->setHeaderData(c, Qt::Horizontal, cols[c]);
        m->setData(m->index(0, c), values[c], Qt::EditRole);
    }
    return m;
}

// Runs zbarimg with raw output and returns what it printed. The result is empty if the tool fails
// or does not finish within 30 s. Callers use contains() because the output can end in a newline
// or list more than one code.
QString decode(const QString &png)
{
    QProcess p;
    p.start("zbarimg", {"-q", "--raw", png});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// Both external tools are required, so the whole case is skipped without them. The program folder
// points at the source tree's installation folder, where labelFile and reportFile find the shipped
// templates.
void TestLabelTemplates::initTestCase()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()
        || QStandardPaths::findExecutable("zbarimg").isEmpty())
        QSKIP("pdftotext (poppler-utils) and zbarimg (zbar-tools) are needed");
    DemoData::applyFormats();
    ReportPaths::setProgramFolder(DemoData::sourceDir() + "/installation");
    QVERIFY(m_dir.isValid());
}

void TestLabelTemplates::weighedUnits_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("weighed");
    for (const char *u : {"KG", "kg", "Kg.", "KİLO", "kilo", "Kilo", "KILO", "kılo",
                          "KILOGRAM", "kilogram", "GR", "gr", "GRAM", "Gram", "LT", "lt",
                          "LİTRE", "litre", "Litre", " kg "})
        QTest::newRow(u) << QString::fromUtf8(u) << true;
    // "KGR" and "Lİ" are rejected, so a unit is not matched by prefix alone. An empty unit counts
    // as not weighed.
    for (const char *u : {"Adet", "ADET", "Paket", "Koli", "", "M", "Metre", "KGR", "Lİ"})
        QTest::newRow(u) << QString::fromUtf8(u) << false;
}

void TestLabelTemplates::weighedUnits()
{
    QFETCH(QString, unit);
    QFETCH(bool, weighed);
    QCOMPARE(ReportValues::isWeighedUnit(unit), weighed);
    // A per-unit price text is produced exactly for weighed units and is empty otherwise.
    QCOMPARE(ReportValues::unitPriceText(49.9, unit).isEmpty(), !weighed);
}

void TestLabelTemplates::priceStaysWholeAndBarcodeScans_data()
{
    QTest::addColumn<int>("number");
    // One row per shipped label template, numbered 1 to 37 as labelFile expects.
    for (int n = 1; n <= 37; ++n)
        QTest::newRow(qPrintable(QString("%1.fr3").arg(n))) << n;
}

void TestLabelTemplates::priceStaysWholeAndBarcodeScans()
{
    QFETCH(int, number);
    // 1499.90 must print as "1.499,90 TL", with a thousands dot and a decimal comma, on a single
    // line of the extracted text.
    auto model = oneProduct(longName, 1499.90, "Adet");
    ReportEngine engine;
    engine.bind("Fr_FU", model.get());
    QVERIFY(engine.load(ReportPaths::labelFile(number)));
    const QString pdf = m_dir.filePath(QString("%1.pdf").arg(number));
    QVERIFY2(engine.exportPdf(pdf), qPrintable(engine.lastError()));
    QCOMPARE(DemoData::pdfPageCount(pdf), 1);
    const QString text = DemoData::pdfText(pdf);
    QVERIFY2(text.contains("1.499,90 TL"), qPrintable(text));
    QVERIFY2(text.contains("Organik"), qPrintable(text));

    // 203 dpi is the thermal printer resolution from the file header. At that size the barcode
    // must still decode.
    const QList<QImage> pages = engine.renderPages(203);
    QCOMPARE(pages.size(), 1);
    const QString png = m_dir.filePath(QString("%1.png").arg(number));
    QVERIFY(pages.first().save(png));
    const QString scanned = decode(png);
    QVERIFY2(scanned.contains(ean), qPrintable(QString("%1: '%2'").arg(png, scanned)));
}

void TestLabelTemplates::weighedProductShowsPricePerUnit_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shown");
    // The unit is printed upper-cased by Turkish rules: "Kilo" becomes "KİLO" and "litre" becomes
    // "LİTRE", each with a dotted capital İ.
    QTest::newRow("roll, kg") << 1 << "kg" << "49,90 TL / KG";
    QTest::newRow("sheet, Kilo") << 21 << "Kilo" << "49,90 TL / KİLO";
    QTest::newRow("shelf, litre") << 16 << "litre" << "49,90 TL / LİTRE";
    QTest::newRow("piece") << 1 << "Adet" << "49,90 TL";
}

void TestLabelTemplates::weighedProductShowsPricePerUnit()
{
    QFETCH(int, number);
    QFETCH(QString, unit);
    QFETCH(QString, shown);
    auto model = oneProduct("Domates", 49.9, unit);
    ReportEngine engine;
    engine.bind("Fr_FU", model.get());
    QVERIFY(engine.load(ReportPaths::labelFile(number)));
    const QString pdf = m_dir.filePath("weighed.pdf");
    QVERIFY2(engine.exportPdf(pdf), qPrintable(engine.lastError()));
    const QString text = DemoData::pdfText(pdf);
    QVERIFY2(text.contains(shown), qPrintable(text));
    // For a piece unit, no per-unit suffix may appear anywhere on the label.
    if (!shown.contains('/'))
        QVERIFY2(!text.contains("TL /"), qPrintable(text));
}

void TestLabelTemplates::barcodeNeverShrinksBelowScannable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("boxWidth");
    // Widths are in mm. The shipped template's box is 37 mm wide, and the others are far narrower
    // than the codes need.
    QTest::newRow("EAN-13 in a roomy box") << "ean13" << ean << 37.0;
    QTest::newRow("EAN-13 in a box too narrow") << "ean13" << ean << 12.0;
    QTest::newRow("EAN-8 in a box too narrow") << "ean8" << "96385074" << 8.0;
    QTest::newRow("Code 128 in a box too narrow") << "code128" << "MGZ123" << 10.0;
    QTest::newRow("QR in a small box") << "qr" << ean << 6.0;
}

// A 40 x 30 label whose barcode box is too small: the code keeps a module of
// at least 0.25 mm (two dots at 203 dpi) and still scans.
void TestLabelTemplates::barcodeNeverShrinksBelowScannable()
{
    QFETCH(QString, kind);
    QFETCH(QString, code);
    QFETCH(double, boxWidth);
    auto model = oneProduct("Deneme", 1.0, "Adet");
    // Column 1 is BARKOD, so the row now carries the code under test instead of the shared EAN.
    model->setData(model->index(0, 1), code);
    // A 40 x 30 roll label with no margin and one 30 mm detail band. The barcode box is centred
    // across the 40 mm width: x = 20 - width / 2, so a 12 mm box starts at 14 mm. It asks for a
    // 0.33 mm module.
    const QString xml = QString(
        "<sablon surum=\"1\"><sayfa tur=\"rulo-etiket\" boyut=\"40x30\" kenar=\"0\"/>"
        "<bant tur=\"detay\" yukseklik=\"30\" veri=\"FR_FU\">"
        "<barkod x=\"%1\" y=\"4\" en=\"%2\" boy=\"14\" tur=\"%3\" modul=\"0.33\">"
        "{{BARKOD}}</barkod></bant></sablon>")
                            .arg(20 - boxWidth / 2)
                            .arg(boxWidth)
                            .arg(kind);
    ReportEngine engine;
    engine.bind("Fr_FU", model.get());
    // The template is given as text, so no file is loaded.
    engine.setSource(xml);
    const QList<QImage> pages = engine.renderPages(203);
    QCOMPARE(pages.size(), 1);
    const QString png = m_dir.filePath("kucuk.png");
    QVERIFY(pages.first().save(png));
    const QString scanned = decode(png);
    QVERIFY2(scanned.contains(code), qPrintable(scanned));
}

QTEST_MAIN(TestLabelTemplates)
#include "tst_labeltemplates.moc"
