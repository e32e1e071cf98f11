/*
 * Checks the Cp1254 byte table by decoding every byte and comparing the result with the C
 * library's iconv. It also round-trips all 256 bytes through decode and encode, and checks that
 * encode turns characters the code page lacks into '?' and clears the ok flag.
 */
#include "cp1254.h"

#include <QTest>
#include <cerrno>
#include <iconv.h>

// The hand-written table against the C library's own converter, byte by byte.
class TestCp1254 : public QObject
{
    Q_OBJECT

private slots:
    void decodeAgreesWithSystemConverter();
    void encodeReversesDecode();
    void encode_data();
    void encode();
};

void TestCp1254::decodeAgreesWithSystemConverter()
{
    // UTF-16LE output gives one char16_t per byte to compare with; without a CP1254 converter the
    // test is skipped.
    iconv_t cd = iconv_open("UTF-16LE", "CP1254");
    if (cd == reinterpret_cast<iconv_t>(-1))
        QSKIP("the C library has no CP1254 converter");
    int compared = 0;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char16_t out[2] = {};
        char *inPtr = &in;
        char *outPtr = reinterpret_cast<char *>(out);
        size_t inLeft = 1;
        size_t outLeft = sizeof(out);
        // Resets the converter's state before each byte, so a failed byte cannot affect the next
        // one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const char16_t ours = Cp1254::toUnicode(static_cast<unsigned char>(b));
        // iconv returns (size_t)-1 and sets errno to EILSEQ for a byte that CP1254 leaves
        // undefined.
        if (r == static_cast<size_t>(-1)) {
            // Bytes the code page leaves undefined keep their value.
            QCOMPARE(errno, EILSEQ);
            QCOMPARE(int(ours), b);
            continue;
        }
        QVERIFY2(ours == out[0], qPrintable(QStringLiteral("byte 0x%1: U+%2, expected U+%3")
                                                .arg(b, 2, 16, QLatin1Char('0'))
                                                .arg(int(ours), 4, 16, QLatin1Char('0'))
                                                .arg(int(out[0]), 4, 16, QLatin1Char('0'))));
        ++compared;
    }
    iconv_close(cd);
    // 249 of the 256 bytes are compared, so exactly seven must take the undefined branch.
    QCOMPARE(compared, 249);
}

void TestCp1254::encodeReversesDecode()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    bool ok = false;
    QCOMPARE(Cp1254::encode(Cp1254::decode(all), &ok), all);
    QVERIFY(ok);
}

void TestCp1254::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");

    QTest::newRow("turkish") << QStringLiteral("ŞşİıĞğÇçÖöÜü")
                             << QByteArray("\xDE\xFE\xDD\xFD\xD0\xF0\xC7\xE7\xD6\xF6\xDC\xFC")
                             << true;
    QTest::newRow("specials") << QStringLiteral("€…“”") << QByteArray("\x80\x85\x93\x94") << true;
    // Latin-1 letters whose places hold Turkish ones.
    QTest::newRow("latin1 eth") << QStringLiteral("aÐb") << QByteArray("a?b") << false;
    QTest::newRow("latin1 thorn") << QStringLiteral("Þþ") << QByteArray("??") << false;
    QTest::newRow("cyrillic") << QStringLiteral("Жx") << QByteArray("?x") << false;
    QTest::newRow("outside bmp") << QStringLiteral("a😀b") << QByteArray("a?b") << false;
}

void TestCp1254::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    // The flag starts opposite to the expected value, so the test proves that encode sets it
    // either way.
    bool mapped = !ok;
    QCOMPARE(Cp1254::encode(text, &mapped), bytes);
    QCOMPARE(mapped, ok);
}

QTEST_GUILESS_MAIN(TestCp1254)
#include "tst_cp1254.moc"
