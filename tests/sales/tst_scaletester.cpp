// The scale barcode tester on the definition card: a code typed into it is
// read at once by the definition as the card shows it (saved or not), with
// the product found and the amount, or the reason it does not fit; nothing
// is written, neither the definition nor a basket line.
#include "datamodul.h"
#include "dataset.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "ozel_barkod.h"
#include "ozelbarkod_kart.h"
#include "tillfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Tests the scale-barcode tester on the definition card by driving the real screens: each test
// opens the definitions list from the main menu, adds a new card, fills its fields, types a code
// into the test field, reads the result label and then cancels the card. The shared till holds two
// products, 12345 at 10 per KG and 00123 at 7. Before each test the edit transaction is rolled
// back and ozel_barkod is emptied, so no saved definition can change a reading. Every test ends by
// checking that no message box appeared, no definition was stored and no basket line was made.
class TestScaleTester : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void readsTheCode_data();
    void readsTheCode();
    void followsTheDefinitionBeingEdited();

private:
    bool withNewCard(const std::function<void(TFrm_OzelBarkod_Kart *)> &work);
    static void define(TFrm_OzelBarkod_Kart *card, const QString &flag, const QString &kind,
                       const QString &plu, const QString &number, const QString &decimals);
    static void typeCode(TFrm_OzelBarkod_Kart *card, const QString &code);

    TillFixture m_till;
};

void TestScaleTester::initTestCase()
{
    // Fails the whole run if the till cannot start, since every test needs its main window and
    // database.
    QVERIFY(m_till.start());
    m_till.addProduct(QStringLiteral("12345"), QStringLiteral("KAŞAR PEYNİRİ"), 10,
                      QStringLiteral("KG"));
    m_till.addProduct(QStringLiteral("00123"), QStringLiteral("ZEYTİN"), 7, QStringLiteral("KG"));
}

void TestScaleTester::init()
{
    // Logs in without administrator rights, the same argument the cashier rows of the picker tests
    // use.
    m_till.loginAs(false);
    // Drops any edit still pending from the previous test before the table is emptied.
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    m_till.execute(QStringLiteral("delete from ozel_barkod"));
    // Closed after the delete so that rows read before it are not shown in the next list.
    Frm_DataModule->Tbl_Ozel_Barkod->close();
    m_till.reset();
}

// Returns true only when both the definitions list and the new card appeared and work ran; false
// at once if the main menu has no such command.
bool TestScaleTester::withNewCard(const std::function<void(TFrm_OzelBarkod_Kart *)> &work)
{
    QAction *command = m_till.main()->menuAction(QStringLiteral("Özel Barkod Tanımları"));
    if (!command)
        return false;
    bool ran = false;
    // The first lambda opens the dialog and the second runs while it is shown; the card is opened
    // the same way from the list's add button.
    const bool listed = TillFixture::onNextDialog<TFrm_Ozel_Barkod>(
        [command] { command->trigger(); },
        [&](TFrm_Ozel_Barkod *list) {
            QPushButton *add = list->btnKayitEkle;
            ran = TillFixture::onNextDialog<TFrm_OzelBarkod_Kart>(
                [add] { QTest::mouseClick(add, Qt::LeftButton); },
                [&](TFrm_OzelBarkod_Kart *card) {
                    work(card);
                    // The card is always cancelled, which is why the tests can expect ozel_barkod
                    // to stay empty.
                    QTest::mouseClick(card->btnIptal, Qt::LeftButton);
                });
            // Closes the list after the card so control returns to the main window.
            QTest::keyClick(list, Qt::Key_Escape);
        });
    return listed && ran;
}

void TestScaleTester::define(TFrm_OzelBarkod_Kart *card, const QString &flag,
                             const QString &kind, const QString &plu, const QString &number,
                             const QString &decimals)
{
    // An empty flag or kind leaves what the card already shows.
    if (!flag.isEmpty())
        QTest::keyClicks(card->cbIsaretKodu, flag);
    // Only the first letter is typed, so the combo box's keyboard search picks the item, for
    // example "M" for Miktar and "F" for Fiyat.
    if (!kind.isEmpty())
        QTest::keyClicks(card->cbFiyatMiktar, kind.left(1));
    for (auto [editor, text] : {std::pair{card->edPluUzunluk, plu},
                                std::pair{card->edFmUzunluk, number},
                                std::pair{card->edOndalikUzunluk, decimals}}) {
        // Each length field is cleared first so the typed digits replace its old value instead of
        // joining it.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
    }
}

void TestScaleTester::typeCode(TFrm_OzelBarkod_Kart *card, const QString &code)
{
    // Focus comes first so the key events reach the test field.
    card->edTest->setFocus();
    // Clearing the field stops a new code from being appended to the last one.
    card->edTest->selectAll();
    QTest::keyClick(card->edTest, Qt::Key_Delete);
    QTest::keyClicks(card->edTest, code);
    QTest::keyClick(card->edTest, Qt::Key_Return); // as a scanner ends
}

void TestScaleTester::readsTheCode_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number"); // digits of the quantity or price
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<QString>("code");
    // Each part must appear in the label after the previous one, and other text may lie between
    // them.
    QTest::addColumn<QStringList>("shown"); // parts of the result, in order
    // Definition A (27, quantity, 5, 5, 3) and B (22, price, 5, 5, 2).
    QTest::newRow("weight") << "27" << "Miktar" << "5" << "3" << "2712345012344"
                            << QStringList{"İşaret kodu: 27", "12345 – KAŞAR PEYNİRİ",
                                           "Miktar: 1,234", "Fiyat: 10,00 (üründen)",
                                           "Tutar: 12,34"};
    // 22 flag, 00123 product, 00450 read with 2 decimals as 4,50, then 9; the price comes from the
    // code even though the product's own price is 7.
    QTest::newRow("price") << "22" << "Fiyat" << "5" << "2" << "2200123004509"
                           << QStringList{"İşaret kodu: 22", "00123 – ZEYTİN", "Fiyat: 4,50",
                                          "Miktar: 1 (miktar alanından)", "Tutar: 4,50"};
    // The definition needs 2 + 5 + 5 + 1 = 13 characters and this code has 12.
    QTest::newRow("one character short")
        << "27" << "Miktar" << "5" << "3" << "271234501234"
        << QStringList{"Uymuyor: barkod 12 karakter, bu tanıma göre 13 olmalı"};
    // No product 99999 exists, so the label shows the not-found text in quotes instead of a
    // message box.
    QTest::newRow("product missing") << "27" << "Miktar" << "5" << "3" << "2799999012344"
                                     << QStringList{"99999 – ürün bulunamadı",
                                                    "\"Ürün Bulunamadı !\""};
    QTest::newRow("starts with letters") << "27" << "Miktar" << "5" << "3" << "AB12345012344"
                                         << QStringList{"Uymuyor: barkod iki rakamla"};
    QTest::newRow("another flag") << "27" << "Miktar" << "5" << "3" << "2212345012344"
                                  << QStringList{"Uymuyor: barkodun işaret kodu 22, bu "
                                                 "tanımınki 27"};
    // The ninth character is a letter, inside the five digits of the quantity.
    QTest::newRow("letters in the number") << "27" << "Miktar" << "5" << "3" << "27123450A2344"
                                           << QStringList{"Uymuyor: fiyat/miktar haneleri"};
    // Decimals as long as the number: no whole part, read as 0 point digits.
    QTest::newRow("decimals take every digit")
        << "27" << "Miktar" << "3" << "3" << "27123450121"
        << QStringList{"Miktar: 0,012", "Tutar: 0,12"};
    // Five zeros read as a quantity of 0; the label warns that the till would refuse such a line.
    QTest::newRow("weight of zero refused at the till")
        << "27" << "Miktar" << "5" << "3" << "2712345000004"
        << QStringList{"Miktar: 0", "Kasada satır reddedilir"};
    // The trailing blank stays in the test field, and the code is still read as 4,50.
    QTest::newRow("pasted with a trailing blank")
        << "22" << "Fiyat" << "5" << "2" << "2200123004509 " << QStringList{"Tutar: 4,50"};
}

void TestScaleTester::readsTheCode()
{
    QFETCH(QString, flag);
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(QString, decimals);
    QFETCH(QString, code);
    QFETCH(QStringList, shown);
    MessageAnswerer messages;
    QVERIFY(withNewCard([&](TFrm_OzelBarkod_Kart *card) {
        // The product number is always five digits; only the flag, kind, number length and
        // decimals change between rows.
        define(card, flag, kind, "5", number, decimals);
        typeCode(card, code);
        const QString text = card->lbTestSonuc->text();
        qsizetype at = 0;
        // Searching from at, the end of the last match, is what enforces the order of the parts.
        for (const QString &part : shown) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part + " / " + text));
            at = found + part.size();
        }
        // The field keeps the code exactly as typed, the trailing blank included.
        QCOMPARE(card->edTest->text(), code);
        QCOMPARE(card->edTest->selectedText(), code); // the next scan replaces it
    }));
    // The reasons a code does not fit show in the label, never as message boxes.
    QCOMPARE(messages.count(), 0);
    // Nothing written: no definition, no basket line.
    QCOMPARE(m_till.scalar("select count(*) from ozel_barkod").toInt(), 0);
    QCOMPARE(m_till.basketLines(), 0);
}

// The reading follows the card's fields as they change, before any save.
void TestScaleTester::followsTheDefinitionBeingEdited()
{
    MessageAnswerer messages;
    QVERIFY(withNewCard([&](TFrm_OzelBarkod_Kart *card) {
        // Typed before any definition is filled in, the same code cannot fit the empty card.
        typeCode(card, "2712345012344");
        QVERIFY2(card->lbTestSonuc->text().contains("Uymuyor"),
                 qPrintable(card->lbTestSonuc->text()));
        // With 27, quantity, 5, 5 and 3 the code reads as 01234 with three decimals, 1,234.
        define(card, "27", "Miktar", "5", "5", "3");
        QVERIFY2(card->lbTestSonuc->text().contains("Miktar: 1,234"),
                 qPrintable(card->lbTestSonuc->text()));
        // One decimal less: the same code weighs ten times more.
        card->edOndalikUzunluk->selectAll();
        // The selected text is replaced by the typed digit, with no Delete needed.
        QTest::keyClicks(card->edOndalikUzunluk, "2");
        QVERIFY2(card->lbTestSonuc->text().contains("Miktar: 12,34"),
                 qPrintable(card->lbTestSonuc->text()));
        // 12,34 at the product's price of 10 gives 123,40.
        QVERIFY2(card->lbTestSonuc->text().contains("Tutar: 123,40"),
                 qPrintable(card->lbTestSonuc->text()));
        // Price instead of quantity.
        QTest::keyClick(card->cbFiyatMiktar, Qt::Key_Down);
        // Down moves the combo box to the next kind, which this check shows to be price, so the
        // same five digits are read as a price.
        QVERIFY2(card->lbTestSonuc->text().contains("Fiyat: 12,34"),
                 qPrintable(card->lbTestSonuc->text()));
        card->edTest->selectAll();
        QTest::keyClick(card->edTest, Qt::Key_Delete);
        // Emptying the test field clears the result label completely.
        QCOMPARE(card->lbTestSonuc->text(), QString());
    }));
    QCOMPARE(messages.count(), 0);
    // Every change stayed on the card; nothing reached the table.
    QCOMPARE(m_till.scalar("select count(*) from ozel_barkod").toInt(), 0);
}

QTEST_MAIN(TestScaleTester)
#include "tst_scaletester.moc"
