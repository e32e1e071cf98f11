/*
 * Builds in-memory QStandardItemModel tables of shop data for the report tests. It also provides
 * helpers that read rendered PDF files through the pdftotext and pdfinfo command-line tools, and a
 * temporary-folder type for templates and rendered output. Every model comes from the shared table
 * helper, which uses the header labels as column names and puts one QStandardItem in each cell.
 * Set owns one model of each kind, and bindAll passes only raw pointers to a ReportEngine, so the
 * Set keeps ownership. prepareRendering sets the number formats and the program folder before
 * anything is rendered.
 */
#include "demodata.h"

#include "formats.h"
#include "reportengine.h"
#include "reportpaths.h"

#include <QBuffer>
#include <QDate>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>

namespace DemoData {

namespace {

// The row count comes from rows and the column count from headers. A row shorter than the headers
// leaves its missing cells holding an invalid QVariant, because QList::value returns a default
// value when the index is out of range. A longer row is cut to the header count.
std::unique_ptr<QStandardItemModel> table(const QStringList &headers,
                                          const QList<QVariantList> &rows)
{
    auto m = std::make_unique<QStandardItemModel>(int(rows.size()), int(headers.size()));
    m->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < headers.size(); ++c) {
            auto *item = new QStandardItem;
            // QStandardItem treats EditRole and DisplayRole as one role, so the value reads back
            // under either. Null QVariant entries stay as empty cells.
            item->setData(rows.at(r).value(c), Qt::EditRole);
            // The model takes ownership of each item, so nothing here deletes them.
            m->setItem(r, c, item);
        }
    return m;
}

// Draws a 300 x 100 white image with a filled circle at the left and bold text on the right. It
// then encodes the image as PNG bytes in memory, so the company model can hold it as a byte-array
// cell.
QByteArray logoPng()
{
    QImage img(300, 100, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 30, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(10, 10, 80, 80));
    p.setPen(Qt::black);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(100, 0, 200, 100), Qt::AlignVCenter, QStringLiteral("YILDIZ"));
    // The painter is ended before the image is saved, so all drawing has reached the image by
    // then.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

} // namespace

std::unique_ptr<QStandardItemModel> companies()
{
    auto m = table({"ID", "FIRMA_KODU", "UNVANI", "ADRES_1", "ADRES_2", "POSTA_KODU", "ILCE", "IL",
                    "TELEFON_1", "VERGI_DAIRESI", "VERGI_NO", "WEB_ADRESI", "FIRMA_LOGO"},
                   {{1, "MERKEZ", "Deneme Ticaret A.Ş.", "İstiklal Cad. 1", QVariant(), "34000",
                     "Beyoğlu", "İstanbul", "0212 000 00 00", "Beyoğlu", "1111111111", QVariant(),
                     QVariant()},
                    {2, "YILDIZ", "Yıldız Market Gıda Ltd. Şti.", "Atatürk Cad. No: 42",
                     "Çarşı Mah.", "06420", "Çankaya", "Ankara", "0312 555 12 34", "Çankaya",
                     "9876543210", "www.yildizmarket.com.tr", logoPng()}});
    // This is a dynamic Qt property on the model, not a column. Index 1 picks the second row, the
    // one with a logo and a web address; row 0 leaves those cells null.
    m->setProperty("currentRow", 1);
    return m;
}

std::unique_ptr<QStandardItemModel> basket()
{
    // Every line shares this date and receipt number, so the four rows read as one receipt.
    const QDate d(2024, 3, 15);
    const QString kasiyer = QStringLiteral("Ayşe Kılıç");
    const QString fis = QStringLiteral("000123");
    // In each row TUTAR is MIKTAR times FIYAT, and SATIR_TUTAR is TUTAR less ISKONTO. For example,
    // on the last line ISKONTO 18.99 is ISK_ORAN 10 taken as a percentage of 189.9, which leaves
    // 170.91. The first line holds ISK_ORAN as a null value, while the others hold 0.
    return table({"ID", "STOK_ID", "TARIH", "SAAT", "MIKTAR", "FIYAT", "TUTAR", "ISK_ORAN",
                  "ISKONTO", "SATIR_FIYAT", "SATIR_TUTAR", "EVRAK_NO", "GIRIS_CIKIS",
                  "ISLEM_YERI", "KULLANICI", "BARKOD", "BIRIM", "STOK_ADI"},
                 {{1, 11, d, QTime(14, 5, 10), 2.0, 24.5, 49.0, QVariant(), 0.0, 24.5, 49.0, fis,
                   2, 2, kasiyer, "8691234500019", "Adet", "Tam Yağlı Süt 1 L"},
                  {2, 12, d, QTime(14, 5, 30), 3.0, 10.0, 30.0, 0.0, 0.0, 10.0, 30.0, fis, 2, 2,
                   kasiyer, "8691234500026", "Adet", "Ekmek 350 g"},
                  {3, 13, d, QTime(14, 6, 2), 1.5, 39.9, 59.85, 0.0, 0.0, 39.9, 59.85, fis, 2,
                   2, kasiyer, "2000123", "Kg", "Domates"},
                  {4, 14, d, QTime(14, 6, 40), 1.0, 189.9, 189.9, 10.0, 18.99, 170.91, 170.91,
                   fis, 2, 2, kasiyer, "8691234500033", "Paket", "Siyah Çay 1000 g"}});
}

// Each entry in copies makes one row, cycling over the five products by index. A sixth entry would
// reuse the first product. An empty list gives a model with headers and no rows.
std::unique_ptr<QStandardItemModel> labelList(const QList<int> &copies)
{
    const QList<QVariantList> products = {
        {11, "Tam Yağlı Süt 1 L", "8691234500019", "Adet", 18.0, 24.5, "Yerli", "SKT 20.04.2024"},
        {12, "Çikolatalı Gofret 36 g", "8691234500026", "Adet", 6.1, 8.75, "", ""},
        {13, "Domates", "2000123", "Kg", 25.0, 39.9, "Antalya", ""},
        {14, "Siyah Çay 1000 g", "8691234500033", "Paket", 140.0, 189.9, "Rize", ""},
        {15, "Beyaz Peynir 500 g", "8691234500041", "Adet", 95.0, 129.5, "", ""}, // bad check
    };
    QList<QVariantList> rows;
    for (int i = 0; i < copies.size(); ++i) {
        const QVariantList &p = products.at(i % products.size());
        // The first six values are the print-list row and the rest are the product it joins. As a
        // result, STOK_KART_ID and the second ID both hold the product id, and every row gets KDV
        // 20 and KATEGORI_ID 1. The header list names ID twice, once for each part.
        rows << QVariantList{i + 1, p[0], copies.at(i), p[6], p[7], QVariant(),
                             p[0], p[1], p[2], p[3], p[4], p[5], 20, 1};
    }
    return table({"ID", "STOK_KART_ID", "BASIM_ADEDI", "OZELALAN1", "OZELALAN2", "OZELALAN3",
                  "ID", "STOK_ADI", "BARKOD", "BIRIM", "ALIS_FIYAT", "SATIS_FIYAT", "KDV",
                  "KATEGORI_ID"},
                 rows);
}

std::unique_ptr<QStandardItemModel> settings()
{
    // A single settings row. Its PARA_ONDALIK 2 and MIKTAR_ONDALIK 3 match the decimals
    // applyFormats sets, and FIS_NO is one below the basket's receipt number.
    return table({"ID", "PARA_ONDALIK", "MIKTAR_ONDALIK", "FIS_NO"}, {{1, 2, 3, "000122"}});
}

std::unique_ptr<QStandardItemModel> movements()
{
    const QDate d(2024, 3, 15);
    QList<QVariantList> rows;
    // Each compact line holds, in order: STOK_ID, quantity, GIRIS_CIKIS, price, EVRAK_NO,
    // ISLEM_YERI, KULLANICI, BARKOD and STOK_ADI. The last line has null barcode and name cells.
    const QList<QVariantList> lines = {
        {11, 2.0, 2, 24.5, "000120", 2, "Ayşe Kılıç", "8691234500019", "Tam Yağlı Süt 1 L"},
        {12, 5.0, 2, 10.0, "000120", 2, "Ayşe Kılıç", "8691234500026", "Ekmek 350 g"},
        {14, 1.0, 1, 189.9, "000121", 2, "Mehmet Öztürk", "8691234500033", "Siyah Çay 1000 g"},
        {13, 12.0, 1, 25.0, "IRS-778", 1, QVariant(), "2000123", "Domates"},
        {99, 1.0, 2, 55.0, "000122", 2, "Mehmet Öztürk", QVariant(), QVariant()},
    };
    // Each line expands into a full movement row. GIRIS_CIKIS 1 puts the quantity and amount in
    // GIRIS, GIRIS_TUTAR and IADE; any other value puts them in CIKIS, CIKIS_TUTAR and CIRO. For
    // example, the first line, 2 x 24.5, gives TUTAR 49, CIKIS 2, CIKIS_TUTAR 49 and CIRO 49. The
    // fourth line, 12 x 25 with GIRIS_CIKIS 1, gives GIRIS 12, GIRIS_TUTAR 300 and IADE 300.
    for (int i = 0; i < lines.size(); ++i) {
        const QVariantList &l = lines.at(i);
        const double miktar = l[1].toDouble();
        const double tutar = miktar * l[3].toDouble();
        const bool in = l[2].toInt() == 1;
        // SAAT steps one hour per line from 09:15, so the rows stay in time order.
        rows << QVariantList{i + 1, l[0], miktar, l[2], d, QTime(9 + i, 15, 0),
                             in ? miktar : 0.0, in ? 0.0 : miktar, l[3], tutar,
                             in ? tutar : 0.0, in ? 0.0 : tutar, l[4], l[5], l[6],
                             in ? 0.0 : tutar, in ? tutar : 0.0, l[7], l[8]};
    }
    return table({"ID", "STOK_ID", "MIKTAR", "GIRIS_CIKIS", "TARIH", "SAAT", "GIRIS", "CIKIS",
                  "FIYAT", "TUTAR", "GIRIS_TUTAR", "CIKIS_TUTAR", "EVRAK_NO", "ISLEM_YERI",
                  "KULLANICI", "CIRO", "IADE", "BARKOD", "STOK_ADI"},
                 rows);
}

std::unique_ptr<QStandardItemModel> daily()
{
    return table({"TARIH", "MALIYET", "CIRO", "IADE"},
                 {{QDate(2024, 3, 13), 1520.4, 2210.75, 0.0},
                  {QDate(2024, 3, 14), 1888.1, 2675.3, 45.5},
                  {QDate(2024, 3, 15), 990.0, 1402.6, 189.9}});
}

std::unique_ptr<QStandardItemModel> perCategory()
{
    // The first row's KATEGORI is null, so a report meets a group with no name.
    return table({"KATEGORI", "MALIYET", "CIRO", "IADE", "GIRIS", "CIKIS"},
                 {{QVariant(), 55.0, 80.0, 0.0, 0.0, 2.0},
                  {"Kahvaltılık", 2210.5, 3120.4, 129.5, 1.0, 96.0},
                  {"Süt Ürünleri", 1450.0, 2018.25, 0.0, 0.0, 82.5},
                  {"Sebze ve Meyve", 690.0, 1070.0, 106.0, 0.0, 41.25}});
}

// labelList runs with its default copies, so etiket has five rows and eight copies in all.
Set::Set()
    : firma(companies()), sepet(basket()), etiket(labelList()), tanim(settings()),
      hareket(movements()), gunluk(daily()), kategori(perCategory())
{
}

// firma is bound under two names. Fr_Rapor takes either the daily rows or the basket, depending on
// dailyReport. kategori is not bound here.
void Set::bindAll(ReportEngine &engine, bool dailyReport)
{
    engine.bind(QStringLiteral("Fr_Firma"), firma.get());
    engine.bind(QStringLiteral("F1"), firma.get());
    engine.bind(QStringLiteral("Fr_Rapor"), dailyReport ? gunluk.get() : sepet.get());
    engine.bind(QStringLiteral("Fr_FU"), etiket.get());
    engine.bind(QStringLiteral("Fr_FT"), tanim.get());
    engine.bind(QStringLiteral("R1"), hareket.get());
}

void applyFormats()
{
    moneyFormat().applySetting(2);
    quantityFormat().applySetting(3);
}

// The arguments are built as -raw, then optionally -f first and -l last, then the path and a dash;
// the dash sends the text to standard output. A page number of zero or less leaves that end of the
// range open. A tool that cannot be started, or that runs past 30 seconds, gives an empty string.
QString pdfText(const QString &pdfPath, int firstPage, int lastPage)
{
    QStringList args{QStringLiteral("-raw")}; // drawing order: one label after another
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    args << pdfPath << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {
// Runs pdfinfo on one file with the same 30-second limit. Both parsers below match against its
// output.
QString pdfInfo(const QString &pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdfPath});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

int pdfPageCount(const QString &pdfPath)
{
    // When nothing matches, the capture is empty and toInt turns it into 0. A result of 0 pages
    // therefore also covers the case where pdfinfo gave no answer.
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    return re.match(pdfInfo(pdfPath)).captured(1).toInt();
}

QSizeF pdfPageSizeMm(const QString &pdfPath)
{
    static const QRegularExpression re(
        QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(pdfInfo(pdfPath));
    if (!m.hasMatch())
        return {};
    // pdfinfo reports points at 72 to the inch, and an inch is 25.4 mm. For example, a 595 x 842
    // pt page becomes about 209.9 x 297.0 mm. Only the first Page size line is matched.
    return QSizeF(m.captured(1).toDouble() / 72 * 25.4, m.captured(2).toDouble() / 72 * 25.4);
}

QString sourceDir()
{
    // A non-empty environment variable takes precedence. Otherwise the NOLVAR_TEST_SOURCE_DIR
    // definition, fixed at build time, is used.
    const QString env = qEnvironmentVariable("NOLVAR_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(NOLVAR_TEST_SOURCE_DIR) : env;
}

const char *missingPdfTools()
{
    // Both tools are looked up on the executable search path. If either one is missing, the reason
    // text is returned; it is a string literal, so the pointer stays valid.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()
        || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        return "pdftotext/pdfinfo (poppler-utils) are needed to read the rendered PDF files";
    return nullptr;
}

void prepareRendering()
{
    applyFormats();
    // Points ReportPaths at the installation folder under sourceDir, after the formats are
    // applied.
    ReportPaths::setProgramFolder(sourceDir() + "/installation");
}

QString RenderFolder::write(const QString &name, const QString &text)
{
    // The name is resolved inside the temporary folder. Truncate replaces any earlier content. A
    // failed open returns an empty path without writing anything.
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(text.toUtf8());
    return path;
}

// The path is returned even when exportPdf fails. A caller therefore sees a failure only through
// the logged warning or a missing or empty file.
QString RenderFolder::pdf(ReportEngine &engine, const QString &name)
{
    const QString path = m_dir.filePath(name + ".pdf");
    if (!engine.exportPdf(path))
        qWarning() << engine.lastError();
    return path;
}

} // namespace DemoData
