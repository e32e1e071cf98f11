// Product searches as a Turkish shop types them: Caps Lock on ("PİRİNÇ"),
// lower case ("şeker"), dotless and dotted i's, over a real shop database and
// every screen's instance of the product filter.
#include "cp1254.h"
#include "datamodul.h"
#include "dataset.h"
#include "filterqueries.h"
#include "query.h"
#include "shopfixture.h"
#include "transaction.h"
#include "turkishfold.h"

#include <QtTest>

using Values = QVariantMap;

// Each private slot runs once per data row against one shop database, which initTestCase starts
// and fills before any of the other slots run.
class TestTurkishSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void foldAgreesWithTheDatabase_data();
    void foldAgreesWithTheDatabase();
    void typedTextFinds_data();
    void typedTextFinds();

private:
    // Shared by every slot and row, so products added in initTestCase stay for the whole run and
    // anything a row adds must be removed by that row.
    ShopFixture m_shop;
};

void TestTurkishSearch::initTestCase()
{
    // If the shop cannot start, the whole test case stops here instead of failing row by row.
    QVERIFY(m_shop.start());
    // The rice product's id is kept so that a stock movement can be attached to it, which gives
    // the movement list rows a record to find.
    const int rice =
        m_shop.addProduct(QStringLiteral("ti-100"), QStringLiteral("Pirinç 1 kg"), 50);
    // This code is in capitals while the rice code is in lower case, so the barcode row typed as
    // "Tİ-" must match across case to find both products.
    m_shop.addProduct(QStringLiteral("TI-200"), QStringLiteral("Şeker"), 40);
    m_shop.addProduct(QStringLiteral("8690000000017"), QStringLiteral("KILIÇ BALIĞI"), 300);
    // Together with the capital name above, this gives one sword name in each case, both spelled
    // with dotless ı.
    m_shop.addProduct(QStringLiteral("8690000000024"), QStringLiteral("kılıç kını"), 90);
    // The apostrophe in the name checks that a quote in the typed text is matched literally.
    m_shop.addProduct(QStringLiteral("8690000000031"), QStringLiteral("O'Neil Sos"), 30);
    m_shop.execute(QStringLiteral(
        "insert into stok_hareket (stok_id, miktar, giris_cikis, tarih, evrak_no, islem_yeri) "
        "values (%1, 1, 1, current_date, 'irs-İ7', 1)")
                       .arg(rice));
}

// Letters folded by the program and by the database's expression must come
// out the same: every character of the code page for the columns' own
// collation, the Turkish alphabet also under PXW_TURK (which leaves a few
// foreign letters such as š and ø as they are).
void TestTurkishSearch::foldAgreesWithTheDatabase_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("all");
    QString codePage;
    // Bytes below 0x20 are skipped, and the print check drops the remaining unprintable code
    // points.
    for (int b = 0x20; b <= 0xFF; ++b) {
        const QChar c(Cp1254::toUnicode(uchar(b)));
        // The engine's WIN1254 has no florin sign (0x83); searches refuse it.
        if (c.isPrint() && c != QChar(0x0192))
            codePage += c;
    }
    // The wildcard characters, the quote, digits and the space are included so the two folds must
    // also agree on characters that are not letters.
    const QString turkish = QStringLiteral("abcçdefgğhıijklmnoöprsştuüvyzqwx"
                                           "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZQWX 0123456789%_'");
    QTest::newRow("WIN1254, the columns' own collation") << "stok_adi" << codePage;
    QTest::newRow("PXW_TURK") << "stok_adi collate pxw_turk" << turkish;
}

void TestTurkishSearch::foldAgreesWithTheDatabase()
{
    QFETCH(QString, column);
    QFETCH(QString, all);
    // A product with an empty code and the whole test string as its name puts every character in
    // one row, so a single select can fold them all.
    const int id = m_shop.addProduct(QString(), all);
    Transaction t(m_shop.module()->IBDatabase);
    Query q(&t, QStringLiteral("select %1 from stok where id = :ID")
                    .arg(TurkishFold::column(column)));
    q.setParam(QStringLiteral("ID"), id);
    const QString database = q.scalar().toString();
    q.close();
    // Only a read is made, so the transaction is rolled back. The product is then deleted so later
    // rows do not match it: its name holds both k and ç, so "k%ç" would otherwise find it too.
    t.rollback();
    m_shop.execute(QStringLiteral("delete from stok where id = %1").arg(id));

    const QString program = TurkishFold::text(all);
    // The sizes are compared first so that at(i) on the database string stays in range, and so a
    // fold that adds or drops characters fails here.
    QCOMPARE(database.size(), all.size());
    for (int i = 0; i < all.size(); ++i) {
        // On a mismatch the message names the source character and both folded results.
        QVERIFY2(program.at(i) == database.at(i),
                 qPrintable(QStringLiteral("%1: program %2, database %3")
                                .arg(all.at(i), program.at(i), database.at(i))));
    }
}

void TestTurkishSearch::typedTextFinds_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    const QStringList rice{"Pirinç 1 kg"};
    const QStringList swords{"KILIÇ BALIĞI", "kılıç kını"};
    // Capital, lower case and mixed spellings with dotted and dotless i must all reach the one
    // rice product.
    for (const char *typed : {"PİRİNÇ", "pirinç", "PIRINÇ", "pİrİnç", "Pırınç"})
        QTest::addRow("product list, %s", typed) << "productList" << "STOK_ADI" << typed << rice;
    for (const char *typed : {"şeker", "ŞEKER", "Şeker", "şEKER"})
        QTest::addRow("picker, %s", typed) << "productPick" << "STOK_ADI" << typed
                                           << QStringList{"Şeker"};
    // Typing dotted İ or i must still find the names spelled with dotless ı, in both cases.
    for (const char *typed : {"KILIÇ", "kılıç", "KİLİÇ", "kiliç"})
        QTest::addRow("product list, %s", typed) << "productList" << "STOK_ADI" << typed
                                                 << swords;
    QTest::newRow("barcode with letters, Caps Lock on")
        << "productList" << "STOK_KODU" << "Tİ-" << QStringList{"Pirinç 1 kg", "Şeker"};
    QTest::newRow("percent still any run")
        << "productList" << "STOK_ADI" << "k%ç" << QStringList{"KILIÇ BALIĞI", "kılıç kını"};
    QTest::newRow("underscore still any one character")
        << "productList" << "STOK_ADI" << "p_r_nç" << rice;
    // The underscore stands for exactly one character, so with one letter too few nothing matches.
    QTest::newRow("underscore needs a character")
        << "productList" << "STOK_ADI" << "p_rnç" << QStringList{};
    QTest::newRow("a quote matches itself") << "productList" << "STOK_ADI" << "o'nEİl"
                                            << QStringList{"O'Neil Sos"};
    // The florin sign was left out of the fold check above, so this row only checks that typing it
    // finds no product.
    QTest::newRow("the florin sign the engine lacks finds nothing")
        << "productList" << "STOK_ADI" << "ƒ" << QStringList{};
    // The picker's own statements fold only where the typed text has an i.
    QTest::newRow("picker sorted, underscore for an i")
        << "productPickSort" << "STOK_ADI" << "p_r_nç" << rice;
    QTest::newRow("picker sorted, percent") << "productPickSort" << "STOK_ADI" << "k%ç"
                                            << swords;
    QTest::newRow("picker sorted, dotless ı") << "productPickSort" << "STOK_ADI" << "kılıç"
                                              << swords;
    QTest::newRow("picker walked, no i") << "productPickWalk" << "STOK_ADI" << "şEKER"
                                         << QStringList{"Şeker"};
    QTest::newRow("picker walked, a quote") << "productPickWalk" << "STOK_ADI" << "o'n"
                                            << QStringList{"O'Neil Sos"};
    QTest::newRow("picker walked, dotted İ") << "productPickWalk" << "STOK_ADI" << "pİrİnç"
                                             << rice;
    // The movement list only has the rice product, through the movement added in initTestCase, and
    // its document number "irs-İ7" is what "IRS-i7" matches further down.
    QTest::newRow("movement list, product name") << "movementList" << "URUN_ADI" << "PİRİNÇ"
                                                 << rice;
    QTest::newRow("movement list, barcode") << "movementList" << "URUN_KODU" << "tİ-1" << rice;
    QTest::newRow("movement list, document number")
        << "movementList" << "EVRAK_NO" << "IRS-i7" << rice;
    QTest::newRow("stock on hand, name") << "stockOnHand" << "URUN_ADI" << "pİrİnç" << rice;
    QTest::newRow("stock on hand, barcode") << "stockOnHand" << "URUN_KODU" << "ti-2"
                                            << QStringList{"Şeker"};
    QTest::newRow("price check, Caps Lock on") << "priceCheck" << "ED_BARKOD" << "Tİ-100" << rice;
    QTest::newRow("price check, lower case") << "priceCheck" << "ED_BARKOD" << "tı-200"
                                             << QStringList{"Şeker"};
}

void TestTurkishSearch::typedTextFinds()
{
    QFETCH(QString, screen);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    // Any screen name not listed falls through to the price check query.
    FilterQuery query = screen == QLatin1String("productList") ? FilterQueries::productList()
        : screen == QLatin1String("productPick")              ? FilterQueries::productPick()
        : screen == QLatin1String("productPickSort")          ? FilterQueries::productPickSort()
        : screen == QLatin1String("productPickWalk")          ? FilterQueries::productPickWalk()
        : screen == QLatin1String("movementList")             ? FilterQueries::movementList()
        : screen == QLatin1String("stockOnHand")              ? FilterQueries::stockOnHand()
                                                               : FilterQueries::priceCheck();
    DataSet list(m_shop.module()->Tr_List);
    list.setReadOnly(true);
    // The built statement's filter comes from a map with just the one field of the row set to the
    // typed text.
    const BuiltStatement st = query.build(Values{{field, typed}});
    // The typed text is bound, never written into the statement.
    QVERIFY(!st.sql.contains(typed));
    FilterQuery::open(list, st);
    // All rows are fetched so that recordCount counts the whole result and not only what has been
    // read so far.
    list.fetchAll();
    QStringList names;
    for (int r = 0; r < list.recordCount(); ++r)
        names << list.value(r, QStringLiteral("STOK_ADI")).toString();
    // Sorting makes the comparison independent of the query's own order. QStringList sorts by
    // character code, so "KILIÇ BALIĞI" comes before "kılıç kını", matching the order of the
    // expected lists.
    names.sort();
    QCOMPARE(names, found);
}

QTEST_MAIN(TestTurkishSearch)
#include "tst_turkishsearch.moc"
