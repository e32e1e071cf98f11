// The report engine against drawing the same lines directly with QPainter:
//   report  - RpNolvar2.fr3 over N movement rows to PDF (data snapshot,
//             layout and drawing), against the rows drawn straight into a
//             QPdfWriter with the same fonts, columns and page breaks
//   labels  - label template 1 for P products x C copies to PDF, against the
//             same name, barcode and price drawn straight on each page
//   preview - from the bound data to the preview's first page on screen
// Usage: bench_reports [rows ...] [--labels P C] [--rounds R]; defaults
// 1000 10000, 100 x 10 and 3 rounds (medians). Ratios are printed last.
#include "barcodesymbol.h"
#include "directlabels.h"
#include "formats.h"
#include "reportengine.h"
#include "reportpaths.h"
#include "reportpreviewdialog.h"
#include "reportvalues.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QTextStream out(stdout);

// Builds a model with the given column headers and fills each row from row(r). A row that returns
// fewer values than there are columns leaves default QVariants in the rest.
std::unique_ptr<QStandardItemModel> table(const QStringList &cols, int rows,
                                          const std::function<QVariantList(int)> &row)
{
    auto m = std::make_unique<QStandardItemModel>(rows, int(cols.size()));
    for (int c = 0; c < cols.size(); ++c)
        m->setHeaderData(c, Qt::Horizontal, cols[c]);
    for (int r = 0; r < rows; ++r) {
        const QVariantList v = row(r);
        for (int c = 0; c < cols.size(); ++c)
            m->setData(m->index(r, c), v.value(c), Qt::EditRole);
    }
    return m;
}

// 500 rows a day and four rows to a document number. For r = 1000: the date is 2024-03-03, the
// quantity is 7, and the price is 5 + 96 * 1.25 = 125. Since 1000 mod 9 = 1, CIRO is 875 and IADE
// is 0; every ninth row (r mod 9 = 0) is a return instead.
std::unique_ptr<QStandardItemModel> movements(int n)
{
    return table({"TARIH", "SAAT", "EVRAK_NO", "BARKOD", "STOK_ADI", "MIKTAR", "FIYAT", "CIRO",
                  "IADE", "KULLANICI"},
                 n, [](int r) {
                     const double q = 1 + r % 7;
                     const double price = 5 + (r % 113) * 1.25;
                     return QVariantList{
                         QDate(2024, 3, 1).addDays(r / 500),
                         QTime(9, 0).addSecs(r * 7 % 36000),
                         QStringLiteral("%1").arg(100 + r / 4, 6, 10, QLatin1Char('0')),
                         QStringLiteral("869123450%1").arg(r % 10000, 4, 10, QLatin1Char('0')),
                         QStringLiteral("Ürün %1 Paket").arg(r % 997),
                         q,
                         price,
                         r % 9 ? q * price : 0.0,
                         r % 9 ? 0.0 : q * price,
                         QStringLiteral("Ayşe Kılıç")};
                 });
}

// One company row, for the report's header fields.
std::unique_ptr<QStandardItemModel> company()
{
    return table({"UNVANI", "ADRES_1", "ILCE", "IL", "VERGI_DAIRESI", "VERGI_NO"}, 1, [](int) {
        return QVariantList{"Deneme Market", "Cumhuriyet Cad. 12", "Çankaya",
                            "Ankara",        "Kavaklıdere",        "1234567890"};
    });
}

// Barcode: '869123450', then r padded to three digits, then its EAN check digit. Each product
// carries the number of copies in BASIM_ADEDI.
std::unique_ptr<QStandardItemModel> labels(int products, int copies)
{
    return table(
        {"STOK_ADI", "BARKOD", "SATIS_FIYAT", "BIRIM", "BASIM_ADEDI"}, products, [copies](int r) {
            const QString d = QStringLiteral("869123450%1").arg(r, 3, 10, QLatin1Char('0'));
            const QString code = d + QString::number(BarcodeSymbol::eanCheckDigit(d));
            return QVariantList{QStringLiteral("Ürün %1 Tam Yağlı Süt 1 L").arg(r), code,
                                10.0 + r * 1.5, "Adet", copies};
        });
}

// The detailed report's rows drawn by hand: same paper, columns, header
// and page breaks.
void directReport(const QString &path, QAbstractItemModel *m)
{
    // A4 landscape at 600 dpi with no page margins; the drawing keeps its own margins in
    // millimetres.
    QPdfWriter w(path);
    w.setResolution(600);
    w.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter p(&w);
    // Dots per millimetre at 600 dpi, about 23.62; after the scale, every coordinate below is in
    // millimetres on a 297 x 210 page.
    const double k = 600 / 25.4;
    p.scale(k, k);
    // The widths add up to 273 mm. Starting at x = 12, the columns end at 285, leaving the same 12
    // mm on the right.
    const double widths[] = {22, 16, 22, 30, 68, 20, 22, 25, 22, 26};
    const bool right[] = {false, false, false, false, false, true, true, true, true, false};
    const QStringList heads{"Tarih",  "Saat",  "Evrak No", "Barkod", "Ürün Adı",
                            "Miktar", "Fiyat", "Ciro",     "İade",   "Kullanıcı"};
    const QFont body = fontPt(8), bold = fontPt(8, true);
    // Each cell's text is inset 0.8 mm from both sides of its column.
    auto cells = [&](double y, double h, const QStringList &texts) {
        double x = 12;
        for (int c = 0; c < 10; ++c) {
            p.drawText(QRectF(x + 0.8, y, widths[c] - 1.6, h),
                       (right[c] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, texts[c]);
            x += widths[c];
        }
    };
    double y = 0;
    int page = 0;
    // Resets y to the top of a page; only the first page gets the title and the extra 18 mm it
    // takes.
    auto header = [&] {
        y = 10;
        if (page == 0) {
            p.setFont(fontPt(15, true));
            p.drawText(QRectF(12, y, 150, 7.5), Qt::AlignVCenter, "DETAYLI SATIŞ RAPORU");
            y += 18;
        }
        p.fillRect(QRectF(12, y, 273, 6.1), QColor(0x4a, 0x3b, 0x6b));
        p.setPen(Qt::white);
        p.setFont(bold);
        cells(y, 6.1, heads);
        p.setPen(Qt::black);
        p.setFont(body);
        y += 6.1;
    };
    header();
    double ciro = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
        // A row must end by 190 mm, that is 210 minus the 14 mm bottom margin and 6 mm for the
        // footer. The first page starts rows at 34.1 and holds 33 of them; later pages start at
        // 16.1 and hold 37.
        if (y + 4.6 > 210 - 14 - 6) {
            p.drawText(QRectF(12, 210 - 14 - 4.5, 273, 4.5), Qt::AlignRight,
                       QStringLiteral("Sayfa %1").arg(page + 1));
            w.newPage();
            ++page;
            header();
        }
        // Odd rows get a shaded band, like alternating rows in a report.
        if (r % 2)
            p.fillRect(QRectF(12, y, 273, 4.6), QColor(0xf1, 0xee, 0xf6));
        auto v = [&](int c) { return m->data(m->index(r, c), Qt::EditRole); };
        // The running total of column 7 (CIRO) feeds the TOPLAM line after the last row.
        ciro += v(7).toDouble();
        cells(y, 4.6,
              {ReportValues::displayText(v(0)), ReportValues::displayText(v(1)), v(2).toString(),
               v(3).toString(), v(4).toString(), ReportValues::quantityText(v(5).toDouble()),
               ReportValues::moneyText(v(6).toDouble()), ReportValues::moneyText(v(7).toDouble()),
               ReportValues::moneyText(v(8).toDouble()), v(9).toString()});
        y += 4.6;
    }
    p.setFont(bold);
    p.drawText(QRectF(12, y, 150, 6), Qt::AlignVCenter, "TOPLAM");
    p.drawText(QRectF(200, y, 45, 6), Qt::AlignRight | Qt::AlignVCenter,
               ReportValues::moneyText(ciro));
}

// Runs f once and returns its wall time in milliseconds.
template <typename F> double ms(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs the two alternately (the machine is shared, so load comes and goes)
// and returns the median time of each.
template <typename A, typename B> std::pair<double, double> alternate(int rounds, A &&a, B &&b)
{
    // The two take turns in each round. After sorting, the element at size / 2 is returned: with 3
    // rounds that is the second value, and with an even count it is the upper middle one.
    std::vector<double> ta, tb;
    for (int i = 0; i < rounds; ++i) {
        ta.push_back(ms(a));
        tb.push_back(ms(b));
    }
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Money is shown with 2 decimals and quantities with 3, before any text is formatted.
    moneyFormat().applySetting(2);
    quantityFormat().applySetting(3);
    ReportPaths::setProgramFolder(QStringLiteral(NOLVAR_SOURCE_DIR "/installation"));

    QList<int> sizes;
    int products = 100, copies = 10, rounds = 3;
    const QStringList args = app.arguments().mid(1);
    // Every value a whole number above 0; anything else gets the usage line.
    bool ok = true;
    // A missing argument reads as 0, so "--labels 50" with no copy count fails the check and
    // prints the usage line.
    auto number = [&](int i) {
        const int v = i < args.size() ? args[i].toInt() : 0;
        ok = ok && v > 0;
        return v;
    };
    for (int i = 0; ok && i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds")) {
            // ++i uses up the value that follows --rounds.
            rounds = number(++i);
        } else if (args[i] == QLatin1String("--labels")) {
            products = number(i + 1);
            copies = number(i + 2);
            i += 2;
        } else {
            sizes << number(i);
        }
    }
    if (!ok) {
        std::fprintf(stderr, "usage: bench_reports [rows ...] [--labels P C] [--rounds R]\n");
        return 2;
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000};

    QTemporaryDir dir;
    QStringList ratios;
    auto firm = company();
    for (int n : sizes) {
        auto rows = movements(n);
        ReportEngine engine;
        // Both tables are bound before the report is loaded, under the names R1 and F1.
        engine.bind("R1", rows.get());
        engine.bind("F1", firm.get());
        engine.load(ReportPaths::reportFile("RpNolvar2.fr3"));
        // One warm-up of each, so fonts and caches are loaded for both.
        engine.exportPdf(dir.filePath("warm.pdf"));
        directReport(dir.filePath("warm2.pdf"), rows.get());
        const auto [e, d] = alternate(
            rounds, [&] { engine.exportPdf(dir.filePath("engine.pdf")); },
            [&] { directReport(dir.filePath("direct.pdf"), rows.get()); });
        // Prepared once more only to count the pages, outside the timed rounds.
        const int pages = engine.prepare().pageCount();
        out << QStringLiteral("RpNolvar2 %1 rows (%2 pages): engine %3 ms, direct QPainter %4 ms")
                   .arg(n)
                   .arg(pages)
                   .arg(e, 0, 'f', 1)
                   .arg(d, 0, 'f', 1)
            << Qt::endl;
        ratios << QStringLiteral("report %1 rows: %2x").arg(n).arg(e / d, 0, 'f', 2);

        // Only the largest row count, listed last, gets the preview measurement; its time includes
        // preparing the report again.
        if (n == sizes.last()) {
            const double first = ms([&] {
                ReportPreviewDialog preview(engine.prepare());
                preview.show();
                QTest::qWaitForWindowExposed(&preview);
                QCoreApplication::processEvents();
            });
            out << QStringLiteral("Preview of %1 rows shows its first page after %2 ms")
                       .arg(n)
                       .arg(first, 0, 'f', 1)
                << Qt::endl;
        }
    }

    // The label rows are bound under Fr_FU for label template 1, with the same warm-up and
    // alternation as the report.
    auto list = labels(products, copies);
    ReportEngine engine;
    engine.bind("Fr_FU", list.get());
    engine.load(ReportPaths::labelFile(1));
    engine.exportPdf(dir.filePath("warm.pdf"));
    directLabels(dir.filePath("warm2.pdf"), list.get());
    const auto [e, d] = alternate(
        rounds, [&] { engine.exportPdf(dir.filePath("labels.pdf")); },
        [&] { directLabels(dir.filePath("labels2.pdf"), list.get()); });
    out << QStringLiteral("Labels %1 x %2 on template 1: engine %3 ms, direct QPainter %4 ms")
               .arg(products)
               .arg(copies)
               .arg(e, 0, 'f', 1)
               .arg(d, 0, 'f', 1)
        << Qt::endl;
    // The label ratio is labelled with the total count, products times copies: 1,000 with the
    // defaults.
    ratios << QStringLiteral("labels %1: %2x").arg(products * copies).arg(e / d, 0, 'f', 2);
    out << "Ratios engine / direct: " << ratios.join(QStringLiteral(", ")) << Qt::endl;
    return 0;
}
