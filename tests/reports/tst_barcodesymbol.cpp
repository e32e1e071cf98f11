// Barcodes: which symbology a code is printed as, its check digit, and that
// it is drawn across the box it is given.
#include "barcodesymbol.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// Registering the enum lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(BarcodeSymbol::Type)

class TestBarcodeSymbol : public QObject
{
    Q_OBJECT
private slots:
    void typeNames();
    void checkDigit_data();
    void checkDigit();
    void make_data();
    void make();
    void drawsAcrossTheBox();
    void invalidDrawsANote();
};

// Names are accepted in the cases shown here, including "EAN-8" with its hyphen. "oto" selects
// Auto. An unknown name gives a result that tests false, while known names compare equal to the
// enum value.
void TestBarcodeSymbol::typeNames()
{
    QCOMPARE(BarcodeSymbol::typeFromName("ean13"), BarcodeSymbol::Type::Ean13);
    QCOMPARE(BarcodeSymbol::typeFromName("EAN-8"), BarcodeSymbol::Type::Ean8);
    QCOMPARE(BarcodeSymbol::typeFromName("Code128"), BarcodeSymbol::Type::Code128);
    QCOMPARE(BarcodeSymbol::typeFromName("qr"), BarcodeSymbol::Type::Qr);
    QCOMPARE(BarcodeSymbol::typeFromName("oto"), BarcodeSymbol::Type::Auto);
    QVERIFY(!BarcodeSymbol::typeFromName("pdf417"));
}

// Worked EAN-13 example, 590123412345: digits in odd places give 5+0+2+4+2+4 = 17. Digits in even
// places give (9+1+3+1+3+5) x 3 = 66. The total is 83, so the check digit is 10 - 3 = 7. For
// 869123450004 the total is 23 + 57 = 80, which tests the case where the result wraps to 0 rather
// than 10.
void TestBarcodeSymbol::checkDigit_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("check");
    QTest::newRow("EAN-13") << "590123412345" << 7;
    QTest::newRow("EAN-13 zero") << "869123450004" << 0;
    // EAN-8 weights start from the left with 3: (9+3+5+7) x 3 + (6+8+0) = 86, giving 4.
    QTest::newRow("EAN-8") << "9638507" << 4;
    QTest::newRow("EAN-8 b") << "2000123" << 0;
}

void TestBarcodeSymbol::checkDigit()
{
    QFETCH(QString, digits);
    QFETCH(int, check);
    QCOMPARE(BarcodeSymbol::eanCheckDigit(digits), check);
}

// Columns: the type asked for, the raw data, whether a symbol results, the type actually used, the
// encoded text, and whether a fallback was reported.
void TestBarcodeSymbol::make_data()
{
    using T = BarcodeSymbol::Type;
    QTest::addColumn<T>("requested");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<T>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fellBack");

    QTest::newRow("EAN-13 gets its check digit") << T::Ean13 << "590123412345" << true
                                                 << T::Ean13 << "5901234123457" << false;
    QTest::newRow("EAN-13 with valid check") << T::Ean13 << "5901234123457" << true << T::Ean13
                                             << "5901234123457" << false;
    // With EAN-13 asked for explicitly, a wrong check digit is not corrected. The code is printed
    // as Code 128 exactly as stored, and the fallback is reported.
    QTest::newRow("EAN-13 wrong check: Code 128 of the stored code")
        << T::Ean13 << "5901234123458" << true << T::Code128 << "5901234123458" << true;
    QTest::newRow("EAN-13 too short") << T::Ean13 << "12345" << true << T::Code128 << "12345"
                                      << true;
    QTest::newRow("EAN-13 letters") << T::Ean13 << "59012341234A" << true << T::Code128
                                    << "59012341234A" << true;
    QTest::newRow("EAN-8 gets its check digit") << T::Ean8 << "9638507" << true << T::Ean8
                                                << "96385074" << false;
    QTest::newRow("EAN-8 valid") << T::Ean8 << "96385074" << true << T::Ean8 << "96385074"
                                 << false;
    QTest::newRow("auto EAN-13") << T::Auto << "8691234500019" << true << T::Ean13
                                 << "8691234500019" << false;
    // Under Auto the same switch to Code 128 is not a fallback: fellBack stays false and no
    // message is expected. The correct check digit for 869123450004 would be 0, not 1.
    QTest::newRow("auto wrong check") << T::Auto << "8691234500041" << true << T::Code128
                                      << "8691234500041" << false;
    QTest::newRow("auto EAN-8") << T::Auto << "20001230" << true << T::Ean8 << "20001230"
                                << false;
    // Auto adds no check digit. Twelve digits stay Code 128 as stored, unlike an explicit EAN-13
    // request.
    QTest::newRow("auto 12 digits stays as stored") << T::Auto << "869123450001" << true
                                                    << T::Code128 << "869123450001" << false;
    // Seven digits under Auto stay Code 128, while an explicit EAN-8 request appends the check
    // digit.
    QTest::newRow("auto shop code") << T::Auto << "2000123" << true << T::Code128 << "2000123"
                                    << false;
    QTest::newRow("code 128") << T::Code128 << "ABC-123" << true << T::Code128 << "ABC-123"
                              << false;
    // Surrounding spaces are dropped before encoding.
    QTest::newRow("trimmed") << T::Code128 << " 42 " << true << T::Code128 << "42" << false;
    QTest::newRow("QR with Turkish text") << T::Qr << "Şeker 12,50 TL" << true << T::Qr
                                          << "Şeker 12,50 TL" << false;
    // 'Ş' cannot be encoded in Code 128, so no symbol results. The type and text columns of
    // invalid rows are never compared.
    QTest::newRow("code 128 cannot hold Ş") << T::Code128 << "Şeker" << false << T::Code128
                                            << "" << false;
    QTest::newRow("empty") << T::Auto << "" << false << T::Code128 << "" << false;
}

// An invalid result must only carry a message. For a valid one, a message is present exactly when
// the symbol fell back.
void TestBarcodeSymbol::make()
{
    using T = BarcodeSymbol::Type;
    QFETCH(T, requested);
    QFETCH(QString, data);
    QFETCH(bool, valid);
    QFETCH(T, type);
    QFETCH(QString, text);
    QFETCH(bool, fellBack);
    const BarcodeSymbol b = BarcodeSymbol::make(requested, data);
    QCOMPARE(b.isValid(), valid);
    if (!valid) {
        QVERIFY(!b.message().isEmpty());
        return;
    }
    QCOMPARE(b.type(), type);
    QCOMPARE(b.text(), text);
    QCOMPARE(b.fellBack(), fellBack);
    QCOMPARE(!b.message().isEmpty(), fellBack);
}

namespace {
// Counts pixels darker than gray 100 in column x, rows y0 up to but not including y1.
int darkInColumn(const QImage &img, int x, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        n += qGray(img.pixel(x, y)) < 100;
    return n;
}
// Unlike darkInColumn, both edges are included, because QRect's right() and bottom() name the last
// pixel inside.
int darkInRect(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 100;
    return n;
}
} // namespace

void TestBarcodeSymbol::drawsAcrossTheBox()
{
    // 600 x 300 pixel box inside a larger white image: bars start near the
    // box's left edge (after the quiet zone), end near its right edge, reach
    // its top, and nothing is drawn outside it.
    QImage img(800, 500, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QRect box(100, 100, 600, 300);
    {
        QPainter p(&img);
        BarcodeSymbol::make(BarcodeSymbol::Type::Ean13, "590123412345").paint(&p, box);
    }
    // The box spans x 100..699 and y 100..399. These four strips cover everything outside it
    // except a one-pixel ring (row 99, row 400, column 99, column 700), which is left unchecked as
    // tolerance for edge smoothing.
    QCOMPARE(darkInRect(img, QRect(0, 0, 800, 99)), 0);
    QCOMPARE(darkInRect(img, QRect(0, 401, 800, 99)), 0);
    QCOMPARE(darkInRect(img, QRect(0, 0, 99, 500)), 0);
    QCOMPARE(darkInRect(img, QRect(701, 0, 99, 500)), 0);
    // A column counts as part of a bar when more than 10 of the top 20 rows in the box are dark.
    int first = -1, last = -1;
    for (int x = box.left(); x <= box.right(); ++x)
        if (darkInColumn(img, x, box.top(), box.top() + 20) > 10) {
            if (first < 0)
                first = x;
            last = x;
        }
    // The first bar must lie strictly inside the box but within 80 px of its left edge, leaving
    // room for the quiet zone without shrinking the code. The same holds at the right edge for the
    // last bar.
    QVERIFY(first > box.left() && first < box.left() + 80);
    QVERIFY(last < box.right() && last > box.right() - 80);
    // The human-readable digits sit under the bars, at the bottom of the box.
    QVERIFY(darkInRect(img, QRect(box.left(), box.bottom() - 30, box.width(), 30)) > 100);

    // A square code stays square and centred.
    QImage qr(400, 200, QImage::Format_RGB32);
    qr.fill(Qt::white);
    {
        QPainter p(&qr);
        // A 400 x 200 box gives a 200 x 200 code centred at x 100..299. The blank strips stop 5 px
        // short of that on each side.
        BarcodeSymbol::make(BarcodeSymbol::Type::Qr, "8691234500019").paint(&p, qr.rect());
    }
    QCOMPARE(darkInRect(qr, QRect(0, 0, 95, 200)), 0);
    QCOMPARE(darkInRect(qr, QRect(305, 0, 95, 200)), 0);
    // More than 5000 of the 40000 pixels in the square must be dark, so the code is really drawn
    // and not just framed.
    QVERIFY(darkInRect(qr, QRect(100, 0, 200, 200)) > 5000);
}

void TestBarcodeSymbol::invalidDrawsANote()
{
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // This data was shown invalid in make_data, yet paint must still draw something in the
        // box.
        BarcodeSymbol::make(BarcodeSymbol::Type::Code128, "Şeker").paint(&p, img.rect());
    }
    QVERIFY(darkInRect(img, img.rect()) > 0); // a frame and a message, not an empty box
}

// Painting digits and the note draws text, which needs a GUI application, so the GUI-less main is
// not used.
QTEST_MAIN(TestBarcodeSymbol)
#include "tst_barcodesymbol.moc"
