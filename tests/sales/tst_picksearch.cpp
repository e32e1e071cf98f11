// The product picker over more products than one fetch: the list it shows,
// scrolled to the end, holds the same rows in the same order as the full
// statement that reads every match and sorts it, whichever way the picker
// reads them (along the Turkish-order index, read and sorted, or through the
// name's letter pairs).
#include "datagrid.h"
#include "datamodul.h"
#include "dataset.h"
#include "filterqueries.h"
#include "gridtableview.h"
#include "lookupedit.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "optiongroup.h"
#include "paramrecord.h"
#include "picksearch.h"
#include "query.h"
#include "stok_sec.h"
#include "tillfixture.h"
#include "typing.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

// Runs the picker against a database seeded once in initTestCase and compares what it shows with
// the full statement built from the same filter values.
class TestPickSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameRowsAsFullSort_data();
    void sameRowsAsFullSort();
    void pairWalkReadsItsIndexInOrder_data();
    void pairWalkReadsItsIndexInOrder();

private:
    TillFixture m_till;
};

// Names in mixed case with the Turkish letters, each word in many sizes, and
// barcodes whose order runs across the names' order.
void TestPickSearch::initTestCase()
{
    QVERIFY(m_till.start());
    m_till.loginAs(true);
    // The one category, id 7, used by the data rows that choose the GIDA group.
    m_till.execute(QStringLiteral("insert into kategori (id, kategori) values (7, 'GIDA')"));
    const QStringList words = {
        QStringLiteral("ışık"),       QStringLiteral("IŞIK"),     QStringLiteral("İncir"),
        QStringLiteral("incir"),      QStringLiteral("ılık Süt"), QStringLiteral("Şeker"),
        QStringLiteral("şalgam"),     QStringLiteral("dağ çileği"), QStringLiteral("Üzüm"),
        QStringLiteral("ÖRDEK"),      QStringLiteral("ördek"),    QStringLiteral("Çay"),
        QStringLiteral("çiğ köfte"),  QStringLiteral("kaşar"),    QStringLiteral("KAKAO"),
        QStringLiteral("Makarna"),    QStringLiteral("mısır"),    QStringLiteral("Kahve"),
        QStringLiteral("kuru İncir"), QStringLiteral("Cips")};
    // k counts every product created: 20 words × 8 sizes gives 160 products, each named with the
    // word and the size.
    int k = 0;
    for (const QString &word : words) {
        for (int size = 1; size <= 8; ++size, ++k) {
            QString barcode = QString::number(8690000000000LL + (k * 7919) % 100003);
            // The tests run in order, so k = 77, divisible by both 7 and 11, gets "ab77"; likewise
            // k = 91 gets "ab91" and not a Ç barcode.
            if (k % 7 == 0)
                barcode = QStringLiteral("ab") + QString::number(k);
            else if (k % 11 == 0)
                barcode = QStringLiteral("B") + QString::number(k);
            else if (k % 13 == 0)
                barcode = QStringLiteral("Ç") + QString::number(k);
            // The price is 1 + k, so each product's price is distinct.
            const int id = m_till.addProduct(barcode, word + QStringLiteral(" %1").arg(size),
                                             1 + k);
            // Every third product (k = 0, 3, 6, …) is put in the GIDA category.
            if (k % 3 == 0)
                m_till.execute(QStringLiteral("update stok set kategori_id = 7 where id = %1")
                                   .arg(id));
        }
    }
    // More products holding the pairs of "PAKET" than the deciding walks
    // read; barcodes after the others' digits and numbers in the name whose
    // text order puts those with a leading 9 beyond the walks' reach.
    m_till.execute(QStringLiteral(
        "execute block as declare n integer = 1; begin while (n <= 1100) do begin "
        "insert into stok (id, stok_adi, barkod, satis_fiyat) values (10000 + :n, "
        "'Paket ' || :n, '95' || lpad(:n, 6, '0'), 1); n = n + 1; end end"));
}

void TestPickSearch::sameRowsAsFullSort_data()
{
    using W = PickSearch::Way;
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("order");
    // way is the PickSearch::Way that choose must pick for the row; Walk and PairWalk show only a
    // first fetch before scrolling.
    QTest::addColumn<int>("way");

    QTest::newRow("no filter, by name") << "" << "" << false << 2 << int(W::Walk);
    QTest::newRow("no filter, by barcode") << "" << "" << false << 1 << int(W::Walk);
    QTest::newRow("the four i's, by name") << "" << "i" << false << 2 << int(W::Walk);
    QTest::newRow("capital dotted İ, by barcode") << "" << "İ" << false << 1 << int(W::Walk);
    QTest::newRow("ş in any case, by name") << "" << "Ş" << false << 2 << int(W::Sort);
    QTest::newRow("k in any case, by name") << "" << "k" << false << 2 << int(W::Walk);
    QTest::newRow("a group alone, by name") << "" << "" << true << 2 << int(W::Walk);
    QTest::newRow("few: a and a group, by name") << "" << "a" << true << 2 << int(W::Sort);
    QTest::newRow("part of a barcode, by barcode") << "869" << "" << false << 1 << int(W::Walk);
    QTest::newRow("few: barcode letters, by barcode") << "ab" << "" << false << 1 << int(W::Sort);
    QTest::newRow("few: ğ, by name") << "" << "ğ" << false << 2 << int(W::Sort);
    QTest::newRow("few: ü and a group, by barcode") << "" << "ü" << true << 1 << int(W::Sort);
    QTest::newRow("few: an underscore for the ı, by name")
        << "" << "ş_k" << false << 2 << int(W::Sort);
    QTest::newRow("none, by name") << "" << "xyz" << false << 2 << int(W::PairWalk);
    QTest::newRow("none, by barcode") << "" << "xyz" << false << 1 << int(W::PairSort);
    QTest::newRow("a character the shop lacks, by name")
        << "" << "ж" << false << 2 << int(W::Sort);
    // Two letters and more: through the pairs where one is rare or its first
    // products in name order hold a screen of matches.
    QTest::newRow("rare pair, by name") << "" << "ka" << false << 2 << int(W::PairWalk);
    QTest::newRow("rare pair, by barcode") << "" << "ka" << false << 1 << int(W::PairSort);
    QTest::newRow("ı and İ typed for I and i, by name")
        << "" << "ışı" << false << 2 << int(W::PairWalk);
    QTest::newRow("i typed for İ, by barcode") << "" << "kuru i" << false << 1
                                               << int(W::PairSort);
    QTest::newRow("capitals typed for ğ and ç, by name")
        << "" << "ĞĞ ÇİLE" << false << 2 << int(W::PairWalk);
    QTest::newRow("rare pair after a %, by name") << "" << "ka%ao" << false << 2
                                                  << int(W::PairWalk);
    QTest::newRow("pairs around an underscore, by name")
        << "" << "pa_et 7" << false << 2 << int(W::PairWalk);
    QTest::newRow("only pairs with an underscore, by name")
        << "" << "p_k" << false << 2 << int(W::Walk);
    QTest::newRow("common pairs, a screen early, by name")
        << "" << "paket 7" << false << 2 << int(W::PairWalk);
    QTest::newRow("common pairs, a screen early, by barcode")
        << "" << "paket 7" << false << 1 << int(W::Walk);
    QTest::newRow("common pairs, matches late, by name")
        << "" << "paket 9" << false << 2 << int(W::Sort);
    QTest::newRow("common pairs, matches late, by barcode")
        << "" << "paket 9" << false << 1 << int(W::Sort);
    QTest::newRow("common pairs and a barcode, by name")
        << "9500" << "paket" << false << 2 << int(W::PairWalk);
    // No Paket product has a category, so with the group set nothing matches.
    QTest::newRow("common pairs, none in the group, by name")
        << "" << "paket" << true << 2 << int(W::Sort);
}

static QString rowText(const QVariant &name, const QVariant &barcode)
{
    // The name and the barcode are joined into one string, so order and content are both compared.
    return name.toString() + QLatin1Char('|') + barcode.toString();
}

void TestPickSearch::sameRowsAsFullSort()
{
    QFETCH(QString, barcode);
    QFETCH(QString, name);
    QFETCH(bool, group);
    QFETCH(int, order);
    QFETCH(int, way);
    // Only the walking ways load in pages, so only they are held to a first fetch of exactly
    // kFetchRows.
    const bool walks = way == int(PickSearch::Way::Walk) || way == int(PickSearch::Way::PairWalk);
    MessageAnswerer answers;
    const bool opened = TillFixture::onNextDialog<TFrm_Stok_Sec>(
        [this] { QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F10); },
        [&](TFrm_Stok_Sec *picker) {
            typeText(picker->ed1, barcode);
            typeText(picker->ed2, name);
            if (group) {
                picker->ed3->setCurrentIndex(picker->ed3->findText(QStringLiteral("GIDA")));
                // Setting the index does not emit activated, so the signal is emitted by hand for
                // the picker to react as to a user's choice.
                emit picker->ed3->activated(picker->ed3->currentIndex());
            }
            QTest::mouseClick(picker->rgSirala->button(order), Qt::LeftButton);
            // F5 runs the search; if the list does not open, the last message's details are
            // printed.
            QTest::keyClick(picker->ed2, Qt::Key_F5);
            QVERIFY2(picker->Tbl_Stok_Liste->isOpen(), qPrintable(answers.last().details));

            // The full statement, every match read and sorted.
            const BuiltStatement full =
                FilterQueries::productPick().build(picker->Tbl_Sorgu->values());
            Query q(Frm_DataModule->Tr_List, full.sql);
            for (const auto &p : full.params)
                q.setParam(p.first, p.second);
            q.exec();
            QStringList expected;
            while (q.next())
                expected << rowText(q.value(QStringLiteral("STOK_ADI")),
                                    q.value(QStringLiteral("BARKOD")));

            // choose, given the same values, must pick the row's way, and the picker must have run
            // the statement that choice produced.
            const auto choice =
                PickSearch::choose(Frm_DataModule->Tr_List, picker->Tbl_Sorgu->values());
            QCOMPARE(int(choice.way), way);
            QCOMPARE(picker->lastStatement().sql, choice.statement.sql);
            if (walks && expected.size() > PickSearch::kFetchRows) {
                // Only the first rows are read before the list shows.
                QVERIFY(expected.size() > PickSearch::kFetchRows);
                QCOMPARE(picker->Grid->rowCount(), PickSearch::kFetchRows);
            }
            // Scrolling down brings the rest.
            QWidget *view = picker->Grid->view();
            // At most 400 page-down presses, each followed by event processing so the view can
            // fetch more, until nothing is left to fetch.
            for (int i = 0; i < 400 && picker->Tbl_Stok_Liste->canFetchMore(QModelIndex());
                 ++i) {
                QTest::keyClick(view, Qt::Key_PageDown);
                QCoreApplication::processEvents();
            }
            QStringList shown;
            for (int r = 0; r < picker->Grid->rowCount(); ++r)
                shown << rowText(picker->Grid->value(r, QStringLiteral("STOK_ADI")),
                                 picker->Grid->value(r, QStringLiteral("BARKOD")));
            // Everything shown after scrolling must equal, row for row and in order, what the full
            // sorted statement returns.
            QCOMPARE(shown, expected);
            QVERIFY(!picker->Tbl_Stok_Liste->canFetchMore(QModelIndex()));
        });
    QVERIFY(opened);
    // No message box may appear anywhere in a search.
    QCOMPARE(answers.count(), 0);
}

void TestPickSearch::pairWalkReadsItsIndexInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("group");
    QTest::newRow("name alone") << "ka" << false;
    QTest::newRow("name and group") << "paket 7" << true;
}

// The name-ordered pair walk reads the pairs' index in its order and sorts
// nothing; otherwise the first screen waits for every match.
void TestPickSearch::pairWalkReadsItsIndexInOrder()
{
    QFETCH(QString, name);
    QFETCH(bool, group);
    // SIRALA 2 asks for name order, as the name-ordered data rows use; GRUP_ID 7 adds the group
    // filter.
    QVariantMap values{{QStringLiteral("STOK_ADI"), name}, {QStringLiteral("SIRALA"), 2}};
    if (group)
        values.insert(QStringLiteral("GRUP_ID"), 7);
    // Built directly, without choose, so its plan is checked whatever way choose would pick for
    // these values.
    const BuiltStatement walk = FilterQueries::productPickPair().build(values);
    Query q(Frm_DataModule->Tr_List, walk.sql);
    // The plan is read from the prepared statement without running it.
    const QString plan = q.plan();
    QVERIFY2(plan.contains(QStringLiteral("P ORDER IX_STOK_PARCA_AD")), qPrintable(plan));
    QVERIFY2(!plan.contains(QStringLiteral("SORT")), qPrintable(plan));
}

QTEST_MAIN(TestPickSearch)
#include "tst_picksearch.moc"
