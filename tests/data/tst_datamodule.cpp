// The shop and company data modules: formats from TANIMLAR, receipt numbers,
// and the company list.
#include "datamodul.h"
#include "datamodul_firma.h"
#include "formats.h"
#include "globals.h"
#include "receiptno.h"
#include "testdb.h"

#include <QSignalSpy>
#include <QtTest>

// Tests the shop data module against a shop database created once in initTestCase, plus the plain
// helpers for receipt numbers and number formats. The settings tests write PARA_ONDALIK,
// MIKTAR_ONDALIK and FIS_NO through setSettings and then call the module's readers, so they all
// share the one TANIMLAR row and the open Tr_Tanim transaction. The last test builds a company
// database and checks that the company list keeps the order rows were added in, not alphabetical
// order.
class TestDataModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void successor_data();
    void successor();
    void formatTable_data();
    void formatTable();
    void parseTurkishNumbers_data();
    void parseTurkishNumbers();
    void formatsFollowSettings();
    void receiptNumberFromSettings_data();
    void receiptNumberFromSettings();
    void companyListInTableOrder();

private:
    void setSettings(const QVariant &para, const QVariant &miktar, const QVariant &fisNo);

    TestDataFolder m_folder;
    TFrm_DataModule *m_dm = nullptr;
};

// Credentials are set before the shop database opens, and the transactions start only once it is
// open.
void TestDataModule::initTestCase()
{
    m_folder.createShopDatabase(QStringLiteral("MAGAZA"));
    m_dm = new TFrm_DataModule(this);
    m_dm->setCredentials(TestDataFolder::user(), TestDataFolder::password());
    m_dm->openShopDatabase(m_folder.folder(), QStringLiteral("MAGAZA"));
    m_dm->startTransactions();
}

void TestDataModule::successor_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("first") << "000000" << "000001";
    QTest::newRow("carry") << "000099" << "000100";
    // A position steps through digits and then letters: 9 rolls to 0 with a carry and Z rolls to A
    // with a carry, so A0Z9 becomes A1A0.
    QTest::newRow("letters") << "A0Z9" << "A1A0";
    // A carry out of the first position is dropped, so the width never grows.
    QTest::newRow("wraps") << "999999" << "000000";
    QTest::newRow("empty") << "" << "";
    // A letter in the last place simply steps to the next letter.
    QTest::newRow("other char") << "00A" << "00B";
    QTest::newRow("41") << "000041" << "000042";
}

void TestDataModule::successor()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(nextReceiptNumber(in), out);
}

void TestDataModule::formatTable_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("edit");
    // With no decimals the edit format has no trailing spaces, unlike the display format; from two
    // decimals up both formats are the same.
    QTest::newRow("0") << 0 << ",0 ;-,0 " << ",0;-,0";
    QTest::newRow("2") << 2 << ",0.00 ;-,0.00 " << ",0.00 ;-,0.00 ";
    QTest::newRow("6") << 6 << ",0.000000 ;-,0.000000 " << ",0.000000 ;-,0.000000 ";
}

void TestDataModule::formatTable()
{
    QFETCH(int, decimals);
    QFETCH(QString, display);
    QFETCH(QString, edit);
    QCOMPARE(NumberFormat::displayFormatFor(decimals), display);
    QCOMPARE(NumberFormat::editFormatFor(decimals), edit);
}

void TestDataModule::parseTurkishNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("grouped") << "1.234,5" << QVariant(1234.5);
    QTest::newRow("comma") << "12,75" << QVariant(12.75);
    // With a single dot, one digit after it makes it a decimal point, while three digits make it a
    // grouping dot ("1.234" is 1234).
    QTest::newRow("keypad dot") << "12.5" << QVariant(12.5);
    QTest::newRow("thousands dot") << "1.234" << QVariant(1234.0);
    QTest::newRow("negative") << "-3" << QVariant(-3.0);
    // One stray letter makes the whole text fail instead of parsing the leading part.
    QTest::newRow("letters") << "12a" << QVariant();
    QTest::newRow("empty") << "" << QVariant();
}

void TestDataModule::parseTurkishNumbers()
{
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const auto v = NumberFormat::parse(text);
    // An invalid QVariant in the data row means no value is expected.
    QCOMPARE(v.has_value(), value.isValid());
    if (v)
        QCOMPARE(*v, value.toDouble());
}

// Edits and posts the TANIMLAR row, then commits with retaining, so later reads see the values and
// the transaction stays open for the next test; an empty QVariant clears the field.
void TestDataModule::setSettings(const QVariant &para, const QVariant &miktar, const QVariant &fisNo)
{
    DataSet *t = m_dm->Tbl_Tanimlar;
    if (!t->isOpen())
        t->open();
    t->edit();
    t->setValue(QStringLiteral("PARA_ONDALIK"), para);
    t->setValue(QStringLiteral("MIKTAR_ONDALIK"), miktar);
    t->setValue(QStringLiteral("FIS_NO"), fisNo);
    t->post();
    m_dm->Tr_Tanim->commitRetaining();
}

void TestDataModule::formatsFollowSettings()
{
    // applySetting(0) first moves the money format off 2 decimals, so reading PARA_ONDALIK = 2 has
    // to change it and emit changed.
    setSettings(2, 3, QVariant());
    QSignalSpy changed(&moneyFormat(), &NumberFormat::changed);
    moneyFormat().applySetting(0);
    m_dm->Para_Ondalik();
    m_dm->Miktar_Ondalik();
    QVERIFY(changed.count() >= 1);
    // Dot for thousands, comma for decimals, and a trailing space as in the format table.
    QCOMPARE(moneyFormat().format(1234.5), QStringLiteral("1.234,50 "));
    QCOMPARE(moneyFormat().format(-3), QStringLiteral("-3,00 "));
    QCOMPARE(quantityFormat().format(1.5), QStringLiteral("1,500 "));
    // Values outside the table leave a format as it was.
    setSettings(7, 6, QVariant());
    m_dm->Para_Ondalik();
    m_dm->Miktar_Ondalik();
    // Neither read took effect: the decimals are still 2 and 3.
    QCOMPARE(moneyFormat().decimals(), 2);
    QCOMPARE(quantityFormat().decimals(), 3);
    // 4 is accepted for quantities, which shows that the earlier read was refused because of its
    // value and was not simply skipped.
    setSettings(2, 4, QVariant());
    m_dm->Miktar_Ondalik();
    QCOMPARE(quantityFormat().decimals(), 4);
}

void TestDataModule::receiptNumberFromSettings_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("storedAfter");
    // Reading the number writes nothing: tills logging in at once never
    // update the same row; the number is stored when a sale is booked.
    QTest::newRow("empty starts the count") << QVariant() << "000001" << "";
    QTest::newRow("41") << QVariant("000041") << "000042" << "000041";
    QTest::newRow("999") << QVariant("000999") << "001000" << "000999";
}

void TestDataModule::receiptNumberFromSettings()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, current);
    QFETCH(QString, storedAfter);
    setSettings(2, 3, stored);
    // Fis_No returns the successor of the stored number, or 000001 when none is stored, and also
    // sets the global Aktif_Fis_No.
    QCOMPARE(m_dm->Fis_No(), current);
    QCOMPARE(Aktif_Fis_No, current);
    // The stored field keeps the value it had before the read.
    QCOMPARE(m_dm->Tbl_Tanimlar->value(QStringLiteral("FIS_NO")).toString(), storedAfter);
}

void TestDataModule::companyListInTableOrder()
{
    m_folder.createCompanyDatabase();
    TFrm_DataModule_Firma firma;
    firma.setCredentials(TestDataFolder::user(), TestDataFolder::password());
    firma.openCompanyDatabase(m_folder.folder());
    DataSet *t = firma.Tbl_Firma_Tanim;
    // The codes are added in non-alphabetical order, so a sort by code would show.
    for (const char *code : {"ZEYNEP", "ALFA", "MERKEZ"}) {
        t->append();
        t->setValue(QStringLiteral("FIRMA_KODU"), QString::fromLatin1(code));
        t->post();
    }
    // The rows are committed before Tbl_Firmalar is opened, so the list can see all three.
    firma.IBTransaction->commitRetaining();
    firma.Tbl_Firmalar->open();
    QStringList codes;
    for (int r = 0; r < firma.Tbl_Firmalar->recordCount(); ++r)
        codes << firma.Tbl_Firmalar->value(r, QStringLiteral("FIRMA_KODU")).toString();
    QCOMPARE(codes, (QStringList{"ZEYNEP", "ALFA", "MERKEZ"}));
}

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
