// The product picker over more products than one fetch: the list it shows,
// scrolled to the end, holds the same rows in the same order as the full
// statement that reads every match and sorts it, whichever way the picker
// reads them (along the Turkish-order index, or read and sorted).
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

class TestPickSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameRowsAsFullSort_data();
    void sameRowsAsFullSort();

private:
    TillFixture m_till;
};

// Names in mixed case with the Turkish letters, each word in many sizes, and
// barcodes whose order runs across the names' order.
void TestPickSearch::initTestCase()
{
    QVERIFY(m_till.start());
    m_till.loginAs(true);
    m_till.execute(QStringLiteral("insert into kategori (id, kategori) values (7, 'GIDA')"));
    const QStringList words = {
        QStringLiteral("ışık"),       QStringLiteral("IŞIK"),     QStringLiteral("İncir"),
        QStringLiteral("incir"),      QStringLiteral("ılık Süt"), QStringLiteral("Şeker"),
        QStringLiteral("şalgam"),     QStringLiteral("dağ çileği"), QStringLiteral("Üzüm"),
        QStringLiteral("ÖRDEK"),      QStringLiteral("ördek"),    QStringLiteral("Çay"),
        QStringLiteral("çiğ köfte"),  QStringLiteral("kaşar"),    QStringLiteral("KAKAO"),
        QStringLiteral("Makarna"),    QStringLiteral("mısır"),    QStringLiteral("Kahve"),
        QStringLiteral("kuru İncir"), QStringLiteral("Cips")};
    int k = 0;
    for (const QString &word : words) {
        for (int size = 1; size <= 8; ++size, ++k) {
            QString barcode = QString::number(8690000000000LL + (k * 7919) % 100003);
            if (k % 7 == 0)
                barcode = QStringLiteral("ab") + QString::number(k);
            else if (k % 11 == 0)
                barcode = QStringLiteral("B") + QString::number(k);
            else if (k % 13 == 0)
                barcode = QStringLiteral("Ç") + QString::number(k);
            const int id = m_till.addProduct(barcode, word + QStringLiteral(" %1").arg(size),
                                             1 + k);
            if (k % 3 == 0)
                m_till.execute(QStringLiteral("update stok set kategori_id = 7 where id = %1")
                                   .arg(id));
        }
    }
}

void TestPickSearch::sameRowsAsFullSort_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("walks"); // many matches among the first products

    QTest::newRow("no filter, by name") << "" << "" << false << 2 << true;
    QTest::newRow("no filter, by barcode") << "" << "" << false << 1 << true;
    QTest::newRow("the four i's, by name") << "" << "i" << false << 2 << true;
    QTest::newRow("capital dotted İ, by barcode") << "" << "İ" << false << 1 << true;
    QTest::newRow("ş in any case, by name") << "" << "Ş" << false << 2 << true;
    QTest::newRow("k in any case, by name") << "" << "k" << false << 2 << true;
    QTest::newRow("a group alone, by name") << "" << "" << true << 2 << true;
    QTest::newRow("few: a and a group, by name") << "" << "a" << true << 2 << false;
    QTest::newRow("part of a barcode, by barcode") << "869" << "" << false << 1 << true;
    QTest::newRow("few: barcode letters, by barcode") << "ab" << "" << false << 1 << false;
    QTest::newRow("few: ğ, by name") << "" << "ğ" << false << 2 << false;
    QTest::newRow("few: ü and a group, by barcode") << "" << "ü" << true << 1 << false;
    QTest::newRow("few: an underscore for the ı, by name") << "" << "ş_k" << false << 2 << false;
    QTest::newRow("none, by name") << "" << "xyz" << false << 2 << false;
    QTest::newRow("a character the shop lacks, by name") << "" << "ж" << false << 2 << false;
}

static QString rowText(const QVariant &name, const QVariant &barcode)
{
    return name.toString() + QLatin1Char('|') + barcode.toString();
}

void TestPickSearch::sameRowsAsFullSort()
{
    QFETCH(QString, barcode);
    QFETCH(QString, name);
    QFETCH(bool, group);
    QFETCH(int, order);
    QFETCH(bool, walks);
    MessageAnswerer answers;
    const bool opened = TillFixture::onNextDialog<TFrm_Stok_Sec>(
        [this] { QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F10); },
        [&](TFrm_Stok_Sec *picker) {
            typeText(picker->ed1, barcode);
            typeText(picker->ed2, name);
            if (group) {
                picker->ed3->setCurrentIndex(picker->ed3->findText(QStringLiteral("GIDA")));
                emit picker->ed3->activated(picker->ed3->currentIndex());
            }
            QTest::mouseClick(picker->rgSirala->button(order), Qt::LeftButton);
            QTest::keyClick(picker->ed2, Qt::Key_F5);
            QVERIFY(picker->Tbl_Stok_Liste->isOpen());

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

            const auto choice =
                PickSearch::choose(Frm_DataModule->Tr_List, picker->Tbl_Sorgu->values());
            QCOMPARE(choice.way == PickSearch::Way::Walk, walks);
            QCOMPARE(picker->lastStatement().sql, choice.statement.sql);
            if (walks) {
                // Only the first rows are read before the list shows.
                QVERIFY(expected.size() > PickSearch::kFetchRows);
                QCOMPARE(picker->Grid->rowCount(), PickSearch::kFetchRows);
            }
            // Scrolling down brings the rest.
            QWidget *view = picker->Grid->view();
            for (int i = 0; i < 400 && picker->Tbl_Stok_Liste->canFetchMore(QModelIndex());
                 ++i) {
                QTest::keyClick(view, Qt::Key_PageDown);
                QCoreApplication::processEvents();
            }
            QStringList shown;
            for (int r = 0; r < picker->Grid->rowCount(); ++r)
                shown << rowText(picker->Grid->value(r, QStringLiteral("STOK_ADI")),
                                 picker->Grid->value(r, QStringLiteral("BARKOD")));
            QCOMPARE(shown, expected);
            QVERIFY(!picker->Tbl_Stok_Liste->canFetchMore(QModelIndex()));
        });
    QVERIFY(opened);
    QCOMPARE(answers.count(), 0);
}

QTEST_MAIN(TestPickSearch)
#include "tst_picksearch.moc"
