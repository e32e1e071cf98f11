// Band templates over known data: texts and formats, sums per group and in
// total, conditions, page breaks with repeated headers and page numbers,
// receipt rolls as long as their content, labels and their copies, and the
// preview that prints on the template's own paper.
#include "demodata.h"
#include "reportengine.h"
#include "reportpaths.h"
#include "reportpreviewdialog.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Renders small band templates through ReportEngine into PDFs in a temporary folder and checks the
// extracted text, page counts and paper sizes against hand-computed expectations. Each test builds
// QStandardItemModel tables with the local table helper, binds them to the engine by dataset name,
// loads a template and then renders it through the folder's pdf call. Some tests change the bound
// models after loading and render again, so the engine is expected to read the models at render
// time. The preview test also drives ReportPreviewDialog with key presses and prints it to a PDF
// printer.
class TestBandRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void textsSumsAndConditions();
    void groupsSumTheirOwnRows();
    void longReportRepeatsHeadersAndNumbersPages();
    void rollFollowsItsContent_data();
    void rollFollowsItsContent();
    void labelSheets_data();
    void labelSheets();
    void brokenXmlShowsWhere();
    void reportsPrintTheirRangeAndCashier_data();
    void reportsPrintTheirRangeAndCashier();
    void previewPagesByKeyAndPrintsOnTemplatePaper();
    void companyLogoFillsItsBox();

private:
    // Holds the written templates and rendered PDFs: write returns a template path, pdf(engine,
    // name) renders to name.pdf there, and filePath reaches that file afterwards.
    DemoData::RenderFolder m_dir;
};

namespace {
// Builds a model whose horizontal headers are the column names the templates refer to. Values go
// in with EditRole; a row shorter than cols leaves its missing cells as invalid QVariants through
// QVariantList::value.
std::unique_ptr<QStandardItemModel> table(const QStringList &cols, const QList<QVariantList> &rows)
{
    auto m = std::make_unique<QStandardItemModel>(int(rows.size()), int(cols.size()));
    for (int c = 0; c < cols.size(); ++c)
        m->setHeaderData(c, Qt::Horizontal, cols[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < cols.size(); ++c)
            m->setData(m->index(r, c), rows[r].value(c), Qt::EditRole);
    return m;
}

// Wraps the page attributes in an empty sayfa element and appends the band markup, so each test
// writes only what differs.
QString page(const QString &attrs, const QString &bands)
{
    return QStringLiteral("<sablon surum=\"1\" baslik=\"Deneme\"><sayfa %1/>%2</sablon>")
        .arg(attrs, bands);
}

// Gives every text one fixed 180 x 5 box at 9 points with sigdir set to kucult; extra goes in as
// raw attributes, which lets a test attach a kosul to a single text.
QString text(const QString &content, const QString &extra = {})
{
    return QStringLiteral("<yazi x=\"0\" y=\"0\" en=\"180\" boy=\"5\" punto=\"9\" "
                          "sigdir=\"kucult\" %1>%2</yazi>")
        .arg(extra, content);
}
} // namespace

void TestBandRender::initTestCase()
{
    // Skips the whole class when the PDF tools are missing, because every check reads rendered
    // PDFs back through them.
    if (const char *why = DemoData::missingPdfTools())
        QSKIP(why);
    QVERIFY(m_dir.isValid());
    DemoData::prepareRendering();
}

void TestBandRender::textsSumsAndConditions()
{
    // The NOT column covers three cases for the condition band: a real note, a null value and a
    // single space.
    auto rows = table({"STOK_ADI", "MIKTAR", "TUTAR", "NOT"}, {{"Süt", 2.0, 49.0, "soğuk"},
                                                               {"Ekmek", 1.5, 1234.5, QVariant()},
                                                               {"Çay", 0.25, 0.1, " "}});
    auto firm = table({"UNVANI"}, {{"Eski Firma"}, {"Yıldız Market"}});
    // The header reads firma.unvani, and the expected "[Yıldız Market]" shows that currentRow
    // selects the second row rather than the first.
    firm->setProperty("currentRow", 1);
    ReportEngine engine;
    engine.bind("Satir", rows.get());
    engine.bind("Firma", firm.get());
    // Dataset and field names appear in other cases than they were bound with (Satir, SATIR,
    // satir, firma), and the expected lines rely on these matching.
    QVERIFY(engine.load(m_dir.write(
        "t.fr3", page("tur=\"rapor\" kagit=\"A5\"",
                      "<bant tur=\"rapor-basi\" yukseklik=\"6\">" + text("[{{firma.unvani}}]")
                          + "</bant>"
                            "<bant tur=\"detay\" yukseklik=\"6\" veri=\"SATIR\">"
                          + text("{{sira}}. {{STOK_ADI}} {{MIKTAR_M}} = {{TUTAR_P}}")
                          + "</bant>"
                            "<bant tur=\"detay\" yukseklik=\"6\" veri=\"SATIR\" kosul=\"NOT\">"
                          + text("not: {{NOT}}")
                          + "</bant>"
                            "<bant tur=\"ozet\" yukseklik=\"6\">"
                          + text("TOPLAM {{Satir.toplam.TUTAR_P}} / {{satir.adet}} satır")
                          + "</bant>"
                            "<bant tur=\"ozet\" yukseklik=\"6\">"
                          + text("boş", "kosul=\"!Satir.adet\"") + "</bant>"))));
    const QString out = DemoData::pdfText(m_dir.pdf(engine, "t"));
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), "[Yıldız Market]");
    // The _M suffix is expected to give three decimals and _P two, with a comma as the decimal
    // mark and a dot between thousands, as in 1.234,50.
    QCOMPARE(lines.value(1), "1. Süt 2,000 = 49,00");
    QCOMPARE(lines.value(2), "not: soğuk");
    QCOMPARE(lines.value(3), "2. Ekmek 1,500 = 1.234,50");
    QCOMPARE(lines.value(4), "3. Çay 0,250 = 0,10"); // a blank note is no note
    // 49 + 1234.5 + 0.1 = 1283.6, which prints as 1.283,60; adet counts all 3 rows, including
    // those whose note band stays hidden.
    QCOMPARE(lines.value(5), "TOPLAM 1.283,60 / 3 satır");
    // The band conditioned on !Satir.adet must stay hidden while there are rows.
    QVERIFY(!out.contains("boş"));
    // A5 is expected as 148 x 210 mm.
    QCOMPARE(DemoData::pdfPageSizeMm(m_dir.filePath("t.pdf")).toSize(), QSize(148, 210));

    // With every row removed, the same engine renders again: the sum must fall to 0,00 with 0
    // rows, and the negated condition must now show its band.
    rows->removeRows(0, 3);
    const QString empty = DemoData::pdfText(m_dir.pdf(engine, "t0"));
    QVERIFY2(empty.contains("TOPLAM 0,00 / 0 satır") && empty.contains("boş"),
             qPrintable(empty));
}

void TestBandRender::groupsSumTheirOwnRows()
{
    // Rows are already ordered by GUN, so each run of equal days forms one group: two rows, then
    // one, then three.
    auto rows = table({"GUN", "CIRO"}, {{"01.03", 10.0},
                                        {"01.03", 5.5},
                                        {"02.03", 100.0},
                                        {"03.03", 1.25},
                                        {"03.03", 1.25},
                                        {"03.03", 2.5}});
    ReportEngine engine;
    engine.bind("R", rows.get());
    QVERIFY(engine.load(m_dir.write(
        "g.fr3", page("tur=\"rapor\" kagit=\"A4\"",
                      "<bant tur=\"grup-basi\" yukseklik=\"6\" grup=\"GUN\">"
                          + text("Gün {{GUN}}")
                          + "</bant>"
                            "<bant tur=\"detay\" yukseklik=\"6\" veri=\"R\">"
                          + text("{{sira}}) {{CIRO_P}}")
                          + "</bant>"
                            "<bant tur=\"grup-sonu\" yukseklik=\"6\">"
                          + text("ara {{R.toplam.CIRO_P}} ({{R.adet}})")
                          + "</bant><bant tur=\"ozet\" yukseklik=\"6\">"
                          + text("genel {{R.toplam.CIRO_P}}") + "</bant>"))));
    // Worked totals: 10 + 5.5 = 15.5, then 100, then 1.25 + 1.25 + 2.5 = 5, and 120.5 overall.
    // Inside a group-sonu band R.toplam and R.adet cover only that group, while sira keeps
    // counting across groups.
    const QStringList lines = DemoData::pdfText(m_dir.pdf(engine, "g")).split('\n', Qt::SkipEmptyParts);
    const QStringList expected{"Gün 01.03",   "1) 10,00",  "2) 5,50",        "ara 15,50 (2)",
                               "Gün 02.03",   "3) 100,00", "ara 100,00 (1)", "Gün 03.03",
                               "4) 1,25",     "5) 1,25",   "6) 2,50",        "ara 5,00 (3)",
                               "genel 120,50"};
    // Only the leading lines are compared, so anything printed after the summary does not matter.
    QCOMPARE(lines.mid(0, expected.size()), expected);
}

void TestBandRender::longReportRepeatsHeadersAndNumbersPages()
{
    QList<QVariantList> data;
    for (int i = 1; i <= 100; ++i)
        data << QVariantList{QStringLiteral("Satır %1").arg(i), 1.0};
    auto rows = table({"AD", "TUTAR"}, data);
    ReportEngine engine;
    engine.bind("R", rows.get());
    // A5 with 10 mm margins: 190 mm, less 10 header, 6 footer: 17 rows of 10 mm a page.
    QVERIFY(engine.load(
        m_dir.write("l.fr3", page("tur=\"rapor\" kagit=\"A5\" kenar=\"10\"",
                            "<bant tur=\"sayfa-basi\" yukseklik=\"10\">" + text("BAŞLIK")
                                + "</bant>"
                                  "<bant tur=\"detay\" yukseklik=\"10\" veri=\"R\">"
                                + text("{{AD}}")
                                + "</bant>"
                                  "<bant tur=\"ozet\" yukseklik=\"10\">"
                                + text("TOPLAM {{R.toplam.TUTAR_P}}")
                                + "</bant>"
                                  "<bant tur=\"sayfa-sonu\" yukseklik=\"6\">"
                                + text("Sayfa {{sayfa}} / {{sayfalar}}") + "</bant>"))));
    const QString file = m_dir.pdf(engine, "l");
    // 17 × 5 = 85 rows fill five pages, and the last 15 rows plus the summary make 16 bands on the
    // sixth.
    QCOMPARE(DemoData::pdfPageCount(file), 6); // 100 rows and the summary, 17 a page
    const QString text = DemoData::pdfText(file);
    // The page header must repeat on every page, and sayfalar must already know the total of 6
    // while page 1 prints.
    QCOMPARE(text.count("BAŞLIK"), 6);
    QVERIFY(text.contains("Sayfa 1 / 6") && text.contains("Sayfa 6 / 6"));
    // Page 2 holds rows 18 to 34; the trailing newline keeps "Satır 3" or "Satır 180" style
    // prefixes from matching by accident.
    const QString second = DemoData::pdfText(file, 2, 2);
    QVERIFY2(second.contains("Satır 18\n") && second.contains("Satır 34\n")
                 && !second.contains("Satır 35\n"),
             qPrintable(second));
    QVERIFY(DemoData::pdfText(file, 6, 6).contains("TOPLAM 100,00"));
}

void TestBandRender::rollFollowsItsContent_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("heightMm");
    // 3 top + 10 header + 5 per line + 8 bottom, never below the 60 mm given.
    QTest::newRow("short receipt keeps the least length") << 2 << 60.0;
    QTest::newRow("ten lines") << 10 << 71.0;
    QTest::newRow("a hundred lines") << 100 << 521.0;
}

void TestBandRender::rollFollowsItsContent()
{
    QFETCH(int, lines);
    QFETCH(double, heightMm);
    QList<QVariantList> data;
    for (int i = 0; i < lines; ++i)
        data << QVariantList{QStringLiteral("Ürün %1").arg(i)};
    auto rows = table({"STOK_ADI"}, data);
    ReportEngine engine;
    engine.bind("Fr_Rapor", rows.get());
    QVERIFY(engine.load(
        m_dir.write("r.fr3", page("tur=\"rulo\" boyut=\"58x60\" kenar=\"2 3 2 8\"",
                            "<bant tur=\"sayfa-basi\" yukseklik=\"10\">" + text("FİŞ")
                                + "</bant>"
                                  "<bant tur=\"detay\" yukseklik=\"5\" veri=\"FR_RAPOR\">"
                                + text("{{STOK_ADI}}") + "</bant>"))));
    const QString file = m_dir.pdf(engine, "r");
    // A roll grows into a single long page instead of breaking, whatever its length.
    QCOMPARE(DemoData::pdfPageCount(file), 1);
    const QSizeF size = DemoData::pdfPageSizeMm(file);
    // Width comes from the 58 in boyut; half a millimetre absorbs rounding in the PDF size.
    QVERIFY2(qAbs(size.width() - 58) < 0.5 && qAbs(size.height() - heightMm) < 0.5,
             qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
    QCOMPARE(DemoData::pdfText(file).count("Ürün"), lines);
}

void TestBandRender::labelSheets_data()
{
    QTest::addColumn<QString>("pageAttrs");
    QTest::addColumn<QList<int>>("copies");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSizeF>("paperMm");
    // Copy counts 2 + 1 + 3 give 6 labels, and a roll label prints each one on its own 40 x 30
    // page.
    QTest::newRow("roll: a label a page") << "tur=\"rulo-etiket\" boyut=\"40x30\" kenar=\"0\""
                                          << QList<int>{2, 1, 3} << 6 << QSizeF(40, 30);
    // A row with 0 copies prints nothing, so only the middle row's 2 labels remain, as 2 pages.
    QTest::newRow("roll: no copies, none printed")
        << "tur=\"rulo-etiket\" boyut=\"50x30\" kenar=\"0\"" << QList<int>{0, 2, 0} << 2
        << QSizeF(50, 30);
    // A 3 x 7 grid holds 21 labels a sheet, so 20 + 5 = 25 labels need two A4 sheets.
    QTest::newRow("A4 3x7: 25 labels on two sheets")
        << "tur=\"etiket-yaprak\" kagit=\"A4\" kenar=\"5\" izgara=\"3x7\"" << QList<int>{20, 5}
        << 2 << QSizeF(210, 297);
    // yon="yatay" swaps A4 to 297 x 210, and the 2 x 2 grid holds 4 a sheet, so 4 + 1 = 5 labels
    // take two sheets.
    QTest::newRow("A4 landscape 2x2 with gaps")
        << "tur=\"etiket-yaprak\" kagit=\"A4\" yon=\"yatay\" kenar=\"5\" izgara=\"2x2\" "
           "aralik=\"2x2\""
        << QList<int>{4, 1} << 2 << QSizeF(297, 210);
}

void TestBandRender::labelSheets()
{
    QFETCH(QString, pageAttrs);
    QFETCH(QList<int>, copies);
    QFETCH(int, pages);
    QFETCH(QSizeF, paperMm);
    QList<QVariantList> data;
    int total = 0;
    for (int i = 0; i < copies.size(); ++i) {
        // BASIM_ADEDI carries each row's copy count.
        data << QVariantList{QStringLiteral("Ürün%1").arg(i), copies[i]};
        total += copies[i];
    }
    auto rows = table({"STOK_ADI", "BASIM_ADEDI"}, data);
    ReportEngine engine;
    engine.bind("Fr_FU", rows.get());
    QVERIFY(engine.load(
        m_dir.write("e.fr3", page(pageAttrs, "<bant tur=\"detay\" yukseklik=\"20\" veri=\"FR_FU\">"
                                       "<yazi x=\"1\" y=\"1\" en=\"30\" boy=\"5\" punto=\"8\">"
                                       "#{{STOK_ADI}}#</yazi></bant>"))));
    const QString file = m_dir.pdf(engine, "e");
    QCOMPARE(DemoData::pdfPageCount(file), pages);
    const QSizeF size = DemoData::pdfPageSizeMm(file);
    QVERIFY2(qAbs(size.width() - paperMm.width()) < 0.5
                 && qAbs(size.height() - paperMm.height()) < 0.5,
             qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
    const QString text = DemoData::pdfText(file);
    // Every label prints two '#' marks, so their count checks the total number of labels, and the
    // per-row count checks the copies of each item.
    QCOMPARE(text.count('#'), 2 * total);
    for (int i = 0; i < copies.size(); ++i)
        QCOMPARE(text.count(QStringLiteral("#Ürün%1#").arg(i)), copies[i]);
}

void TestBandRender::brokenXmlShowsWhere()
{
    ReportEngine engine;
    // x="bir" is not a number on the third line of the markup. load still succeeds, and the
    // failure only appears when the template is prepared.
    QVERIFY(engine.load(m_dir.write("bozuk.fr3", "<sablon surum=\"1\">\n<bant tur=\"detay\">\n"
                                           "<yazi x=\"bir\"/></bant></sablon>")));
    const RenderedReport r = engine.prepare();
    // The notice must name both the line and the template file, so the user can find the broken
    // spot.
    QVERIFY(r.isNotice);
    QVERIFY2(r.noticeText.contains("3. satır") && r.noticeText.contains("bozuk.fr3"),
             qPrintable(r.noticeText));
    const QString text = DemoData::pdfText(m_dir.pdf(engine, "bozuk"));
    // Rendering a broken template still yields a PDF, carrying the notice text instead of the
    // report.
    QVERIFY2(text.contains("Şablon okunamadı"), qPrintable(text));
}

void TestBandRender::reportsPrintTheirRangeAndCashier_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("dataset");
    QTest::newRow("detailed") << "RpNolvar2.fr3"
                              << "R1";
    QTest::newRow("daily") << "Rp1.fr3"
                           << "Fr_Rapor";
    QTest::newRow("per category") << "Rp2.fr3"
                                  << "Fr_Rapor";
}

void TestBandRender::reportsPrintTheirRangeAndCashier()
{
    QFETCH(QString, file);
    QFETCH(QString, dataset);
    DemoData::Set data;
    ReportEngine engine;
    // bindAll supplies the demo datasets. Rp2 then binds Fr_Rapor to the category data, after
    // bindAll so that this binding is the later one.
    data.bindAll(engine);
    if (file == "Rp2.fr3")
        engine.bind("Fr_Rapor", data.kategori.get());
    QVERIFY(engine.load(ReportPaths::reportFile(file)));
    const QString without = DemoData::pdfText(m_dir.pdf(engine, "p0"));
    // With no P1 dataset bound, neither the date range line nor the cashier line may appear.
    QVERIFY(!without.contains("Tarih Aralığı") && !without.contains("Kasiyer"));

    auto p1 = table({"ARALIK", "KASIYER"}, {{"01.03.2024 - 15.03.2024", "Ayşe Kılıç"}});
    engine.bind("P1", p1.get());
    const QString with = DemoData::pdfText(m_dir.pdf(engine, "p1"));
    QVERIFY2(with.contains("Tarih Aralığı: 01.03.2024 - 15.03.2024"), qPrintable(with));
    QVERIFY2(with.contains("Kasiyer: Ayşe Kılıç"), qPrintable(with));

    // Clearing only KASIYER must drop the cashier line while the range line stays.
    p1->setData(p1->index(0, 1), QString());
    const QString noCashier = DemoData::pdfText(m_dir.pdf(engine, "p2"));
    QVERIFY(noCashier.contains("Tarih Aralığı:") && !noCashier.contains("Kasiyer:"));
}

void TestBandRender::previewPagesByKeyAndPrintsOnTemplatePaper()
{
    QList<QVariantList> data;
    for (int i = 1; i <= 100; ++i)
        data << QVariantList{QStringLiteral("Ürün %1").arg(i)};
    auto rows = table({"STOK_ADI"}, data);
    ReportEngine engine;
    engine.bind("Fr_Rapor", rows.get());
    QVERIFY(engine.load(ReportPaths::reportFile("Satis_Fisi_58.fr3")));
    // The 58 mm receipt stays one page even with 100 rows, so the counter reads 1 / 1.
    ReportPreviewDialog preview(engine.prepare());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.pageText(), "1 / 1");

    // Printing from the preview keeps the roll, whatever paper was chosen.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = m_dir.filePath("onizleme.pdf");
    printer.setOutputFileName(out);
    // A4 is set on purpose, so the check shows that printOn replaces the chosen paper with the
    // roll's own size.
    printer.setPageSize(QPageSize(QPageSize::A4));
    QVERIFY(preview.printOn(&printer));
    const QSizeF size = DemoData::pdfPageSizeMm(out);
    QVERIFY2(qAbs(size.width() - 58) < 1, qPrintable(QString::number(size.width())));
    // The printed height must match the prepared page's sizeMm, which grows with the content.
    QVERIFY(qAbs(size.height() - preview.report().pages.first().sizeMm.height()) < 1);

    // A long report pages on with Page Down and back with Page Up.
    QList<QVariantList> many;
    for (int i = 1; i <= 300; ++i)
        many << QVariantList{QDate(2024, 3, 1), 1.0, 2.0, 0.0};
    auto days = table({"TARIH", "MALIYET", "CIRO", "IADE"}, many);
    engine.bind("Fr_Rapor", days.get());
    QVERIFY(engine.load(ReportPaths::reportFile("Rp1.fr3")));
    ReportPreviewDialog long_(engine.prepare());
    long_.show();
    // Key clicks go to the active window, so the dialog must be active and not only exposed.
    long_.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&long_));
    const int pages = long_.report().pageCount();
    QVERIFY(pages > 5);
    QTest::keyClick(&long_, Qt::Key_PageDown);
    QTest::keyClick(&long_, Qt::Key_PageDown);
    // pageText counts from 1 while currentPage counts from 0: two Page Downs from the start show
    // "3 / N", and one Page Up leaves index 1.
    QCOMPARE(long_.pageText(), QString("3 / %1").arg(pages));
    QTest::keyClick(&long_, Qt::Key_PageUp);
    QCOMPARE(long_.currentPage(), 1);
    // Two more presses than there are pages must stop at the last index, pages - 1, without
    // wrapping.
    for (int i = 0; i < pages + 2; ++i)
        QTest::keyClick(&long_, Qt::Key_PageDown);
    QCOMPARE(long_.currentPage(), pages - 1);
}

void TestBandRender::companyLogoFillsItsBox()
{
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // Row A carries the PNG bytes and row B a null logo; with currentRow unset, the first render
    // is expected to show A's logo.
    auto firm = table({"UNVANI", "FIRMA_LOGO"}, {{"A", png}, {"B", QVariant()}});
    ReportEngine engine;
    engine.bind("Fr_Firma", firm.get());
    QVERIFY(engine.load(m_dir.write("logo.fr3", page("tur=\"rapor\" boyut=\"60x40\" kenar=\"0\"",
                                               "<bant tur=\"rapor-basi\" yukseklik=\"30\">"
                                               "<resim x=\"5\" y=\"5\" en=\"40\" boy=\"10\" "
                                               "alan=\"Fr_Firma.FIRMA_LOGO\"/></bant>"))));
    auto reddish = [](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // A pixel counts as red only when it is clearly red, so pale antialiased edges are
                // left out.
                n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return n;
    };
    // 2:1 in a 40 x 10 mm box: 20 x 10 mm, about 76 x 38 pixels at 96 dpi.
    const int shown = reddish(engine.renderPages(96).first());
    // 20 mm at 96 dpi is about 75.6 pixels and 10 mm about 37.8, so roughly 76 × 38 = 2888 red
    // pixels are expected. The 200 margin allows for edge rounding but not for a stretched 40 x 10
    // image.
    QVERIFY2(qAbs(shown - 76 * 38) < 200, qPrintable(QString::number(shown)));
    firm->setProperty("currentRow", 1); // the company without a logo
    // A null logo must draw nothing at all, not a stale image or a placeholder in red.
    QCOMPARE(reddish(engine.renderPages(96).first()), 0);
}

QTEST_MAIN(TestBandRender)
#include "tst_bandrender.moc"
