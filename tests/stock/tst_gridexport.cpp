// "Excel'e Aktar" of a list over a real database: every row of the list,
// also those the grid has not fetched, goes into an .xlsx workbook with the
// grid's captions, numbers as numbers and dates as dates; the workbook is
// read back with the import's reader.
#include "datagrid.h"
#include "dataset.h"
#include "datamodul.h"
#include "dialoganswerer.h"
#include "gridexport.h"
#include "messageanswerer.h"
#include "shopfixture.h"
#include "spreadsheetreader.h"

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTime>
#include <QtTest>
#include <cmath>

class TestGridExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exportsEveryRowOfTheList();
    void stoppedExportKeepsTheOldFile();

private:
    ShopFixture m_shop;
};

// Seven hundred movements against a fetch block of 50 (set in exportsEveryRowOfTheList) means the
// export has to go past the rows the grid has loaded, which the recordCount() check there
// confirms.
static constexpr int kMovements = 700;

void TestGridExport::initTestCase()
{
    QVERIFY(m_shop.start());
    const int elma = m_shop.addProduct(QStringLiteral("8690000000017"), QStringLiteral("ELMA"), 2);
    const int cay = m_shop.addProduct(QStringLiteral("8690000000024"), QStringLiteral("ÇAY"), 3);
    // A single server-side loop writes every movement. Even i goes to elma and odd i to cay.
    // Quantity cycles 1, 1.25, 1.5, 1.75 over i mod 4, direction alternates 1 and 2, the date is
    // the start day plus i days, the time is fixed, the price is 12.345 + i and the document is E
    // followed by i. For example, i = 5 gives cay, quantity 1 + 1*0.25 = 1.25, direction 2 and
    // price 17.345.
    m_shop.execute(QStringLiteral(
        "execute block as declare i int = 0; begin while (i < %1) do begin "
        "insert into stok_hareket (stok_id, miktar, giris_cikis, tarih, saat, fiyat, evrak_no) "
        "values (iif(mod(:i, 2) = 0, %2, %3), 1 + mod(:i, 4) * 0.25, 1 + mod(:i, 2), "
        "dateadd(:i day to date '2026-01-01'), time '08:30:15', 12.345 + :i, 'E' || :i); "
        "i = i + 1; end end")
                       .arg(kMovements)
                       .arg(elma)
                       .arg(cay));
}

void TestGridExport::exportsEveryRowOfTheList()
{
    // Ordered by id, list row i is the i-th inserted movement, and the sampled checks below
    // compare against values computed from i on that assumption.
    DataSet list(m_shop.module()->Tr_List);
    list.setSelectSql(QStringLiteral(
        "select h.id, h.tarih, h.saat, s.stok_adi, h.miktar, h.fiyat, h.tutar, h.giris_cikis "
        "from stok_hareket h join stok s on s.id = h.stok_id order by h.id"));
    list.setFetchBlock(50);
    list.open();

    DataGrid grid;
    // These seven columns, in this order, become the workbook's columns. Selected fields that are
    // not listed, such as ID, are left out, as the column count of 7 checks. GIRIS_CIKIS exports
    // its valueLabels text rather than the stored 1 or 2.
    grid.setColumns({{.field = "TARIH", .caption = "Tarih", .kind = ColumnKind::Date},
                     {.field = "SAAT", .caption = "Saat", .kind = ColumnKind::Time},
                     {.field = "STOK_ADI", .caption = "Ürün Adı"},
                     {.field = "GIRIS_CIKIS", .caption = "İşlem",
                      .valueLabels = {{1, "Ürün Giriş"}, {2, "Ürün Çıkış"}}},
                     {.field = "MIKTAR", .caption = "Miktar", .kind = ColumnKind::Quantity},
                     {.field = "FIYAT", .caption = "Fiyat", .kind = ColumnKind::Money},
                     {.field = "TUTAR", .caption = "Tutar", .kind = ColumnKind::Money}});
    grid.setModel(&list);
    grid.resize(600, 300);
    grid.show();
    // The grid fetches its first block once it is shown, so the partial-fetch check on the next
    // line depends on the window being exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(list.recordCount() < kMovements); // the grid fetched only a part

    QTemporaryDir dir;
    QString filter;
    QString suffix;
    // Handles the save dialog that exportWithDialog opens. It records the dialog's filter and
    // default suffix, then enters a name with no extension, so the dialog has to add xlsx itself;
    // the read of hareketler.xlsx below depends on that.
    DialogAnswerer::onNext<QFileDialog>([&](QFileDialog *d) {
        filter = d->selectedNameFilter();
        suffix = d->defaultSuffix();
        // A name without suffix in the name field, then Enter.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->setText(dir.filePath(QStringLiteral("hareketler")));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // Any message box during the export is caught here, so a count of 0 shows the export finished
    // without a warning or a question.
    MessageAnswerer answers;
    QVERIFY(grid.exportWithDialog());
    QCOMPARE(answers.count(), 0);
    QCOMPARE(filter, QStringLiteral("Excel Çalışma Kitabı (*.xlsx)"));
    QCOMPARE(suffix, QStringLiteral("xlsx"));

    SpreadsheetReader sheet;
    QString error;
    QVERIFY2(sheet.read(dir.filePath(QStringLiteral("hareketler.xlsx")), &error),
             qPrintable(error));
    QCOMPARE(sheet.format(), SpreadsheetReader::Format::Xlsx);
    // The header row plus one row per movement: 701 rows for 700 movements.
    QCOMPARE(sheet.rowCount(), kMovements + 1);
    QCOMPARE(sheet.columnCount(), 7);
    const QStringList captions = {"Tarih", "Saat", "Ürün Adı", "İşlem", "Miktar", "Fiyat",
                                  "Tutar"};
    for (int c = 0; c < captions.size(); ++c)
        QCOMPARE(sheet.cell(1, c + 1).toString(), captions.at(c));

    const QDate origin(1899, 12, 30); // day 0 of the workbook's date numbers
    // The sampled rows straddle the 50-row fetch blocks (49, 50, 51) and include the first and
    // last movement, so rows the grid never fetched are checked too.
    for (int i : {0, 1, 49, 50, 51, 398, kMovements - 1}) {
        // Sheet rows are 1-based and row 1 holds the captions, so movement 0 is in row 2.
        const int r = i + 2;
        const QVariant date = sheet.cell(r, 1);
        // Dates must come back as numbers rather than text; their whole part counts days from the
        // workbook's day 0.
        QCOMPARE(date.typeId(), QMetaType::Double);
        QCOMPARE(origin.addDays(qint64(date.toDouble())), QDate(2026, 1, 1).addDays(i));
        // The time cell is a fraction of a day. Multiplying by 86400 and rounding gives seconds
        // since midnight: 08:30:15 is 30615 seconds, a fraction of about 0.35434.
        const double seconds = std::round(sheet.cell(r, 2).toDouble() * 86400);
        QCOMPARE(QTime(0, 0).addSecs(int(seconds)), QTime(8, 30, 15));
        QCOMPARE(sheet.cell(r, 3).toString(),
                 i % 2 == 0 ? QStringLiteral("ELMA") : QStringLiteral("ÇAY"));
        QCOMPARE(sheet.cell(r, 4).toString(),
                 i % 2 == 0 ? QStringLiteral("Ürün Giriş") : QStringLiteral("Ürün Çıkış"));
        const double quantity = 1 + (i % 4) * 0.25;
        // Comparing QVariants checks the type as well as the value, so a quantity exported as text
        // would fail here.
        QCOMPARE(sheet.cell(r, 5), QVariant(quantity));
        QCOMPARE(sheet.cell(r, 6), QVariant(12.345 + i));
        // The insert does not set TUTAR, so the cell is compared with what the list itself reports
        // for row i rather than with a computed amount.
        QCOMPARE(sheet.cell(r, 7).toDouble(), list.value(i, QStringLiteral("TUTAR")).toDouble());
    }
}

void TestGridExport::stoppedExportKeepsTheOldFile()
{
    // A hand-built table with no database or grid: 100 rows of a name and a price of 1.5 * i.
    GridTable table;
    table.columns = {{.field = "STOK_ADI", .caption = "Ürün Adı"},
                     {.field = "FIYAT", .caption = "Fiyat", .kind = ColumnKind::Money}};
    for (int i = 0; i < 100; ++i)
        table.rows.append({QStringLiteral("Ürün %1").arg(i), 1.5 * i});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    {
        // Known old content is put at the target path so the test can tell whether a stopped
        // export leaves it untouched.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski dosya");
    }
    QString error;
    int asked = 0;
    // The callback returns whether to go on. The expected 11 calls fit done running from 0 to 10,
    // with the call at 10 the first to return false and stop the write.
    QVERIFY(!GridExport::writeWorkbook(table, path, &error, [&](int done, int) {
        ++asked;
        return done < 10;
    }));
    QCOMPARE(error, GridExport::cancelledText());
    QCOMPARE(asked, 11);
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("eski dosya"));
    // Exactly one file, hidden ones included, means the stopped export left no temporary or
    // partial file beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Written to the end it replaces the old file.
    QVERIFY2(GridExport::writeWorkbook(table, path, &error), qPrintable(error));
    SpreadsheetReader sheet;
    QVERIFY2(sheet.read(path, &error), qPrintable(error));
    QCOMPARE(sheet.rowCount(), 101);
    // Row 101 holds i = 99, whose price is 1.5 * 99 = 148.5, stored as a number.
    QCOMPARE(sheet.cell(101, 2), QVariant(148.5));
}

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
