// The spreadsheet import of a 10,000-row .xlsx, two ways:
//   dialog - the import dialog's path: the file read, every cell converted,
//            the products inserted and committed (message boxes answered)
//   raw    - the same file read by the same reader and the same inserts
//            through Firebird's OO API in one transaction
// Prints the medians and their ratio (target at most 1.5) last.
// Usage: bench_stock_import [rows] [runs]; 10,000 rows and 7 runs by default
// (or NOLVAR_BENCH_ROWS and NOLVAR_BENCH_RUNS).
#include "benchargs.h"
#include "database.h"
#include "datamodul.h"
#include "fbapi.h"
#include "formats.h"
#include "gridexport.h"
#include "messageanswerer.h"
#include "shopfixture.h"
#include "spreadsheetreader.h"
#include "stokexcel.h"
#include "testdb.h"
#include "timing.h"

#include <QApplication>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstring>

using namespace Firebird;

// An unset, unparsable, zero or negative value gives the fallback.
static int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}
// Read at static initialisation. main then lets the command line override these values, using them
// as defaults.
static int kRows = envInt("NOLVAR_BENCH_ROWS", 10000);
static int kRuns = envInt("NOLVAR_BENCH_RUNS", 7);

// Barcode, name, unit, VAT, purchase price as Turkish text, sale price.
static void writeWorkbook(const QString &path)
{
    // The purchase price column is written as text with two decimals, while VAT and sale price are
    // numbers. Row i = 3 has a purchase price of 5.75 and a sale price of 11.5.
    GridTable t;
    t.columns = {{.field = "BARKOD"},
                 {.field = "STOK_ADI"},
                 {.field = "BIRIM"},
                 {.field = "KDV", .kind = ColumnKind::Number},
                 {.field = "ALIS"},
                 {.field = "SATIS", .kind = ColumnKind::Number}};
    for (int i = 0; i < kRows; ++i) {
        t.rows.append({QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')),
                       QStringLiteral("Ürün Şekerli %1").arg(i), QStringLiteral("ADET"), 18.0,
                       NumberFormat::formatNumber(5 + (i % 100) * 0.25, 2),
                       10 + (i % 90) * 0.5});
    }
    QString error;
    // If the workbook cannot be written, the program ends, since nothing could be measured.
    if (!GridExport::writeWorkbook(t, path, &error))
        qFatal("%s", qPrintable(error));
}

// A prepared statement with its input message, for the raw path.
struct RawInsert
{
    IStatement *stmt = nullptr;
    IMessageMetadata *in = nullptr;
    std::vector<unsigned char> buf;

    void prepare(ThrowStatusWrapper &st, IAttachment *att, ITransaction *tra, const char *sql)
    {
        // Prepared in dialect 3 with its metadata fetched at once. The buffer is zeroed to the
        // input message's length, so every null flag starts out as not null.
        stmt = att->prepare(&st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        in = stmt->getInputMetadata(&st);
        buf.assign(in->getMessageLength(&st), 0);
    }
    unsigned char *field(ThrowStatusWrapper &st, unsigned i, bool null)
    {
        *reinterpret_cast<short *>(&buf[in->getNullOffset(&st, i)]) = null ? -1 : 0;
        // The null indicator is set first (-1 for null, 0 otherwise), then the pointer to the
        // value is returned.
        return &buf[in->getOffset(&st, i)];
    }
    void setText(ThrowStatusWrapper &st, unsigned i, const QVariant &v)
    {
        unsigned char *p = field(st, i, !v.isValid());
        const QByteArray t = v.toString().toUtf8();
        // Written as a 2-byte length followed by the bytes, the VARCHAR layout in the message. An
        // invalid value is stored as null, and its empty text gives length 0.
        const auto len = static_cast<unsigned short>(t.size());
        std::memcpy(p, &len, 2);
        std::memcpy(p + 2, t.constData(), size_t(t.size()));
    }
    void setNumber(ThrowStatusWrapper &st, unsigned i, const QVariant &v)
    {
        unsigned char *p = field(st, i, !v.isValid());
        double f = 1;
        // f is 10 to the power of minus the scale. Scale -2 gives 100, and 5.755 becomes 575.5 +
        // 0.5, truncated to 576. For negative values the half is subtracted, so rounding goes away
        // from zero.
        for (int k = 0; k < -in->getScale(&st, i); ++k)
            f *= 10;
        const double d = v.toDouble();
        const ISC_INT64 scaled = ISC_INT64(d * f + (d >= 0 ? 0.5 : -0.5));
        // Masking off the lowest bit, Firebird's nullable flag, tells a 32-bit integer parameter
        // from the 64-bit case.
        if ((in->getType(&st, i) & ~1u) == SQL_LONG)
            *reinterpret_cast<ISC_LONG *>(p) = ISC_LONG(scaled);
        else
            *reinterpret_cast<ISC_INT64 *>(p) = scaled;
    }
};

static QVariant numberOf(const QVariant &cell)
{
    // Numeric cells pass through unchanged. Text is parsed with the program's number format, and
    // text that does not parse becomes an invalid value, which setNumber stores as null.
    if (cell.typeId() == QMetaType::Double)
        return cell;
    const auto v = NumberFormat::parse(cell.toString());
    return v ? QVariant(*v) : QVariant();
}

// Reader plus raw inserts in one transaction, committed.
static void rawImport(const QString &file, const QString &database, int category)
{
    SpreadsheetReader sheet;
    if (!sheet.read(file))
        qFatal("the workbook could not be read");
    ThrowStatusWrapper st(fbapi::master()->getStatus());
    const QByteArray path = database.toUtf8();
    IXpbBuilder *dpb = fbapi::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, TestDataFolder::user().toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, TestDataFolder::password().toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IAttachment *att = fbapi::provider()->attachDatabase(
        &st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    ITransaction *tra = att->startTransaction(&st, sizeof tpb, tpb);
    RawInsert ins;
    ins.prepare(st, att, tra,
                "insert into STOK (ID, BARKOD, STOK_ADI, BIRIM, KDV, ALIS_FIYAT, SATIS_FIYAT, "
                "KATEGORI_ID) values (gen_id(GEN_STOK_ID, 1), ?, ?, ?, ?, ?, ?, ?)");
    // Rows 2 to the last are read, the same range the dialog is given. Spreadsheet columns 1 to 6
    // go to parameters 0 to 5.
    for (int r = 2; r <= sheet.rowCount(); ++r) {
        ins.setText(st, 0, sheet.cell(r, 1));
        ins.setText(st, 1, sheet.cell(r, 2));
        ins.setText(st, 2, sheet.cell(r, 3));
        ins.setNumber(st, 3, numberOf(sheet.cell(r, 4)));
        ins.setNumber(st, 4, numberOf(sheet.cell(r, 5)));
        ins.setNumber(st, 5, numberOf(sheet.cell(r, 6)));
        *reinterpret_cast<ISC_LONG *>(ins.field(st, 6, false)) = category;
        ins.stmt->execute(&st, tra, ins.in, ins.buf.data(), nullptr, nullptr);
    }
    // The statement and its metadata are released before the single commit, which makes all the
    // rows visible at once.
    ins.stmt->free(&st);
    ins.in->release();
    tra->commit(&st);
    att->detach(&st);
    st.dispose();
}

// The dialog's own path, as after choosing the file and pressing the button.
static void dialogImport(const QString &file)
{
    MessageAnswerer answers; // the question and the completion message
    TFrm_Stok_Excel dialog;
    // Spreadsheet columns 1 to 6 are assigned in the order of StockImport's fields.
    const int columns[StockImport::FieldCount] = {1, 2, 3, 4, 5, 6};
    for (int f = 0; f < StockImport::FieldCount; ++f)
        dialog.columnEditor(StockImport::Field(f))->setValue(columns[f]);
    dialog.edFirstRow()->setValue(2);
    // Starting at row 2, a last row of kRows + 1 covers exactly kRows rows.
    dialog.edLastRow()->setValue(kRows + 1);
    // A failed import ends the program with the text of the last message the answerer handled.
    if (!dialog.setFileName(file) || !dialog.aktar())
        qFatal("the import failed: %s", qPrintable(answers.last().text));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchArgs args(app.arguments(), "bench_stock_import [rows] [runs]");
    kRows = int(args.size(1, kRows));
    kRuns = int(args.size(2, kRuns));
    // A bad argument ends the program with code 2.
    if (!args.ok())
        return 2;
    QTextStream out(stdout);

    ShopFixture shop;
    if (!shop.start())
        qFatal("could not create the test database");
    // The category is created once and passed to every raw import.
    const int category = shop.addCategory(QStringLiteral("İTHAL"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("urunler.xlsx"));
    writeWorkbook(file);
    // The raw path attaches on its own to the same database file the program uses.
    const QString database = Frm_DataModule->IBDatabase->databaseName();

    Timings dialog(QStringLiteral("dialog: read, convert, insert, commit"));
    Timings raw(QStringLiteral("raw: same reader, OO API inserts, commit"));
    // Alternating runs over an emptied table, so both see the same database.
    for (int run = 0; run < kRuns; ++run) {
        // The table is emptied before each import, so both paths insert into an empty table and
        // the count check must see exactly kRows.
        shop.execute(QStringLiteral("delete from stok"));
        dialog.start();
        dialogImport(file);
        dialog.stop();
        if (shop.committedCount(QStringLiteral("stok")) != kRows)
            qFatal("the dialog wrote a wrong number of products");
        shop.execute(QStringLiteral("delete from stok"));
        raw.start();
        rawImport(file, database, category);
        raw.stop();
        if (shop.committedCount(QStringLiteral("stok")) != kRows)
            qFatal("the raw path wrote a wrong number of products");
    }
    out << "import of " << kRows << " rows from an .xlsx, " << kRuns << " runs each\n";
    dialog.print(out);
    raw.print(out);
    // A ratio above 1.50 means the dialog takes more than one and a half times as long as the raw
    // path.
    out << QStringLiteral("dialog / raw = %1  (target <= 1.50)")
               .arg(dialog.median() / raw.median(), 0, 'f', 2)
        << Qt::endl;
    return 0;
}
