// The engine over demo data: what a receipt, a report and labels contain,
// their page sizes, copies per label, barcodes, the logo, and what happens
// with a missing or broken template.
#include "demodata.h"
#include "reportengine.h"
#include "reportpaths.h"
#include "reportpreviewdialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

// Exercises ReportEngine end to end on DemoData sets. Each test binds demo models to the engine by
// data set name, loads a template (a shipped one from ReportPaths or one written into m_dir), and
// then checks either the prepared RenderedReport or a PDF. The PDF is rendered through m_dir and
// read back with the DemoData text, page-count and page-size helpers. initTestCase has to pass
// first, because every PDF check depends on the external tools it looks for. All outputs and
// written templates of a run share the one folder.
class TestReportRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void receipt();
    void receiptLengthFollowsContent();
    void missingTemplate();
    void brokenTemplate();
    void tagsAreCaseInsensitiveAndSumsFormatted();
    void emptyDatasetSumsToZero();
    void longReportBreaksIntoPages();
    void labelCopies_data();
    void labelCopies();
    void noLabelsToPrint();
    void barcodesOnLabels();
    void barcodesAreVectorShapes();
    void companyLogo();
    void bindingClearedWithItsModel();
    void previewDialogExports();

private:
    // Lives as long as the test object, so every written template and rendered PDF of the run
    // lands in this one folder. pdf(engine, name) returns the path that the DemoData readers then
    // open.
    DemoData::RenderFolder m_dir;
};

void TestReportRender::initTestCase()
{
    // A non-null reason means the PDF tools are absent; QSKIP here skips the whole test case, not
    // just this slot.
    if (const char *why = DemoData::missingPdfTools())
        QSKIP(why);
    QVERIFY(m_dir.isValid());
    DemoData::prepareRendering();
}

void TestReportRender::receipt()
{
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine, false);
    QVERIFY(engine.load(ReportPaths::reportFile("Satis_Fisi.fr3")));
    const QString pdf = m_dir.pdf(engine, "fis");
    const QString text = DemoData::pdfText(pdf).simplified();
    // The company logged in to (the data set's current row), not the first one.
    QVERIFY2(text.contains("Yıldız Market Gıda Ltd. Şti."), qPrintable(text));
    QVERIFY(!text.contains("Deneme Ticaret"));
    QVERIFY(text.contains("Atatürk Cad. No: 42"));
    QVERIFY(text.contains("Çankaya / Ankara"));
    QVERIFY(text.contains("VKN: 9876543210"));
    QVERIFY(text.contains("FİŞ NO: 000123"));
    QVERIFY(text.contains("KASİYER: Ayşe Kılıç"));
    // Quantities print with three decimals and prices with two, using a comma as the decimal
    // separator: 2,000 x 24,50 gives 49,00 and 1,500 x 39,90 gives 59,85.
    for (const char *line : {"Tam Yağlı Süt 1 L", "2,000 Adet x 24,50 49,00", "Ekmek 350 g",
                             "1,500 Kg x 39,90 59,85", "Siyah Çay 1000 g", "İNDİRİM %10 -18,99"})
        QVERIFY2(text.contains(QString::fromUtf8(line)), line);
    // The totals chain together: 328,75 minus the 18,99 discount leaves 309,76.
    QVERIFY(text.contains("ARA TOPLAM 328,75"));
    QVERIFY(text.contains("İNDİRİM -18,99"));
    QVERIFY(text.contains("TOPLAM 309,76 TL"));
    QVERIFY(text.contains("4 kalem"));
    QCOMPARE(DemoData::pdfPageCount(pdf), 1);
    // A roll receipt is 80 mm wide, and its height comes from the content rather than a fixed
    // sheet, so only a range is checked.
    const QSizeF size = DemoData::pdfPageSizeMm(pdf);
    QVERIFY2(qAbs(size.width() - 80) < 0.5, qPrintable(QString::number(size.width())));
    QVERIFY2(size.height() > 90 && size.height() < 250,
             qPrintable(QString::number(size.height())));
}

void TestReportRender::receiptLengthFollowsContent()
{
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine, false);
    QVERIFY(engine.load(ReportPaths::reportFile("Satis_Fisi_58.fr3")));
    // Prepared while the basket still has its original four rows.
    const RenderedReport short4 = engine.prepare();
    // Five times the lines: one longer page, same width.
    for (int i = 0; i < 16; ++i) {
        QList<QStandardItem *> row;
        for (int c = 0; c < data.sepet->columnCount(); ++c)
            row << data.sepet->item(i % 4, c)->clone();
        data.sepet->appendRow(row);
    }
    const RenderedReport long20 = engine.prepare();
    QCOMPARE(short4.pageCount(), 1);
    QCOMPARE(long20.pageCount(), 1);
    QCOMPARE(short4.pages.first().sizeMm.width(), 58.0);
    QCOMPARE(long20.pages.first().sizeMm.width(), 58.0);
    // Sixteen more lines must add well over 60 mm of height while the page stays single and 58 mm
    // wide.
    QVERIFY(long20.pages.first().sizeMm.height() > short4.pages.first().sizeMm.height() + 60);
    const QString pdf = m_dir.pdf(engine, "fis58");
    QVERIFY(DemoData::pdfText(pdf).simplified().contains("20 kalem"));
}

void TestReportRender::missingTemplate()
{
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine);
    // Points inside the render folder at a file that is never written.
    const QString path = m_dir.filePath("Rapor/Yok.fr3");
    QVERIFY(!engine.load(path)); // no exception, no message box
    QVERIFY(engine.isMissing());
    // Even a missing template renders: a one-page notice that names the missing path.
    const QString pdf = m_dir.pdf(engine, "yok");
    QCOMPARE(DemoData::pdfPageCount(pdf), 1);
    const QString text = DemoData::pdfText(pdf).simplified();
    QVERIFY(text.contains("Şablon bulunamadı"));
    QVERIFY(text.contains(path));
    // The notice also comes out as a single page image when rendered at 30 dpi.
    QCOMPARE(engine.renderPages(30).size(), 1);
    // Printing a missing template prints nothing and says why.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath("yok-baski.pdf"));
    QVERIFY(!engine.print(&printer));
    QVERIFY(engine.lastError().contains(path));
    QVERIFY(!QFile::exists(m_dir.filePath("yok-baski.pdf")));
    // A later load of an existing file recovers.
    QVERIFY(engine.load(ReportPaths::reportFile("Rp1.fr3")));
    QVERIFY(!engine.prepare().isNotice);
}

void TestReportRender::brokenTemplate()
{
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine);
    // The section opened after the header is never closed. The file exists and loads, but
    // preparing it gives a notice instead of pages.
    const QString path = m_dir.write("bozuk.fr3",
                                       "kagit: A5\n---\n{{#Fr_Rapor.satirlar}}<p>{{TARIH}}</p>");
    QVERIFY(engine.load(path));
    const RenderedReport r = engine.prepare();
    QVERIFY(r.isNotice);
    const QString text = DemoData::pdfText(m_dir.pdf(engine, "bozuk")).simplified();
    QVERIFY(text.contains("Şablon hatası"));
    QVERIFY(text.contains("bozuk.fr3"));
}

void TestReportRender::tagsAreCaseInsensitiveAndSumsFormatted()
{
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine, false);
    // Tag names are written in mixed case to show they still resolve. The template also uses the
    // row helpers (sira, ilk, son), the row count (adet), column sums (toplam), and the _M (three
    // decimals) and _P (two decimals) display forms next to the raw TUTAR.
    const QString path = m_dir.write(
        "kucuk.fr3",
        "kagit: A5\n---\n<p>[{{fr_firma.unvani}}]</p>\n"
        "{{#fr_rapor.satirlar}}<p>{{sira}}:{{stok_adi}}:{{Miktar_M}}{{#ilk}} ilk{{/ilk}}"
        "{{#son}} son{{/son}}</p>\n{{/fr_rapor.satirlar}}\n"
        "<p>Adet={{Fr_Rapor.adet}} Miktar={{Fr_Rapor.toplam.MIKTAR_M}} "
        "Tutar={{Fr_Rapor.toplam.TUTAR_P}} Ham={{Fr_Rapor.toplam.TUTAR}}</p>\n"
        "<p>Oran=[{{Fr_Rapor.ISK_ORAN}}]{{^Fr_Rapor.ISK_ORAN_VAR}} indirimsiz"
        "{{/Fr_Rapor.ISK_ORAN_VAR}}</p>\n"
        "<p>Ayar={{Fr_FT.PARA_ONDALIK}} Tarih={{fr_rapor.tarih}} Saat={{fr_rapor.saat}}</p>\n");
    QVERIFY(engine.load(path));
    const QString text = DemoData::pdfText(m_dir.pdf(engine, "kucuk")).simplified();
    QVERIFY2(text.contains("[Yıldız Market Gıda Ltd. Şti.]"), qPrintable(text));
    // The first row gets "ilk" and the last row gets "son"; the middle rows get neither.
    QVERIFY(text.contains("1:Tam Yağlı Süt 1 L:2,000 ilk"));
    QVERIFY(text.contains("3:Domates:1,500"));
    QVERIFY(text.contains("4:Siyah Çay 1000 g:1,000 son"));
    // Adet counts the four basket rows. The quantity sum prints with three decimals, and the raw
    // sum matches its two-decimal form here.
    QVERIFY(text.contains("Adet=4 Miktar=7,500 Tutar=328,75 Ham=328,75"));
    // Current row 0 of the basket: its discount rate is NULL.
    QVERIFY(text.contains("Oran=[] indirimsiz"));
    // PARA_ONDALIK of 2 from the settings set matches the two decimals used for money above.
    QVERIFY(text.contains("Ayar=2 Tarih=15.03.2024 Saat=14:05:10"));

    // A data set as a section gives its current record's fields bare.
    QVERIFY(engine.load(m_dir.write("bolum.fr3", "{{#Fr_Firma}}<p>({{IL}}/{{ilce}})</p>"
                                                   "{{/Fr_Firma}}")));
    QVERIFY(DemoData::pdfText(m_dir.pdf(engine, "bolum")).contains("(Ankara/Çankaya)"));
}

void TestReportRender::emptyDatasetSumsToZero()
{
    DemoData::Set data;
    // Empties the daily data set, so the report's sums run over no rows at all.
    data.gunluk->removeRows(0, data.gunluk->rowCount());
    ReportEngine engine;
    data.bindAll(engine);
    QVERIFY(engine.load(ReportPaths::reportFile("Rp1.fr3")));
    const QString text = DemoData::pdfText(m_dir.pdf(engine, "bos")).simplified();
    QVERIFY(text.contains("Seçilen aralıkta satış yok."));
    // Sums over no rows print as 0,00 instead of being left blank.
    QVERIFY2(text.contains("TOPLAM (0 gün) 0,00 0,00 0,00"), qPrintable(text));
}

void TestReportRender::longReportBreaksIntoPages()
{
    DemoData::Set data;
    // Clones rows 0–4 forty times: 200 copies added to the original five.
    for (int i = 0; i < 40; ++i) { // 205 movements
        for (int r = 0; r < 5; ++r) {
            QList<QStandardItem *> row;
            for (int c = 0; c < data.hareket->columnCount(); ++c)
                row << data.hareket->item(r, c)->clone();
            data.hareket->appendRow(row);
        }
    }
    ReportEngine engine;
    data.bindAll(engine);
    QVERIFY(engine.load(ReportPaths::reportFile("RpNolvar2.fr3")));
    const QString pdf = m_dir.pdf(engine, "uzun");
    const int pages = DemoData::pdfPageCount(pdf);
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
    // RpNolvar2 prints on landscape A4.
    QCOMPARE(DemoData::pdfPageSizeMm(pdf).toSize(), QSize(297, 210));
    // Every page repeats the column headings and carries its number.
    for (int p = 1; p <= pages; ++p) {
        const QString text = DemoData::pdfText(pdf, p, p).simplified();
        QVERIFY2(text.contains("Ürün Adı"), qPrintable(QString::number(p)));
        QVERIFY(text.contains(QString("Sayfa %1 / %2").arg(p).arg(pages)));
    }
    // Each movement printed exactly once across the pages, totals at the end.
    QCOMPARE(DemoData::pdfText(pdf).count("IRS-778"), 41);
    QVERIFY(DemoData::pdfText(pdf, pages, pages).simplified().contains("TOPLAM (205 hareket)"));
}

void TestReportRender::labelCopies_data()
{
    // Columns: the template header lines, the copy count for each label entry in order, the
    // expected page count, and the page size in mm.
    QTest::addColumn<QString>("header");
    QTest::addColumn<QList<int>>("copies");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSizeF>("pageMm");

    // With one label per page, 2 + 1 + 3 copies make 6 pages.
    QTest::newRow("roll: one label a page") << "kagit: 40x30\netiket: 1x1\nkenar: 0\n"
                                            << QList<int>{2, 1, 3} << 6 << QSizeF(40, 30);
    // Entries with zero copies print nothing, so only the middle entry's 2 copies remain.
    QTest::newRow("roll: zero copies skipped") << "kagit: 50x30\netiket: 1x1\nkenar: 0\n"
                                               << QList<int>{0, 2, 0} << 2 << QSizeF(50, 30);
    // A 3x7 sheet holds 21 labels, so 10 + 15 = 25 labels need a second sheet.
    QTest::newRow("A4 3x7: 25 labels on 2 sheets") << "kagit: A4\netiket: 3x7\nkenar: 5\n"
                                                   << QList<int>{10, 15} << 2 << QSizeF(210, 297);
    // A 5x13 sheet holds exactly 65 labels, so 60 + 5 still fits on one sheet.
    QTest::newRow("A4 5x13: 65 fill one sheet") << "kagit: A4\netiket: 5x13\nkenar: 5\n"
                                                << QList<int>{60, 5} << 1 << QSizeF(210, 297);
}

void TestReportRender::labelCopies()
{
    QFETCH(QString, header);
    QFETCH(QList<int>, copies);
    QFETCH(int, pages);
    QFETCH(QSizeF, pageMm);
    auto list = DemoData::labelList(copies);
    auto settings = DemoData::settings();
    ReportEngine engine;
    // Only the label list and the settings are bound; no company or report set is bound.
    engine.bind("Fr_FU", list.get());
    engine.bind("Fr_FT", settings.get());
    const QString path = m_dir.write(
        "etiket.fr3", header + "---\n<p>#{{STOK_ADI}}#</p><p>{{SATIS_FIYAT_P}} TL</p>\n");
    QVERIFY(engine.load(path));
    const QString pdf = m_dir.pdf(engine, "etiket");
    QCOMPARE(DemoData::pdfPageCount(pdf), pages);
    const QSizeF size = DemoData::pdfPageSizeMm(pdf);
    QVERIFY2(qAbs(size.width() - pageMm.width()) < 0.5
                 && qAbs(size.height() - pageMm.height()) < 0.5,
             qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
    const QString text = DemoData::pdfText(pdf).simplified();
    const QStringList names = {"#Tam Yağlı Süt 1 L#", "#Çikolatalı Gofret 36 g#", "#Domates#"};
    // Entry i's name must appear exactly copies[i] times, and zero times for entries with zero
    // copies.
    for (int i = 0; i < copies.size(); ++i)
        QCOMPARE(text.count(names.at(i)), copies.at(i));
    if (pages == 6) // the first roll label is the first entry's, the third the second's
        QVERIFY(DemoData::pdfText(pdf, 3, 3).simplified().contains(names.at(1)));
}

void TestReportRender::noLabelsToPrint()
{
    // Two entries, both with zero copies.
    auto list = DemoData::labelList({0, 0});
    ReportEngine engine;
    engine.bind("Fr_FU", list.get());
    QVERIFY(engine.load(ReportPaths::labelFile(1)));
    const RenderedReport r = engine.prepare();
    // With nothing to print, prepare gives a notice instead of empty pages, and print reports
    // failure.
    QVERIFY(r.isNotice);
    QVERIFY(r.noticeText.contains("Yazdırılacak etiket yok"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath("hic.pdf"));
    QVERIFY(!engine.print(&printer));
}

void TestReportRender::barcodesOnLabels()
{
    // One entry of each: an EAN-13 given without its check digit, a valid
    // EAN-13, and a code with a wrong check digit (printed as Code 128).
    auto list = DemoData::labelList({1, 1, 1, 1, 1});
    // Column 8 of the first entry gets twelve digits, one short of an EAN-13.
    list->item(0, 8)->setData("869123450001", Qt::EditRole);
    ReportEngine engine;
    engine.bind("Fr_FU", list.get());
    const QString path = m_dir.write(
        "barkod.fr3", "kagit: 60x40\netiket: 1x1\nkenar: 0\n---\n"
                      "<p>{{#barkod}}EAN13 50x25 {{BARKOD}}{{/barkod}}</p>\n");
    QVERIFY(engine.load(path));
    const QString pdf = m_dir.pdf(engine, "barkod");
    QCOMPARE(DemoData::pdfPageCount(pdf), 5);
    // The check digit 9 was added; EAN digits print in groups 8 691234 500019.
    const QString first = DemoData::pdfText(pdf, 1, 1).simplified();
    QVERIFY2(first.contains("8 691234 500019"), qPrintable(first));
    // Page 2 holds a complete, valid EAN-13, printed in the same 1-6-6 grouping.
    QVERIFY(DemoData::pdfText(pdf, 2, 2).simplified().contains("8 691234 500026"));
    // 8691234500041 has a wrong check digit: Code 128 of the stored code.
    QVERIFY(DemoData::pdfText(pdf, 5, 5).simplified().contains("8691234500041"));
    // "2000123" is no EAN-13: Code 128 too.
    QVERIFY(DemoData::pdfText(pdf, 3, 3).simplified().contains("2000123"));
}

void TestReportRender::barcodesAreVectorShapes()
{
    // Bars are painted as shapes, not as a picture scaled to the printer:
    // the PDF of a barcode label holds no image at all.
    if (QStandardPaths::findExecutable("pdfimages").isEmpty())
        QSKIP("pdfimages (poppler-utils) is not installed");
    auto list = DemoData::labelList({1});
    ReportEngine engine;
    engine.bind("Fr_FU", list.get());
    QVERIFY(engine.load(ReportPaths::labelFile(1)));
    const QString pdf = m_dir.pdf(engine, "vektor");
    QProcess p;
    // "pdfimages -list" prints two header lines and then one line per image, so any embedded image
    // would add a line.
    p.start("pdfimages", {"-list", pdf});
    // Waits at most 30 seconds; a timeout fails the test.
    QVERIFY(p.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput())
                                  .split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2); // the two header lines only
}

namespace {
// Counts strongly red pixels (red above 150, green and blue below 80). The logo and the picture
// files below are pure red, so the count measures how much of them was drawn.
int reddish(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The bool adds as 0 or 1.
            n += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    return n;
}
} // namespace

void TestReportRender::companyLogo()
{
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine, false);
    const QString path = m_dir.write(
        "logo.fr3", "kagit: 80x40\nkenar: 2\n---\n<p>{{#resim}}60x20 {{Fr_Firma.FIRMA_LOGO}}"
                    "{{/resim}}</p><p>{{Fr_Firma.FIRMA_LOGO_VAR}}</p>\n");
    QVERIFY(engine.load(path));
    // Fr_Firma's current row is the company whose logo is red, so a 60x20 mm logo at 150 dpi gives
    // far more than 500 red pixels.
    QVERIFY(reddish(engine.renderPages(150).first()) > 500);
    // The first company has no logo: nothing drawn, no error.
    data.firma->setProperty("currentRow", 0);
    const RenderedReport r = engine.prepare();
    QVERIFY(!r.isNotice);
    QCOMPARE(reddish(r.pageImage(0, 150)), 0);

    // A picture file beside the template, by the helper or by a plain <img>.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(m_dir.filePath("kirmizi.png")));
    // The helper gives a size in mm. The plain img gives 76 pixels of width, which is about 20 mm
    // at 96 dpi (20 / 25.4 × 96 ≈ 75.6), and its height follows from the 2:1 ratio.
    for (const char *body : {"<p>{{#resim}}20x10 kirmizi.png{{/resim}}</p>",
                             "<p><img src=\"kirmizi.png\" width=\"76\"></p>"}) {
        QVERIFY(engine.load(m_dir.write("dosya.fr3", QString("kagit: 40x30\n---\n") + body)));
        const QImage page = engine.renderPages(96).first();
        // 20 x 10 mm at 96 dpi is about 76 x 38 pixels.
        QVERIFY2(qAbs(reddish(page) - 76 * 38) < 300, body);
    }
}

void TestReportRender::bindingClearedWithItsModel()
{
    ReportEngine engine;
    auto firma = DemoData::companies();
    engine.bind("Fr_Firma", firma.get());
    // Names are stored upper-cased, and lookups ignore case.
    QCOMPARE(engine.boundNames(), QStringList{"FR_FIRMA"});
    QCOMPARE(engine.boundModel("fr_firma"), firma.get());
    // Destroying the model removes its binding from the engine without any call on the engine.
    firma.reset();
    QVERIFY(engine.boundModel("Fr_Firma") == nullptr);
    QVERIFY(engine.boundNames().isEmpty());
    const QString path = m_dir.write("firma.fr3", "<p>[{{Fr_Firma.UNVANI}}]</p>");
    QVERIFY(engine.load(path));
    QVERIFY(!engine.prepare().isNotice); // unbound names are just empty
}

void TestReportRender::previewDialogExports()
{
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine);
    // Rp2 is rendered with the category model under the name Fr_Rapor.
    engine.bind("Fr_Rapor", data.kategori.get());
    QVERIFY(engine.load(ReportPaths::reportFile("Rp2.fr3")));
    ReportPreviewDialog dialog(engine.prepare());
    auto *toolbar = dialog.findChild<QToolBar *>();
    QVERIFY(toolbar);
    QVERIFY(toolbar->actions().contains(dialog.pdfAction()));
    QVERIFY(toolbar->actions().contains(dialog.pngAction()));
    // The preview's printer is set to the report's paper.
    const QSizeF paper = dialog.printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
    QVERIFY(qAbs(paper.width() - 210) < 1 && qAbs(paper.height() - 297) < 1);

    const QString pdf = m_dir.filePath("onizleme.pdf");
    QVERIFY(dialog.exportPdfTo(pdf));
    QVERIFY(DemoData::pdfText(pdf).contains("Süt Ürünleri"));
    const QString png = m_dir.filePath("onizleme.png");
    QVERIFY(dialog.exportPngTo(png));
    const QImage page(png);
    // The PNG is rendered at 300 dpi: 210 mm / 25.4 × 300 ≈ 2480.3, rounded to 2480 pixels.
    QCOMPARE(page.width(), qRound(210 / 25.4 * 300));
}

QTEST_MAIN(TestReportRender)
#include "tst_reportrender.moc"
