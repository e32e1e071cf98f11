// The band template's XML: what is written reads back the same, and a file
// that cannot be understood says where and why, in Turkish.
#include "bandtemplate.h"

#include <QTest>

using namespace Band;

// Runs three kinds of checks on BandTemplate: a write-read-write round trip, refusal of malformed
// XML with a message naming the line, and the label cell size computed by PageSetup.
class TestBandTemplate : public QObject
{
    Q_OBJECT
private slots:
    void everyPropertySurvivesWritingAndReading();
    void badFilesAreRefusedWithTheLine_data();
    void badFilesAreRefusedWithTheLine();
    void labelCellFollowsTheGrid();
};

// Builds a template that sets many properties away from their defaults. It uses a landscape label
// sheet, fractional sizes, and a text object beside barcode, image, line and rectangle objects.
// The description and text hold '&', '<', '>' and a newline, so the writer must escape them and
// the reader must restore them exactly.
static BandTemplate sample()
{
    BandTemplate t;
    t.title = QStringLiteral("Raf etiketi");
    t.description = QStringLiteral("Deneme & <açıklama>");
    t.page.kind = PageKind::LabelSheet;
    t.page.paperName = QStringLiteral("A4");
    t.page.landscape = true;
    // Top and bottom differ from left and right, so the round trip has to keep the four sides
    // apart rather than one shared value.
    t.page.marginsMm = QMarginsF(5, 9.5, 5, 9.5);
    t.page.columns = 2;
    t.page.rows = 5;
    t.page.labelMm = QSizeF(99, 54);
    t.page.gapMm = QSizeF(2, 2);
    t.page.labelOutline = true;
    t.page.copiesField = QStringLiteral("ADET");

    Section group;
    group.kind = BandKind::GroupHeader;
    group.groupField = QStringLiteral("TARIH");
    group.printWhen = QStringLiteral("!P1.ARALIK");
    Section detail;
    detail.kind = BandKind::Detail;
    detail.dataset = QStringLiteral("FR_FU");
    detail.heightMm = 54;
    detail.canGrow = true;
    detail.alternateBackground = QColor(0xf1, 0xee, 0xf6);
    Object text;
    text.name = QStringLiteral("fiyat");
    text.rectMm = QRectF(1.5, 2.25, 40, 12.5);
    text.text = QStringLiteral("{{SATIS_FIYAT_P}} TL\n< & >");
    text.font = Font{QStringLiteral("DejaVu Serif"), 22.5, true, true, true};
    text.alignment = Qt::AlignRight | Qt::AlignBottom;
    text.fit = TextFit::Shrink;
    text.color = QColor(0xd0, 0, 0);
    text.background = QColor(0xff, 0xd4, 0);
    text.printWhen = QStringLiteral("SATIS_FIYAT");
    Object code;
    code.kind = ObjectKind::Barcode;
    code.rectMm = QRectF(2, 20, 40, 15);
    code.barcode = BarcodeKind::Ean13;
    code.moduleMm = 0.4;
    code.humanReadable = false;
    code.quietZones = false;
    code.text = QStringLiteral("{{BARKOD}}");
    Object logo;
    logo.kind = ObjectKind::Image;
    logo.rectMm = QRectF(50, 2, 30, 10);
    logo.field = QStringLiteral("Fr_Firma.FIRMA_LOGO");
    Object line;
    line.kind = ObjectKind::Line;
    line.rectMm = QRectF(0, 40, 95, 0);
    line.lineWidthMm = 0.5;
    line.lineColor = Qt::blue;
    Object box;
    box.kind = ObjectKind::Rect;
    box.rectMm = QRectF(0, 0, 95, 50);
    box.background = Qt::yellow;
    detail.objects = {text, code, logo, line, box};
    Section summary;
    summary.kind = BandKind::Summary;
    t.sections = {group, detail, summary};
    return t;
}

// Two checks catch different faults. A property that is written but not read makes the second XML
// differ from the first. A value that is read back rounded or altered makes the read template
// unequal to the sample.
void TestBandTemplate::everyPropertySurvivesWritingAndReading()
{
    const BandTemplate t = sample();
    const QString xml = t.toXml();
    QVERIFY(BandTemplate::isBandXml(xml));
    // The version attribute must directly follow the root element's name, in the form the reader
    // checks.
    QVERIFY(xml.contains(QStringLiteral("<sablon surum=\"1\"")));
    BandTemplate back;
    QString error;
    QVERIFY2(BandTemplate::fromXml(xml, &back, &error), qPrintable(error));
    QCOMPARE(back.toXml(), xml);
    QVERIFY(back == t);

    // A fresh template from newReport must also survive the trip, so default values are covered as
    // well as the sample's.
    const BandTemplate fresh = BandTemplate::newReport();
    QVERIFY(BandTemplate::fromXml(fresh.toXml(), &back, &error));
    QVERIFY(back == fresh);
}

// Each row pairs a malformed file with a fragment its error must contain. The test method also
// requires every message to contain "satır".
void TestBandTemplate::badFilesAreRefusedWithTheLine_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");
    // Header-plus-HTML text, the other template format used by the designer tests, is not XML and
    // must be refused outright.
    QTest::newRow("not xml") << "kagit: A4\n---\n<p>x</p>" << "XML okunamadı";
    QTest::newRow("other root") << "<rapor surum=\"1\"/>" << "<sablon>";
    QTest::newRow("newer version") << "<sablon surum=\"2\"/>" << "sürümü desteklenmiyor";
    // A missing version is refused with the same message as an unsupported one.
    QTest::newRow("no version") << "<sablon/>" << "sürümü desteklenmiyor";
    QTest::newRow("bad number") << "<sablon surum=\"1\">\n<bant tur=\"detay\" yukseklik=\"on\"/>"
                                   "</sablon>"
                                << "2. satır";
    QTest::newRow("bad band") << "<sablon surum=\"1\"><bant tur=\"orta\"/></sablon>"
                              << "\"tur\" bilinmiyor: orta";
    QTest::newRow("object outside band") << "<sablon surum=\"1\"><yazi/></sablon>"
                                         << "beklenmeyen öğe <yazi>";
    QTest::newRow("bad colour") << "<sablon surum=\"1\"><bant><yazi renk=\"mor-ish\"/></bant>"
                                   "</sablon>"
                                << "renk değil";
    QTest::newRow("bad margins") << "<sablon surum=\"1\"><sayfa kenar=\"1 2\"/></sablon>"
                                 << "kenar bir ya da dört";
    QTest::newRow("bad flag") << "<sablon surum=\"1\"><bant buyur=\"belki\"/></sablon>"
                              << "evet ya da hayır";
}

// fromXml gets a filled template. After a failure it must be reset to a default BandTemplate, not
// left holding the sample or a half-read file.
void TestBandTemplate::badFilesAreRefusedWithTheLine()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);
    BandTemplate t = sample();
    QString error;
    QVERIFY(!BandTemplate::fromXml(xml, &t, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("satır")), qPrintable(error));
    QVERIFY(t == BandTemplate());
}

void TestBandTemplate::labelCellFollowsTheGrid()
{
    PageSetup p;
    p.kind = PageKind::LabelSheet;
    p.marginsMm = QMarginsF(10, 10, 10, 10);
    p.columns = 2;
    p.rows = 4;
    p.gapMm = QSizeF(2, 3);
    // No label size is set, so the cell is derived from the paper, which the last check shows is
    // 210 x 297 mm upright. Width: (210 - 10 - 10 - 2) / 2 = 94. Height: (297 - 20 - 3 gaps x 3) /
    // 4 = 268 / 4 = 67.
    QCOMPARE(p.cellMm(), QSizeF(94, (277 - 9) / 4.0));
    p.labelMm = QSizeF(90, 60);
    // An explicit label size replaces the computed cell, even though the grid would give 94 x 67.
    QCOMPARE(p.cellMm(), QSizeF(90, 60));
    p.landscape = true;
    // Landscape swaps the paper's width and height.
    QCOMPARE(p.pageSizeMm(), QSizeF(297, 210));
}

// Only values, XML and comparisons are involved, so no GUI application is created.
QTEST_GUILESS_MAIN(TestBandTemplate)
#include "tst_bandtemplate.moc"
