// The first worksheet of the product workbooks in every format the import
// takes, read cell by cell: numbers as numbers, texts as texts (Turkish
// letters included), the empty row empty, the second sheet ignored.
#include "sheetchild.h"
#include "spreadsheetreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

class TestSpreadsheetReader : public QObject
{
    Q_OBJECT
private slots:
    void firstSheet_data();
    void firstSheet();
    void csvQuoting_data();
    void csvQuoting();
    void unreadableFiles_data();
    void unreadableFiles();
    void damagedWorkbooks_data();
    void damagedWorkbooks();
    void childCells();
    void childThatDies_data();
    void childThatDies();
};

void TestSpreadsheetReader::firstSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<SpreadsheetReader::Format>("format");
    QTest::addColumn<bool>("typed"); // the file keeps numbers as numbers

    QTest::newRow("xls") << "urunler.xls" << SpreadsheetReader::Format::Xls << true;
    QTest::newRow("xlsx") << "urunler.xlsx" << SpreadsheetReader::Format::Xlsx << true;
    QTest::newRow("ods") << "urunler.ods" << SpreadsheetReader::Format::Ods << true;
    QTest::newRow("csv ; cp1254") << "urunler.csv" << SpreadsheetReader::Format::Csv << false;
    QTest::newRow("csv , utf-8") << "urunler_virgul.csv" << SpreadsheetReader::Format::Csv
                                 << false;
}

void TestSpreadsheetReader::firstSheet()
{
    QFETCH(QString, file);
    QFETCH(SpreadsheetReader::Format, format);
    QFETCH(bool, typed);
    const QString path = QFINDTESTDATA("data/" + file);
    QVERIFY(!path.isEmpty());

    SpreadsheetReader reader;
    QString error;
    QVERIFY2(reader.read(path, &error), qPrintable(error));
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.rowCount(), 7);
    QCOMPARE(reader.columnCount(), 6);

    // Texts, Turkish letters included.
    QCOMPARE(reader.cell(1, 2), QVariant(QStringLiteral("Ürün Adı")));
    QCOMPARE(reader.cell(2, 1), QVariant(QStringLiteral("8690000000017")));
    QCOMPARE(reader.cell(3, 2), QVariant(QStringLiteral("ŞEKER")));
    QCOMPARE(reader.cell(6, 2), QVariant(QStringLiteral("LİMON")));
    QCOMPARE(reader.cell(7, 3), QVariant(QStringLiteral("12,5 TL")));
    // Decimal texts stay texts; the import converts them.
    QCOMPARE(reader.cell(3, 3), QVariant(QStringLiteral("12.50")));
    QCOMPARE(reader.cell(3, 4), QVariant(QStringLiteral("1.234,50")));
    // Numbers: exact in a workbook, the written text in a CSV file.
    if (typed) {
        QCOMPARE(reader.cell(2, 3), QVariant(12.5));
        QCOMPARE(reader.cell(3, 1), QVariant(8691234567895.0));
        QCOMPARE(reader.cell(5, 4), QVariant(3.5));
        QCOMPARE(reader.cell(2, 5), QVariant(8.0));
    } else {
        QVERIFY(reader.cell(2, 3) == QVariant(QStringLiteral("12,5"))
                || reader.cell(2, 3) == QVariant(QStringLiteral("12.5")));
        QCOMPARE(reader.cell(3, 1), QVariant(QStringLiteral("8691234567895")));
    }
    // Empty cells, the empty row and cells past the sheet's end.
    for (int c = 1; c <= 6; ++c)
        QVERIFY2(!reader.cell(4, c).isValid(), qPrintable(QString::number(c)));
    QVERIFY(!reader.cell(6, 1).isValid());
    QVERIFY(!reader.cell(6, 3).isValid());
    QVERIFY(!reader.cell(8, 1).isValid());
    QVERIFY(!reader.cell(1, 7).isValid());
    QVERIFY(!reader.cell(0, 1).isValid());
    QVERIFY(!reader.cell(1, 0).isValid());
}

void TestSpreadsheetReader::csvQuoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addColumn<int>("rows");

    QTest::newRow("; with decimal commas")
        << "A;1,5;x\nB;2;y\n" << QStringList{"A", "1,5", "x"} << 2;
    QTest::newRow(", with a quoted comma")
        << "A,\"1,5\",x\r\nB,2,y" << QStringList{"A", "1,5", "x"} << 2;
    QTest::newRow("quotes doubled inside quotes")
        << "\"12\"\" ekran\";3\n" << QStringList{"12\" ekran", "3"} << 1;
    QTest::newRow("a line break inside quotes")
        << "\"iki\nsatır\";1\n" << QStringList{"iki\nsatır", "1"} << 1;
    QTest::newRow("tab separated") << "A\t1,5\n" << QStringList{"A", "1,5"} << 1;
    QTest::newRow("separator inside quotes of the first line is no separator")
        << "\"a;b\",c\n" << QStringList{"a;b", "c"} << 1;
}

void TestSpreadsheetReader::csvQuoting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, firstRow);
    QFETCH(int, rows);
    SheetCells cells;
    spreadsheet::parseCsv(text, cells);
    QCOMPARE(cells.rowCount(), rows);
    for (int c = 0; c < firstRow.size(); ++c)
        QCOMPARE(cells.at(0, c).toString(), firstRow.at(c));
    QVERIFY(!cells.at(0, int(firstRow.size())).isValid());
}

void TestSpreadsheetReader::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: no file at all

    QTest::newRow("missing") << "yok.xlsx" << QByteArray();
    QTest::newRow("zip that is no workbook") << "bozuk.xlsx" << QByteArray("PK\x03\x04garbage");
    QTest::newRow("text named .xls") << "metin.xls" << QByteArray("Barkod;Ad\n1;Elma\n");
    QTest::newRow("unknown kind") << "resim.png" << QByteArray("\x89PNG\r\n");
}

void TestSpreadsheetReader::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    SpreadsheetReader reader;
    QString error;
    QVERIFY(!reader.read(path, &error));
    QVERIFY2(error.contains(name), qPrintable(error));
    QCOMPARE(reader.rowCount(), 0);
    QCOMPARE(reader.format(), SpreadsheetReader::Format::Unknown);
}

void TestSpreadsheetReader::damagedWorkbooks_data()
{
    // Files the fuzzing left: FreeXL reading past a buffer of its own on a
    // record whose length was changed, and an archive member claiming 2 GB.
    // Under the sanitizers the reading child's report on FreeXL is printed;
    // the test still passes, since the reader and the program go on.
    QTest::addColumn<QString>("file");
    // Four bytes written over the archive: after the first record that
    // starts with the mark, at the offset, little-endian.
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("claim");
    QTest::addColumn<QString>("message");
    const QByteArray entry("PK\x01\x02", 4);
    const QByteArray end("PK\x05\x06", 4);
    QTest::newRow("xls whose reading goes past a buffer")
        << "hasarli_dizgi.xls" << QByteArray() << 0 << 0u << "";
    QTest::newRow("ods member claiming 2 GB packed")
        << "sismis_boyut.ods" << QByteArray() << 0 << 0u << "Dosya bozuk";
    QTest::newRow("xlsx member claiming 1 GB unpacked")
        << "urunler.xlsx" << entry << 24 << 0x40000000u << "çok büyük";
    // 50,699 members on this disk, none in all: liborcus believed the first
    // and asked for 4 GB.
    QTest::newRow("xlsx counting its members twice, differently")
        << "urunler.xlsx" << end << 8 << 0x0000C60Bu << "Dosya bozuk";
    // The first member's own header gives its name one letter longer than
    // the directory does.
    QTest::newRow("xlsx member named twice, differently")
        << "urunler.xlsx" << QByteArray("PK\x03\x04", 4) << 26 << 0x00000014u << "Dosya bozuk";
}

void TestSpreadsheetReader::damagedWorkbooks()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, mark);
    QFETCH(int, offset);
    QFETCH(quint32, claim);
    QFETCH(QString, message);
    QString path = QFINDTESTDATA("data/" + file);
    QVERIFY(!path.isEmpty());
    QTemporaryDir dir;
    if (!mark.isEmpty()) {
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray zip = in.readAll();
        const qsizetype record = zip.indexOf(mark);
        QVERIFY(record >= 0);
        for (int i = 0; i < 4; ++i)
            zip[record + offset + i] = char((claim >> (8 * i)) & 0xFF);
        path = dir.filePath(file);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(zip);
    }
    SpreadsheetReader reader;
    QString error;
    const bool ok = reader.read(path, &error);
    if (!message.isEmpty()) {
        QVERIFY(!ok);
        QVERIFY2(error.contains(message), qPrintable(error));
    }
    // Whatever the file, the reader comes back and can read a sound file.
    QVERIFY2(reader.read(QFINDTESTDATA("data/urunler.xls"), &error), qPrintable(error));
    QCOMPARE(reader.cell(1, 1).toString(), QStringLiteral("Barkod"));
}

// What the reading child finds comes back as it was: every kind of value,
// Turkish letters, a far cell, and the reader's own message when it refuses.
void TestSpreadsheetReader::childCells()
{
    const QDateTime stamp(QDate(2026, 3, 1), QTime(14, 5, 9, 250));
    const auto fill = [&](SheetCells &c, QString *) {
        c.set(0, 0, QStringLiteral("Barkod"));
        c.set(0, 1, QStringLiteral("Çay İçecek ğüşöı"));
        c.set(1, 0, 8690000000017.0);
        c.set(1, 1, 12.75);
        c.set(2, 0, true);
        c.set(2, 1, QDate(2026, 2, 28));
        c.set(3, 0, stamp);
        c.set(3, 1, QTime(8, 30));
        c.set(9999, 40, QStringLiteral("son"));
        return true;
    };
    SheetCells expected;
    fill(expected, nullptr);
    SheetCells cells;
    QString error;
    QVERIFY2(spreadsheet::readInChild(fill, cells, &error, QStringLiteral("bozuk")),
             qPrintable(error));
    QCOMPARE(cells.rowCount(), expected.rowCount());
    QCOMPARE(cells.columnCount(), expected.columnCount());
    for (int r = 0; r < expected.rowCount(); ++r) {
        for (int c = 0; c < expected.columnCount(); ++c) {
            QCOMPARE(cells.at(r, c).typeId(), expected.at(r, c).typeId());
            QCOMPARE(cells.at(r, c), expected.at(r, c));
        }
    }

    const auto refuse = [](SheetCells &c, QString *e) {
        c.set(0, 0, QStringLiteral("yarım"));
        *e = QStringLiteral("Dosyanın karakter kümesi okunamıyor.");
        return false;
    };
    QVERIFY(!spreadsheet::readInChild(refuse, cells, &error, QStringLiteral("bozuk")));
    QCOMPARE(error, QStringLiteral("Dosyanın karakter kümesi okunamıyor."));
    QCOMPARE(cells.rowCount(), 0);
}

void TestSpreadsheetReader::childThatDies_data()
{
    // How a library can end the reading: its own assertion, a fault, or an
    // exit of its own before the cells are sent.
    QTest::addColumn<int>("how");
    QTest::newRow("assertion (abort)") << 0;
    QTest::newRow("segmentation fault") << 1;
    QTest::newRow("exit without an answer") << 2;
}

// A library that ends the child on a damaged workbook costs the program
// nothing: each of several such files in a row gives the damaged-file text
// and no cells, and the next good workbook reads right.
void TestSpreadsheetReader::childThatDies()
{
    QFETCH(int, how);
    const QString damaged = QStringLiteral("Dosya bozuk ya da bir Excel çalışma kitabı değil.");
    const auto die = [how](SheetCells &c, QString *) -> bool {
        c.set(0, 0, QStringLiteral("yarım"));
        if (how == 0)
            std::abort();
        if (how == 1)
            std::raise(SIGSEGV);
        _exit(0);
    };
    for (int i = 0; i < 3; ++i) {
        SheetCells cells;
        cells.set(5, 5, QStringLiteral("eski"));
        QString error;
        QVERIFY(!spreadsheet::readInChild(die, cells, &error, damaged));
        QCOMPARE(error, damaged);
        QCOMPARE(cells.rowCount(), 0);
    }
    SpreadsheetReader reader;
    QString error;
    for (const QString file : {"urunler.xlsx", "urunler.ods", "urunler.xls"}) {
        QVERIFY2(reader.read(QFINDTESTDATA("data/" + file), &error), qPrintable(error));
        QCOMPARE(reader.cell(1, 1).toString(), QStringLiteral("Barkod"));
    }
}

QTEST_GUILESS_MAIN(TestSpreadsheetReader)
#include "tst_spreadsheetreader.moc"
