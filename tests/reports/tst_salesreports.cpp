// The sales reports and the end-of-day summary on a logged-in till, over a
// shop with known sales, returns, manual movements, two cashiers and a
// deleted product: what each report lists and sums, read from the data the
// report receives and from its PDF, and what the end-of-day grids show.
#include "datagrid.h"
#include "gridtableview.h"
#include "datamodul_firma.h"
#include "dateedit.h"
#include "datetimeedit.h"
#include "gunsonu.h"
#include "lookupedit.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "nolvar_rapor1.h"
#include "globals.h"
#include "reportengine.h"
#include "dialoganswerer.h"
#include "rtarih.h"
#include "spreadsheetreader.h"
#include "tillfixture.h"

#include <QBarSeries>
#include <QBarSet>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDate Day1(2025, 3, 10);
const QDate Day2(2025, 3, 11);
const QDate Day3(2025, 3, 12);

// Instead of the preview: what the report received, and its PDF as text.
class RecordingEngine : public ReportEngine
{
public:
    // One record per call of show(), so the count of records tells how often a dialog produced its
    // report.
    struct Shown
    {
        QString file;
        QStringList rows;
        QString pdfText;
    };

    // Passed to boundModel(); if nothing is bound under this name, rowsOf() gets null and the
    // record has no rows.
    QString dataset;   // the data set whose rows are recorded
    // Matched against each column's header text in upper case; a field with no matching column
    // prints "?" in every row.
    QStringList fields; // in this order, joined with "|"
    QList<Shown> shown;

    // Records the template's file name, the rows of the chosen data set and the PDF text. If the
    // export fails, the text stays empty and every "printed" check then fails with an empty text
    // in its message. Each call overwrites the same rapor.pdf.
    void show(QWidget *) override
    {
        Shown s;
        s.file = QFileInfo(fileName()).fileName();
        s.rows = rowsOf(boundModel(dataset), fields);
        const QString pdf = m_dir.filePath(QStringLiteral("rapor.pdf"));
        if (exportPdf(pdf))
            s.pdfText = pdfText(pdf);
        shown << s;
    }

    // Dates become dd.MM.yyyy. Doubles get two decimals with a point, e.g. 2.666 gives "2.67", so
    // expected rows do not depend on the locale. Any other type, including a whole number, prints
    // through toString().
    static QString cell(const QVariant &v)
    {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'f', 2);
        return v.toString();
    }

    // Fetches until the model has nothing more to load, so that rowCount() covers lazily loaded
    // rows. If two headers match a field, the later column wins, because found is overwritten.
    // Values are read in EditRole so that the raw date or number reaches cell() rather than the
    // grid's formatted text.
    static QStringList rowsOf(QAbstractItemModel *model, const QStringList &fields)
    {
        QStringList out;
        if (!model)
            return out;
        while (model->canFetchMore({}))
            model->fetchMore({});
        QList<int> columns;
        for (const QString &f : fields) {
            int found = -1;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (model->headerData(c, Qt::Horizontal).toString().toUpper() == f)
                    found = c;
            }
            columns << found;
        }
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList values;
            for (int c : columns) {
                values << (c < 0 ? QStringLiteral("?")
                                 : cell(model->index(r, c).data(Qt::EditRole)));
            }
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    // Runs pdftotext in layout mode with "-" as the output, so the text comes back on standard
    // output. If it has not finished within 60 seconds, the result is an empty string.
    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    // Holds the exported PDF and is removed together with the engine.
    QTemporaryDir m_dir;
};

// Builds the text as it is typed into a date-time editor, e.g. dt(Day1, "00:00:00") gives
// "10.03.2025 00:00:00".
QString dt(const QDate &day, const QString &time)
{
    return day.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + time;
}

} // namespace

class TestSalesReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void dateRangeReports_data();
    void dateRangeReports();
    void detailedReport_data();
    void detailedReport();
    void costFollowsTodaysPurchasePrice();
    void defaultRangeEndsAtOpening();
    void startEditorButtons();
    void closesWithoutReport_data();
    void closesWithoutReport();
    void endOfDay_data();
    void endOfDay();
    void endOfDayOpensWithToday();
    void endOfDayExport_data();
    void endOfDayExport();
    void menuCommands_data();
    void menuCommands();

private:
    void addMovement(const QString &document, int productId, int direction, double quantity,
                     double price, const QDate &day, const QString &time, int place,
                     const QString &user);
    // Types a value the way a person does: Delete empties the field, the text
    // is typed, Tab leaves it. An empty text leaves the field empty.
    static void typeDateTime(QWidget *editor, const QString &text);
    // Fills the dialog and presses "Raporla" with Enter.
    void runDialog(SalesRangeDialog *dialog, const QString &start, const QString &end,
                   const QString &cashierLetters);

    // The running till that the dialogs open on, and the database that every statement below
    // writes to.
    TillFixture m_till;
    QString m_ayse;
    QString m_mehmet;
    // Id of the product "Çay", the only product given category 1. It is 0 until initTestCase()
    // adds the product.
    int m_cay = 0;
};

void TestSalesReports::initTestCase()
{
    // QFile::copy() does not overwrite, so the copy succeeds only if the program's Rapor folder
    // lacks these templates.
    QVERIFY(m_till.start());
    const QString source = qEnvironmentVariable("NOLVAR_SOURCE_DIR");
    for (const char *file : {"RpNolvar2.fr3", "Rp1.fr3", "Rp2.fr3"}) {
        QVERIFY(QFile::copy(source + "/installation/Rapor/" + file,
                            m_till.programDir() + "/Rapor/" + file));
    }
    // A missing pdftotext fails the whole run here instead of skipping it, because almost every
    // report check reads the PDF text.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (poppler-utils) is needed");
    // The expected rows show the true name as "Ayşe Yılmaz" and the false one as "Mehmet Çelik".
    m_ayse = TillFixture::cashierName(true);
    m_mehmet = TillFixture::cashierName(false);
    // Only Çay is put in this category (below). Simit and the later-deleted product have none, and
    // the category report groups them under an empty name.
    m_till.execute(QStringLiteral("INSERT INTO KATEGORI (ID, KATEGORI) VALUES (1, 'İçecek')"));
    m_cay = m_till.addProduct(QStringLiteral("100"), QStringLiteral("Çay"), 5);
    const int simit = m_till.addProduct(QStringLiteral("200"), QStringLiteral("Simit"), 2.5);
    const int gone = m_till.addProduct(QStringLiteral("300"), QStringLiteral("Silinen"), 7.25);
    m_till.execute(QStringLiteral("UPDATE STOK SET ALIS_FIYAT = 2.5, KATEGORI_ID = 1 "
                                  "WHERE ID = %1").arg(m_cay));
    // 2 x 1,333 = 2,666 and 3 x 1,333 = 3,999: each cost is rounded to cents.
    m_till.execute(QStringLiteral("UPDATE STOK SET ALIS_FIYAT = 1.333 WHERE ID = %1").arg(simit));
    // Deleted at the end of setup, after its sale M5 is booked, so that reports see a movement
    // whose product row is gone.
    m_till.execute(QStringLiteral("UPDATE STOK SET ALIS_FIYAT = 4 WHERE ID = %1").arg(gone));

    // Sales (out, till), a return (in, till), a receipt and an issue by hand.
    addMovement("M1", m_cay, 2, 3, 5, Day1, "09:00:00", 2, m_ayse);
    // Direction 2 is out and 1 is in; place 2 is the till and 1 is by hand. The shop's cost for M2
    // is 2 x 1,333 = 2,666, shown as 2.67.
    addMovement("M2", simit, 2, 2, 2.5, Day1, "10:30:00", 2, m_mehmet);
    // A return at the till: it adds 5,00 to IADE and, in the reports, its 1 unit also adds 2,50 to
    // the cost.
    addMovement("M3", m_cay, 1, 1, 5, Day1, "11:00:00", 2, m_mehmet);
    // A receipt by hand: only the detailed report lists it, with IADE 10 x 2,5 = 25,00.
    addMovement("M4", m_cay, 1, 10, 2.5, Day1, "12:00:00", 1, m_ayse);
    addMovement("M5", gone, 2, 1, 7.25, Day2, "08:00:00", 2, m_ayse);
    addMovement("M6", simit, 2, 3, 2.5, Day2, "18:00:00", 2, m_ayse);
    // An issue by hand: left out of the per-day, per-category and end-of-day sums, but listed in
    // the detailed report.
    addMovement("M7", simit, 2, 1, 2.5, Day2, "13:00:00", 1, m_mehmet);
    // Booked at exactly midnight, to test that a range ending at Day3 00:00:00, or a single day,
    // includes it.
    addMovement("M8", m_cay, 2, 1, 5, Day3, "00:00:00", 2, m_ayse);
    // The only movement dated today, 2 x 5 = 10,00. The default-range and opening-with-today tests
    // expect to see it alone.
    addMovement("M9", m_cay, 2, 2, 5, QDate::currentDate(), "00:00:00", 2, m_mehmet);
    m_till.execute(QStringLiteral("DELETE FROM STOK WHERE ID = %1").arg(gone));
}

void TestSalesReports::cleanup()
{
    // Each dialog must clear its global pointer and the report-choice globals when it closes,
    // whether or not it reported.
    QVERIFY(!Frm_Tarih);
    QVERIFY(!Frm_Nolvar_Rapor1);
    QVERIFY(!Frm_GunSonu);
    QCOMPARE(Rapor_Secim, 0);
    QCOMPARE(Detay_Rapor_Secim, 0);
}

void TestSalesReports::addMovement(const QString &document, int productId, int direction,
                                   double quantity, double price, const QDate &day,
                                   const QString &time, int place, const QString &user)
{
    // Quantity and price are formatted with a point through QString::number(), so the SQL text
    // does not depend on the locale. The %N markers are filled in order by the chained arg()
    // calls.
    m_till.execute(QStringLiteral("INSERT INTO STOK_HAREKET (STOK_ID, MIKTAR, GIRIS_CIKIS, "
                                  "TARIH, SAAT, FIYAT, EVRAK_NO, ISLEM_YERI, KULLANICI) VALUES "
                                  "(%1, %2, %3, '%4', '%5', %6, '%7', %8, '%9')")
                       .arg(productId)
                       .arg(QString::number(quantity, 'f', 4))
                       .arg(direction)
                       .arg(day.toString(Qt::ISODate), time)
                       .arg(QString::number(price, 'f', 6), document)
                       .arg(place)
                       .arg(user));
}

void TestSalesReports::typeDateTime(QWidget *editor, const QString &text)
{
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
}

// Typing into the start editor and pressing Tab must move the focus to the end editor, and from
// there to the cashier field. Return in the cashier field must move it to "Raporla". Each QCOMPARE
// checks one step of this order.
void TestSalesReports::runDialog(SalesRangeDialog *dialog, const QString &start,
                                 const QString &end, const QString &cashierLetters)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->activateWindow();
    typeDateTime(dialog->edFTarih, start);
    QCOMPARE(QApplication::focusWidget(), dialog->edETarih);
    typeDateTime(dialog->edETarih, end);
    QCOMPARE(QApplication::focusWidget(), dialog->edKullanici);
    QTest::keyClicks(dialog->edKullanici, cashierLetters);
    QTest::keyClick(dialog->edKullanici, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog->btnRaporla);
    QTest::keyClick(dialog->btnRaporla, Qt::Key_Return);
}

void TestSalesReports::dateRangeReports_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("cashier");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("printed");

    const QString d1 = dt(Day1, "00:00:00");
    const QString d2 = dt(Day2, "23:59:59");
    // Printed range text: the seconds typed in the editors do not appear, only hours and minutes.
    const QString range = QStringLiteral("Tarih Aralığı: 10.03.2025 00:00 - 11.03.2025 23:59");
    // Per day: TARIH|MALIYET|CIRO|IADE; till movements only, the deleted
    // product's sale adds to the takings but not to the cost.
    QTest::newRow("per day, every cashier")
        << 1 << d1 << d2 << QString()
        << QStringList{"10.03.2025|12.67|20.00|5.00", "11.03.2025|4.00|14.75|0.00"}
        << QStringList{range, "Kasiyer: Tümü", "12,67", "34,75", "16,67"};
    // "Meh" picks Mehmet. His cost is 2.67 for M2 plus 2.50 for the returned Çay in M3, which
    // gives 5.17.
    QTest::newRow("per day, one cashier")
        << 1 << d1 << d2 << QStringLiteral("Meh") << QStringList{"10.03.2025|5.17|5.00|5.00"}
        << QStringList{range, "Kasiyer: Mehmet Çelik", "5,17"};
    // Both ends are inclusive: M5 at 08:00:00 and M8 at Day3 00:00:00 are both counted. The
    // takings are 14.75 + 5.00 = 19.75.
    QTest::newRow("per day, movements at both ends")
        << 1 << dt(Day2, "08:00:00") << dt(Day3, "00:00:00") << QString()
        << QStringList{"11.03.2025|4.00|14.75|0.00", "12.03.2025|2.50|5.00|0.00"}
        << QStringList{"Tarih Aralığı: 11.03.2025 08:00 - 12.03.2025 00:00", "19,75"};
    // Starting one second later drops M5, leaving only M6: takings 3 x 2.5 = 7.50 and cost 3 x
    // 1.333 = 3.999, shown as 4.00.
    QTest::newRow("per day, a second after the first movement")
        << 1 << dt(Day2, "08:00:01") << dt(Day2, "23:59:59") << QString()
        << QStringList{"11.03.2025|4.00|7.50|0.00"} << QStringList{"7,50"};
    // Reversed bounds give no rows, but the report is still shown and prints the range as typed.
    QTest::newRow("per day, start after end")
        << 1 << d2 << d1 << QString() << QStringList{}
        << QStringList{"Tarih Aralığı: 11.03.2025 23:59 - 10.03.2025 00:00"};
    // Per category: KATEGORI|MALIYET|CIRO|IADE|GIRIS|CIKIS; products without a
    // category and the deleted one form the group without a name.
    QTest::newRow("per category, every cashier")
        << 2 << d1 << d2 << QString()
        << QStringList{"|6.67|19.75|0.00|0.00|6.00", "İçecek|10.00|15.00|5.00|1.00|3.00"}
        << QStringList{range, "Kasiyer: Tümü", "İçecek", "16,67", "34,75"};
    QTest::newRow("per category, one cashier")
        << 2 << d1 << d2 << QStringLiteral("Meh")
        << QStringList{"|2.67|5.00|0.00|0.00|2.00", "İçecek|2.50|0.00|5.00|1.00|0.00"}
        << QStringList{"Kasiyer: Mehmet Çelik", "5,17"};
    QTest::newRow("per category, start after end")
        << 2 << d2 << d1 << QString() << QStringList{} << QStringList{"Kasiyer: Tümü"};
}

void TestSalesReports::dateRangeReports()
{
    QFETCH(int, choice);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, cashier);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, printed);

    RecordingEngine engine;
    engine.dataset = QStringLiteral("Fr_Rapor");
    engine.fields = choice == 1
        ? QStringList{"TARIH", "MALIYET", "CIRO", "IADE"}
        : QStringList{"KATEGORI", "MALIYET", "CIRO", "IADE", "GIRIS", "CIKIS"};
    // The dialog reads this global to choose the report. cleanup() then requires it to be back at
    // 0.
    Rapor_Secim = choice;
    {
        // The braces destroy the dialog before the record is read, which also clears Frm_Tarih for
        // cleanup().
        TFrm_Tarih dialog(m_till.main(), &engine);
        runDialog(&dialog, start, end, cashier);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(engine.shown.size(), 1);
    const RecordingEngine::Shown &s = engine.shown.first();
    // Choice 1 must load Rp1.fr3 and choice 2 must load Rp2.fr3.
    QCOMPARE(s.file, choice == 1 ? QStringLiteral("Rp1.fr3") : QStringLiteral("Rp2.fr3"));
    QCOMPARE(s.rows, rows);
    // Printed amounts use a decimal comma, while the recorded rows use a point.
    for (const QString &text : printed)
        QVERIFY2(s.pdfText.contains(text), qPrintable(text + " not in:\n" + s.pdfText));
}

void TestSalesReports::detailedReport_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("cashier");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("printed");

    const QString d1 = dt(Day1, "00:00:00");
    const QString d2 = dt(Day2, "23:59:59");
    // EVRAK_NO|BARKOD|STOK_ADI|CIRO|IADE|KULLANICI: every kind of movement, by
    // day and number; the deleted product with an empty barcode and name.
    const QStringList all = {"M1|100|Çay|15.00|0.00|Ayşe Yılmaz",
                             "M2|200|Simit|5.00|0.00|Mehmet Çelik",
                             "M3|100|Çay|0.00|5.00|Mehmet Çelik",
                             "M4|100|Çay|0.00|25.00|Ayşe Yılmaz",
                             "M5|||7.25|0.00|Ayşe Yılmaz",
                             "M6|200|Simit|7.50|0.00|Ayşe Yılmaz",
                             "M7|200|Simit|2.50|0.00|Mehmet Çelik"};
    // Totals: takings 15 + 5 + 7.25 + 7.5 + 2.5 = 37.25, and returns 5 + 25 = 30.00, including the
    // two movements made by hand.
    QTest::newRow("every cashier")
        << d1 << d2 << QString() << all
        << QStringList{"Tarih Aralığı: 10.03.2025 00:00 - 11.03.2025 23:59", "Kasiyer: Tümü",
                       "Simit", "37,25", "30,00"};
    QTest::newRow("one cashier")
        << d1 << d2 << QStringLiteral("Meh") << QStringList{all[1], all[2], all[6]}
        << QStringList{"Kasiyer: Mehmet Çelik", "7,50"};
    // M6 at 18:00 comes before M7 at 13:00: within a day, rows follow the document number, not the
    // time. Takings are 7.25 + 7.5 + 2.5 + 5 = 22.25.
    QTest::newRow("movements at both ends")
        << dt(Day2, "08:00:00") << dt(Day3, "00:00:00") << QString()
        << QStringList{all[4], all[5], all[6], "M8|100|Çay|5.00|0.00|Ayşe Yılmaz"}
        << QStringList{"22,25"};
    QTest::newRow("start after end") << d2 << d1 << QString() << QStringList{}
                                     << QStringList{"Kasiyer: Tümü"};
}

void TestSalesReports::detailedReport()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, cashier);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, printed);

    RecordingEngine engine;
    engine.dataset = QStringLiteral("R1");
    engine.fields = QStringList{"EVRAK_NO", "BARKOD", "STOK_ADI", "CIRO", "IADE", "KULLANICI"};
    // The value the detailed menu command sets (see menuCommands). With 0, the dialog closes
    // without a report.
    Detay_Rapor_Secim = 2;
    {
        TFrm_Nolvar_Rapor1 dialog(m_till.main(), &engine);
        runDialog(&dialog, start, end, cashier);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(engine.shown.size(), 1);
    const RecordingEngine::Shown &s = engine.shown.first();
    QCOMPARE(s.file, QStringLiteral("RpNolvar2.fr3"));
    QCOMPARE(s.rows, rows);
    for (const QString &text : printed)
        QVERIFY2(s.pdfText.contains(text), qPrintable(text + " not in:\n" + s.pdfText));
}

void TestSalesReports::costFollowsTodaysPurchasePrice()
{
    // Raises Çay's cost from 2.5 to 3 only for this test. The report must price past movements at
    // the current purchase price.
    m_till.execute(QStringLiteral("UPDATE STOK SET ALIS_FIYAT = 3 WHERE ID = %1").arg(m_cay));
    RecordingEngine engine;
    engine.dataset = QStringLiteral("Fr_Rapor");
    engine.fields = QStringList{"TARIH", "MALIYET"};
    Rapor_Secim = 1;
    {
        TFrm_Tarih dialog(m_till.main(), &engine);
        runDialog(&dialog, dt(Day1, "00:00:00"), dt(Day1, "23:59:59"), QString());
    }
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the price at 3 for the later tests.
    m_till.execute(QStringLiteral("UPDATE STOK SET ALIS_FIYAT = 2.5 WHERE ID = %1").arg(m_cay));
    QCOMPARE(engine.shown.size(), 1);
    // 3 + 1 at 3,00 and 2 at 1,333.
    QCOMPARE(engine.shown.first().rows, QStringList{"10.03.2025|14.67"});
}

void TestSalesReports::defaultRangeEndsAtOpening()
{
    const QTime now = QTime::currentTime();
    // Near midnight, addSecs(60) wraps to a time early today while the date stays today. LATE
    // would then fall inside the default range.
    if (now > QTime(23, 58))
        QSKIP("too close to midnight for a sale after the opening");
    RecordingEngine engine;
    engine.dataset = QStringLiteral("R1");
    engine.fields = QStringList{"EVRAK_NO", "CIRO"};
    Detay_Rapor_Secim = 2;
    {
        TFrm_Nolvar_Rapor1 dialog(m_till.main(), &engine);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        // Booked a minute after the dialog opened: not in the default range.
        addMovement("LATE", m_cay, 2, 1, 5, QDate::currentDate(),
                    now.addSecs(60).toString(QStringLiteral("HH:mm:ss")), 2, m_ayse);
        QCOMPARE(QApplication::focusWidget(), dialog.edFTarih);
        // Three Returns, with nothing typed, keep the defaults and move the focus from the start
        // to the end, then to the cashier, then to "Raporla".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.btnRaporla);
        QTest::keyClick(dialog.btnRaporla, Qt::Key_Return);
    }
    // Removed before the checks, so that a failure does not leave an extra sale today for endOfDay
    // and endOfDayOpensWithToday.
    m_till.execute(QStringLiteral("DELETE FROM STOK_HAREKET WHERE EVRAK_NO = 'LATE'"));
    QCOMPARE(engine.shown.size(), 1);
    // Only M9 (2 x 5 = 10.00) remains. The default start is today at 00:00 and includes M9 at
    // 00:00:00, while LATE lies after the default end.
    QCOMPARE(engine.shown.first().rows, QStringList{"M9|10.00"});
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QVERIFY(engine.shown.first().pdfText.contains("Tarih Aralığı: " + today + " 00:00 - "));
}

void TestSalesReports::startEditorButtons()
{
    Rapor_Secim = 1;
    RecordingEngine engine;
    TFrm_Tarih dialog(m_till.main(), &engine);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.btnTemizle, Qt::LeftButton);
    QVERIFY(dialog.edFTarih->isEmpty());
    QTest::mouseClick(dialog.btnBugun, Qt::LeftButton);
    QCOMPARE(dialog.edFTarih->dateTimeOrNull(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The time set by "Şimdi" must fall between one second before the click and the moment just
    // after it.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    QTest::mouseClick(dialog.btnSimdi, Qt::LeftButton);
    QVERIFY(dialog.edFTarih->dateTimeOrNull() >= before);
    QVERIFY(dialog.edFTarih->dateTimeOrNull() <= QDateTime::currentDateTime());
    // Delete empties the end too; "Raporla" then only closes.
    dialog.edETarih->setFocus();
    QTest::keyClick(dialog.edETarih, Qt::Key_Delete);
    QVERIFY(dialog.edETarih->isEmpty());
    // Closes the dialog without pressing "Raporla", so the report-choice global must still return
    // to 0 for cleanup().
    dialog.reject();
}

void TestSalesReports::closesWithoutReport_data()
{
    QTest::addColumn<bool>("detailed");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    const QString d1 = dt(Day1, "00:00:00");
    QTest::newRow("detailed, empty start") << true << 2 << QString() << d1;
    QTest::newRow("detailed, empty end") << true << 2 << d1 << QString();
    // Detay_Rapor_Secim at 0 stands for a dialog that was not opened from its menu command: it
    // must close with no report.
    QTest::newRow("detailed, not opened by its command") << true << 0 << d1 << d1;
    QTest::newRow("date range, empty start") << false << 1 << QString() << d1;
    QTest::newRow("date range, unknown choice") << false << 3 << d1 << d1;
}

void TestSalesReports::closesWithoutReport()
{
    QFETCH(bool, detailed);
    QFETCH(int, choice);
    QFETCH(QString, start);
    QFETCH(QString, end);

    RecordingEngine engine;
    // Counts the message boxes shown during the run; 0 at the end means the dialog closed
    // silently.
    MessageAnswerer answers;
    std::unique_ptr<SalesRangeDialog> dialog;
    if (detailed) {
        Detay_Rapor_Secim = choice;
        dialog = std::make_unique<TFrm_Nolvar_Rapor1>(m_till.main(), &engine);
    } else {
        Rapor_Secim = choice;
        dialog = std::make_unique<TFrm_Tarih>(m_till.main(), &engine);
    }
    runDialog(dialog.get(), start, end, QString());
    QVERIFY(!dialog->isVisible());
    // Destroys the dialog before the count is read, so that its pointer and the choice globals are
    // cleared for cleanup().
    dialog.reset();
    QCOMPARE(engine.shown.size(), 0);
    QCOMPARE(answers.count(), 0);
}

void TestSalesReports::endOfDay_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("byCashier");
    QTest::addColumn<QStringList>("daily");
    QTest::addColumn<QString>("salesTotal");
    QTest::addColumn<QString>("returnsTotal");

    // Per cashier KULLANICI|TARIH|CIKIS_TUTAR|GIRIS_TUTAR, by cashier then day;
    // per day TARIH|CIKIS_TUTAR|GIRIS_TUTAR. Manual movements never count.
    QTest::newRow("two days, two cashiers on the first")
        << "10.03.2025" << "11.03.2025"
        << QStringList{"Ayşe Yılmaz|10.03.2025|15.00|0.00", "Ayşe Yılmaz|11.03.2025|14.75|0.00",
                       "Mehmet Çelik|10.03.2025|5.00|5.00"}
        << QStringList{"10.03.2025|20.00|5.00", "11.03.2025|14.75|0.00"} << "34,75"
        << "5,00";
    QTest::newRow("one day, its first second")
        << "12.03.2025" << "12.03.2025" << QStringList{"Ayşe Yılmaz|12.03.2025|5.00|0.00"}
        << QStringList{"12.03.2025|5.00|0.00"} << "5,00" << "0,00";
    // The shared grid's footer shows a zero sum under an empty list.
    QTest::newRow("first day after the last") << "11.03.2025" << "10.03.2025" << QStringList{}
                                              << QStringList{} << "0,00" << "0,00";
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // With the first day empty, every day up to today is listed even though the last day is
    // 10.03.2025. The sales total is 34.75 + 5.00 + 10.00 = 49.75.
    QTest::newRow("first day cleared: every day")
        << QString() << "10.03.2025"
        << QStringList{"Ayşe Yılmaz|10.03.2025|15.00|0.00", "Ayşe Yılmaz|11.03.2025|14.75|0.00",
                       "Ayşe Yılmaz|12.03.2025|5.00|0.00", "Mehmet Çelik|10.03.2025|5.00|5.00",
                       "Mehmet Çelik|" + today + "|10.00|0.00"}
        << QStringList{"10.03.2025|20.00|5.00", "11.03.2025|14.75|0.00", "12.03.2025|5.00|0.00",
                       today + "|10.00|0.00"}
        << "49,75" << "5,00";
}

void TestSalesReports::endOfDay()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, byCashier);
    QFETCH(QStringList, daily);
    QFETCH(QString, salesTotal);
    QFETCH(QString, returnsTotal);

    TFrm_GunSonu form(m_till.main());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    // An empty text leaves the editor empty; this is the "first day cleared" case.
    typeDateTime(form.edIlkTrh, first);
    typeDateTime(form.edSonTrh, last);
    QTest::mouseClick(form.btnSorgula, Qt::LeftButton);

    const QStringList fields = {"KULLANICI", "TARIH", "CIKIS_TUTAR", "GIRIS_TUTAR"};
    QCOMPARE(RecordingEngine::rowsOf(form.GridKullanici->model(), fields), byCashier);
    // The per-day grid has no KULLANICI column, so the cashier field is dropped.
    QCOMPARE(RecordingEngine::rowsOf(form.GridGenel->model(), fields.mid(1)), daily);
    QCOMPARE(form.GridKullanici->rowCount(), byCashier.size());
    QCOMPARE(form.GridGenel->rowCount(), daily.size());
    // Both grids must show the same totals in their footers, including "0,00" under an empty list.
    for (DataGrid *grid : {form.GridKullanici, form.GridGenel}) {
        QCOMPARE(grid->footerText(QStringLiteral("CIKIS_TUTAR")).trimmed(), salesTotal);
        QCOMPARE(grid->footerText(QStringLiteral("GIRIS_TUTAR")).trimmed(), returnsTotal);
    }
    // The chart: one bar per day, sales and returns as in the daily grid.
    QBarSeries *series = form.chartSeries();
    QCOMPARE(series->count(), 2);
    QStringList bars;
    // Bar set 0 holds sales and set 1 holds returns, one value per day in the order of the per-day
    // grid.
    for (int i = 0; i < series->barSets().first()->count(); ++i) {
        bars << QString::number(series->barSets().at(0)->at(i), 'f', 2) + QLatin1Char('|')
                    + QString::number(series->barSets().at(1)->at(i), 'f', 2);
    }
    QStringList expectedBars;
    for (const QString &row : daily)
        expectedBars << row.section(QLatin1Char('|'), 1);
    QCOMPARE(bars, expectedBars);
    // Escape in the per-day grid must close the whole form.
    QTest::keyClick(form.GridGenel->view(), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
}

void TestSalesReports::endOfDayOpensWithToday()
{
    TFrm_GunSonu form(m_till.main());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Without a query, the form starts with both dates at today and already shows today's M9:
    // 10.00 in the grid and "10,00" in the footer.
    QCOMPARE(form.edIlkTrh->text(), today);
    QCOMPARE(form.edSonTrh->text(), today);
    QCOMPARE(RecordingEngine::rowsOf(form.GridGenel->model(), {"TARIH", "CIKIS_TUTAR"}),
             QStringList{today + "|10.00"});
    QCOMPARE(form.GridKullanici->footerText(QStringLiteral("CIKIS_TUTAR")).trimmed(),
             QStringLiteral("10,00"));
    form.reject();
}

void TestSalesReports::endOfDayExport_data()
{
    QTest::addColumn<bool>("perCashier");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("firstRow");

    QTest::newRow("per cashier") << true << QStringList{"Kullanıcı", "Tarih", "Satış", "İade"}
                                 << QStringList{"Ayşe Yılmaz", "15", "0"};
    QTest::newRow("per day") << false << QStringList{"Tarih", "Satış", "İade"}
                             << QStringList{"20", "5"};
}

void TestSalesReports::endOfDayExport()
{
    QFETCH(bool, perCashier);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, firstRow);

    TFrm_GunSonu form(m_till.main());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    typeDateTime(form.edIlkTrh, QStringLiteral("10.03.2025"));
    typeDateTime(form.edSonTrh, QStringLiteral("11.03.2025"));
    QTest::mouseClick(form.btnSorgula, Qt::LeftButton);

    QTemporaryDir dir;
    // Fires on the next QFileDialog. It types a path without an extension into the dialog's own
    // file name field and confirms it with Return.
    DialogAnswerer::onNext<QFileDialog>([&](QFileDialog *d) {
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->setText(dir.filePath(QStringLiteral("gunsonu")));
        QTest::keyClick(name, Qt::Key_Return);
    });
    MessageAnswerer answers;
    QTest::mouseClick(perCashier ? form.btnKullaniciAktar : form.btnGenelAktar, Qt::LeftButton);
    // A successful export must show no message box.
    QCOMPARE(answers.count(), 0);

    SpreadsheetReader sheet;
    QString error;
    // The export adds ".xlsx" to the name typed above.
    QVERIFY2(sheet.read(dir.filePath(QStringLiteral("gunsonu.xlsx")), &error), qPrintable(error));
    // One caption row, plus the three cashier-day rows or the two day rows of 10.03 to 11.03.2025.
    QCOMPARE(sheet.rowCount(), 1 + (perCashier ? 3 : 2));
    QStringList header;
    for (int c = 1; c <= sheet.columnCount(); ++c)
        header << sheet.cell(1, c).toString();
    QCOMPARE(header, captions);
    // The amounts after the day, as numbers.
    QStringList values;
    // Sheet cells count from 1. The date column is skipped and the amounts are read as numbers, so
    // 15.00 reads back as "15".
    for (int c = 1; c <= sheet.columnCount(); ++c) {
        if (captions.at(c - 1) != QStringLiteral("Tarih"))
            values << sheet.cell(2, c).toString();
    }
    QCOMPARE(values, firstRow);
    form.reject();
}

void TestSalesReports::menuCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("dialogClass");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("detailedChoice");

    QTest::newRow("detailed") << "Günlük Satış Raporu Detaylı" << QByteArray("TFrm_Nolvar_Rapor1")
                              << 0 << 2;
    QTest::newRow("end of day") << "Gün Sonu Özet Rapor" << QByteArray("TFrm_GunSonu") << 0 << 0;
    QTest::newRow("per day") << "Günlük Satış Raporu" << QByteArray("TFrm_Tarih") << 1 << 0;
    QTest::newRow("per category") << "Satış Raporu (Kategori)" << QByteArray("TFrm_Tarih") << 2
                                  << 0;
}

void TestSalesReports::menuCommands()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, dialogClass);
    QFETCH(int, choice);
    QFETCH(int, detailedChoice);

    // The administrator gets the screen, with its report choice set.
    int seenChoice = -1;
    int seenDetailed = -1;
    // Runs the command and calls the second function when a dialog of that class opens. The
    // globals are read at that moment, because they must be back at 0 once the dialog closes.
    const bool opened = TillFixture::onNextDialogOf(
        dialogClass, [&] { m_till.main()->runCommand(command); },
        [&](QDialog *) {
            seenChoice = Rapor_Secim;
            seenDetailed = Detay_Rapor_Secim;
        });
    QVERIFY(opened);
    QCOMPARE(seenChoice, choice);
    QCOMPARE(seenDetailed, detailedChoice);

    // A cashier is refused.
    m_till.loginAs(false);
    MessageAnswerer answers;
    m_till.main()->runCommand(command);
    // The first account is logged in again before the checks, so that a failure does not leave the
    // cashier logged in for later tests.
    m_till.loginAs(true);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Yetkiniz Yok !")});
    QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
}

// Qt Test runs the slots in their declared order. costFollowsTodaysPurchasePrice and
// defaultRangeEndsAtOpening undo their changes so that the later tests see the data from
// initTestCase().
QTEST_MAIN(TestSalesReports)
#include "tst_salesreports.moc"
