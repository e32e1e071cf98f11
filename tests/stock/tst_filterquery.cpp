// The shared product filter: statements built for every screen's instance,
// the parameter record and its editors, and how typed texts match on a real
// shop database (bound as parameters, so a quote is an ordinary character).
#include "datamodul.h"
#include "dataset.h"
#include "dberror.h"
#include "filterqueries.h"
#include "lookupedit.h"
#include "optiongroup.h"
#include "parambinding.h"
#include "paramrecord.h"
#include "shopfixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using Values = QVariantMap;

// Checks the exact SQL text and parameter list each filter instance builds. Every built statement
// is also run against the database, along with matching, ordering, field kinds, editor binding and
// failure handling.
class TestFilterQuery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void statements_data();
    void statements();
    // Reuses the statement rows, so every one of them must also execute without a database error.
    void statementsRunOnTheDatabase_data() { statements_data(); }
    void statementsRunOnTheDatabase();
    void upperCasing_data();
    void upperCasing();
    void matching_data();
    void matching();
    void orderingChoices_data();
    void orderingChoices();
    void recordKeepsKinds_data();
    void recordKeepsKinds();
    void editorsFillTheRecord();
    void failedQueryLeavesListClosed();

private:
    static FilterQuery instance(const QString &name);
    static QStringList rendered(const BuiltStatement &st);
    QStringList names(DataSet &list);

    ShopFixture m_shop;
};

// The base SELECT texts are copied character for character, including odd spacing and case,
// because statements are compared as exact strings.
static const QString kProductBase = QStringLiteral(
    "SELECT stok.*,kategori.kategori from stok left outer join kategori on "
    "(stok.kategori_id = kategori.id) ");
static const QString kMovementBase = QStringLiteral(
    "SELECT stok_hareket.*, stok.stok_adi, stok.barkod,stok.birim,kategori.kategori "
    "from stok_hareket left outer join stok on (stok_hareket.stok_id = stok.id)"
    "left outer join kategori on (stok.kategori_id = kategori.id) ");
static const QString kStockBase = QStringLiteral(
    "SELECT    stok.id,   stok.barkod,   stok_adi,     stok.birim,      stok.alis_fiyat,    "
    "stok.satis_fiyat,    kategori.kategori,   coalesce(sum(stok_hareket.giris),0) tgiris,   "
    "coalesce(sum(stok_hareket.cikis),0) tcikis,   "
    "coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0) mevcut   from stok     "
    "left outer join stok_hareket on (stok.id = stok_hareket.stok_id)    "
    "left outer join kategori on (stok.kategori_id = kategori.id)  ");
static const QString kStockGroup = QStringLiteral(
    " group by stok.id, stok.barkod,stok_adi, stok.birim,stok.alis_fiyat, "
    "stok.satis_fiyat,kategori.kategori,stok.minimum,stok.maksimum ");
// The stock level expression that the stock-on-hand HAVING clauses compare.
static const QString kLevel =
    QStringLiteral("coalesce(sum(STOK_HAREKET.giris-STOK_HAREKET.cikis),0)");

// Products with upper- and lower-case barcodes, Turkish letters, a quote in a name, a percent sign
// in a barcode and no barcode at all. Only two of them have a category.
void TestFilterQuery::initTestCase()
{
    QVERIFY(m_shop.start());
    const int drinks = m_shop.addCategory(QStringLiteral("İÇECEK"));
    m_shop.addProduct(QStringLiteral("ABC123"), QStringLiteral("ÇAY BARDAĞI"), 5, drinks);
    m_shop.addProduct(QStringLiteral("abc999"), QStringLiteral("şeker küp"), 7);
    m_shop.addProduct(QStringLiteral("AXC777"), QStringLiteral("O'NEİL SOS"), 9, drinks);
    m_shop.addProduct(QStringLiteral("50%OFF"), QStringLiteral("İNDİRİMLİ SU"), 1);
    m_shop.addProduct(QString(), QStringLiteral("BARKODSUZ ÜRÜN"), 2);
}

// Any unrecognised name falls back to the price check instance.
FilterQuery TestFilterQuery::instance(const QString &name)
{
    if (name == QLatin1String("productList"))
        return FilterQueries::productList();
    if (name == QLatin1String("productPick"))
        return FilterQueries::productPick();
    if (name == QLatin1String("movementList"))
        return FilterQueries::movementList();
    if (name == QLatin1String("stockOnHand"))
        return FilterQueries::stockOnHand();
    return FilterQueries::priceCheck();
}

// Lists parameters in the order the statement binds them, as name=value. Dates are written in ISO
// form so rows do not depend on the locale's date format.
QStringList TestFilterQuery::rendered(const BuiltStatement &st)
{
    QStringList out;
    for (const auto &p : st.params) {
        const QString v = p.second.typeId() == QMetaType::QDate
            ? p.second.toDate().toString(Qt::ISODate)
            : p.second.toString();
        out << p.first + QLatin1Char('=') + v;
    }
    return out;
}

void TestFilterQuery::statements_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("params");

    const QDate first(2024, 3, 1);
    const QDate last(2024, 3, 31);

    // ab becomes the pattern %AB%, the category is bound as 7 and SIRALA 2 orders by name. The
    // first condition opens with where and each later one with and.
    QTest::newRow("worked example")
        << "productList"
        << Values{{"STOK_KODU", "ab"}, {"GRUP_ID", 7}, {"SIRALA", 2}}
        << kProductBase
               + " where replace(upper(barkod), 'İ', 'I') LIKE :STOK_KODU"
                 " and kategori_id = :GRUP_ID"
                 " order by stok_adi collate pxw_turk"
        << QStringList{"STOK_KODU=%AB%", "GRUP_ID=7"};
    // SIRALA 1 orders by barcode even when no condition is present.
    QTest::newRow("product list, nothing typed: all by barcode")
        << "productList" << Values{{"SIRALA", 1}}
        << kProductBase + "order by BARKOD collate pxw_turk" << QStringList{};
    // Without SIRALA, no order clause is appended at all.
    QTest::newRow("ordering cleared: no order clause")
        << "productList" << Values{} << kProductBase << QStringList{};
    QTest::newRow("only a category: one where, no and")
        << "productList" << Values{{"GRUP_ID", 3}, {"SIRALA", 1}}
        << kProductBase + " where kategori_id = :GRUP_ID order by BARKOD collate pxw_turk"
        << QStringList{"GRUP_ID=3"};
    // STOK_ADI sorts before STOK_KODU in the map, yet the barcode condition comes first. Condition
    // order therefore follows the query's own field order, not the order of the values.
    QTest::newRow("name and barcode, in the table's order")
        << "productList" << Values{{"STOK_ADI", "su"}, {"STOK_KODU", "86"}}
        << kProductBase + " where replace(upper(barkod), 'İ', 'I') LIKE :STOK_KODU"
                          " and replace(upper(stok_adi), 'İ', 'I') LIKE :STOK_ADI"
        << QStringList{"STOK_KODU=%86%", "STOK_ADI=%SU%"};
    // Both an empty string and a null value add no condition and no parameter.
    QTest::newRow("empty texts are no condition")
        << "productList" << Values{{"STOK_KODU", ""}, {"STOK_ADI", QVariant()}} << kProductBase
        << QStringList{};
    // The picker differs from the product list only in the case of the barcode column in its order
    // clause.
    QTest::newRow("picker orders in lower case")
        << "productPick" << Values{{"SIRALA", 1}}
        << kProductBase + "order by barkod collate pxw_turk" << QStringList{};
    QTest::newRow("picker by name, Turkish letters folded")
        << "productPick" << Values{{"STOK_ADI", "çay"}, {"SIRALA", 2}}
        << kProductBase
               + " where replace(upper(stok_adi), 'İ', 'I') LIKE :STOK_ADI"
                 " order by stok_adi collate pxw_turk"
        << QStringList{"STOK_ADI=%ÇAY%"};
    // Date values are bound as dates, and plain-value fields like GIRIS_CIKIS are compared with =
    // rather than LIKE.
    QTest::newRow("movement list, every filter")
        << "movementList"
        << Values{{"EVRAK_NO", "f-1"}, {"FTARIH", first}, {"ETARIH", last}, {"GIRIS_CIKIS", 1},
                  {"ISLEM_YERI", 2}, {"KULLANICI", "Ayşe Yılmaz"}, {"URUN_KODU", "86"},
                  {"URUN_ADI", "su"}, {"GRUP_ID", 4}}
        << kMovementBase
               + " where replace(upper(evrak_no), 'İ', 'I') LIKE :EVRAK_NO"
                 " and tarih between :FTARIH and :ETARIH"
                 " and stok_hareket.giris_cikis = :GIRIS_CIKIS"
                 " and stok_hareket.islem_yeri = :ISLEM_YERI"
                 " and stok_hareket.KULLANICI = :KULLANICI"
                 " and replace(upper(barkod), 'İ', 'I') LIKE :URUN_KODU"
                 " and replace(upper(stok_adi), 'İ', 'I') LIKE :URUN_ADI"
                 " and kategori_id = :GRUP_ID order by id"
        << QStringList{"EVRAK_NO=%F-1%", "FTARIH=2024-03-01", "ETARIH=2024-03-31",
                       "GIRIS_CIKIS=1", "ISLEM_YERI=2", "KULLANICI=Ayşe Yılmaz",
                       "URUN_KODU=%86%", "URUN_ADI=%SU%", "GRUP_ID=4"};
    // A first day without a last day drops the date range entirely.
    QTest::newRow("movement list, one day alone is ignored")
        << "movementList" << Values{{"FTARIH", first}, {"GIRIS_CIKIS", 2}}
        << kMovementBase + " where stok_hareket.giris_cikis = :GIRIS_CIKIS order by id"
        << QStringList{"GIRIS_CIKIS=2"};
    QTest::newRow("movement list, nothing typed")
        << "movementList" << Values{{"ETARIH", last}} << kMovementBase + " order by id"
        << QStringList{};
    // DIGER 0 lists every product with no HAVING clause.
    QTest::newRow("stock on hand, all products")
        << "stockOnHand" << Values{{"DIGER", 0}}
        << kStockBase + kStockGroup + " order by stok_adi  " << QStringList{};
    // Conditions go before the group clause, and DIGER 1 adds a lower-case having with >0 after
    // it.
    QTest::newRow("stock on hand, in stock, filters and days")
        << "stockOnHand"
        << Values{{"URUN_KODU", "8"}, {"URUN_ADI", "a"}, {"URUN_GRUP", 2}, {"FTARIH", first},
                  {"ETARIH", last}, {"DIGER", 1}}
        << kStockBase
               + " where replace(upper(BARKOD), 'İ', 'I') LIKE :URUN_KODU"
                 " and replace(upper(stok_adi), 'İ', 'I') LIKE :URUN_ADI"
                 " and stok.KATEGORI_ID = :URUN_GRUP"
                 " and STOK_HAREKET.tarih between :FTARIH and :ETARIH"
               + kStockGroup + " having  " + kLevel + " >0 " + " order by stok_adi  "
        << QStringList{"URUN_KODU=%8%", "URUN_ADI=%A%", "URUN_GRUP=2", "FTARIH=2024-03-01",
                       "ETARIH=2024-03-31"};
    // Levels 2, 3, 5 and 6 use upper-case HAVING, unlike level 1, and the exact text is compared.
    QTest::newRow("stock on hand, at minimum")
        << "stockOnHand" << Values{{"DIGER", 2}}
        << kStockBase + kStockGroup + " HAVING  " + kLevel + " <= stok.minimum "
               + " order by stok_adi  "
        << QStringList{};
    QTest::newRow("stock on hand, at maximum")
        << "stockOnHand" << Values{{"DIGER", 3}}
        << kStockBase + kStockGroup + " HAVING  " + kLevel + " >= stok.maksimum "
               + " order by stok_adi  "
        << QStringList{};
    QTest::newRow("stock on hand, below zero")
        << "stockOnHand" << Values{{"DIGER", 5}}
        << kStockBase + kStockGroup + " HAVING  " + kLevel + " <0 " + " order by stok_adi  "
        << QStringList{};
    QTest::newRow("stock on hand, exactly zero")
        << "stockOnHand" << Values{{"DIGER", 6}}
        << kStockBase + kStockGroup + " HAVING  " + kLevel + " =0 " + " order by stok_adi  "
        << QStringList{};
    QTest::newRow("stock on hand, unknown level adds nothing")
        << "stockOnHand" << Values{{"DIGER", 4}}
        << kStockBase + kStockGroup + " order by stok_adi  " << QStringList{};
    // A value that cannot be stored in WIN1254 puts 1 = 0 first and is left unbound. The statement
    // still runs, but it returns no rows.
    QTest::newRow("a character WIN1254 lacks matches nothing")
        << "movementList" << Values{{"KULLANICI", "李"}, {"URUN_ADI", "su"}}
        << kMovementBase
               + " where 1 = 0 and replace(upper(stok_adi), 'İ', 'I') LIKE :URUN_ADI order by id"
        << QStringList{"URUN_ADI=%SU%"};
    // The price check has two spaces before where, and no order clause.
    QTest::newRow("price check with a barcode")
        << "priceCheck" << Values{{"ED_BARKOD", "abc"}}
        << "SELECT * from stok  where replace(upper(barkod), 'İ', 'I') LIKE :ED_BARKOD"
        << QStringList{"ED_BARKOD=%ABC%"};
    QTest::newRow("price check, empty box")
        << "priceCheck" << Values{{"ED_BARKOD", ""}} << "SELECT * from stok " << QStringList{};
}

void TestFilterQuery::statements()
{
    QFETCH(QString, query);
    QFETCH(Values, values);
    QFETCH(QString, sql);
    QFETCH(QStringList, params);
    const BuiltStatement st = instance(query).build(values);
    QCOMPARE(st.sql, sql);
    QCOMPARE(rendered(st), params);
}

// Opens each built statement on the real database. A DbError becomes a test failure carrying the
// database message.
void TestFilterQuery::statementsRunOnTheDatabase()
{
    QFETCH(QString, query);
    QFETCH(Values, values);
    DataSet list(m_shop.module()->Tr_List);
    list.setReadOnly(true);
    try {
        FilterQuery::open(list, instance(query).build(values));
    } catch (const DbError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(list.isOpen());
}

void TestFilterQuery::upperCasing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("latin letters") << "abz" << "%ABZ%";
    QTest::newRow("turkish letters raised, every i becomes I")
        << "çğışöüiİI" << "%ÇĞIŞÖÜIII%";
    QTest::newRow("digits and signs") << "8_6%'x" << "%8_6%'X%";
    QTest::newRow("capitals stay") << "ÇAY" << "%ÇAY%";
}

// The pattern is upper-cased with Turkish rules, every i and İ becomes I, and it is wrapped in %.
// The statements apply the same İ-to-I replace on the column side. Percent, underscore and quote
// pass through unchanged.
void TestFilterQuery::upperCasing()
{
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    QCOMPARE(FilterText::containsPattern(typed), pattern);
}

// Fetches every row before counting, then lists product names in result order.
QStringList TestFilterQuery::names(DataSet &list)
{
    list.fetchAll();
    QStringList out;
    for (int r = 0; r < list.recordCount(); ++r)
        out << list.value(r, QStringLiteral("STOK_ADI")).toString();
    return out;
}

void TestFilterQuery::matching_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    // abc matches ABC123 and abc999 but not AXC777.
    QTest::newRow("lower-case letters find upper-case and lower-case barcodes")
        << "STOK_KODU" << "abc" << QStringList{"ÇAY BARDAĞI", "şeker küp"};
    QTest::newRow("a typed capital Turkish letter")
        << "STOK_ADI" << "Ç" << QStringList{"ÇAY BARDAĞI"};
    QTest::newRow("a typed lower-case Turkish letter finds its capital")
        << "STOK_ADI" << "ç" << QStringList{"ÇAY BARDAĞI"};
    QTest::newRow("a typed capital finds lower-case text")
        << "STOK_ADI" << "ŞEKER" << QStringList{"şeker küp"};
    QTest::newRow("Caps Lock İ finds the stored İ and i alike")
        << "STOK_ADI" << "İNDİRİM" << QStringList{"İNDİRİMLİ SU"};
    // The pattern %%% leaves out the product without a barcode, and the rest come in barcode
    // order.
    QTest::newRow("percent alone: every row with a barcode")
        << "STOK_KODU" << "%"
        << QStringList{"İNDİRİMLİ SU", "ÇAY BARDAĞI", "şeker küp", "O'NEİL SOS"};
    QTest::newRow("percent inside the text")
        << "STOK_KODU" << "5%f" << QStringList{"İNDİRİMLİ SU"};
    // Underscore stands for any one character, so AXC777 matches as well.
    QTest::newRow("underscore is any one character")
        << "STOK_KODU" << "a_c" << QStringList{"ÇAY BARDAĞI", "şeker küp", "O'NEİL SOS"};
    // Values are bound as parameters, so a quote in the typed text is compared as an ordinary
    // character.
    QTest::newRow("a single quote matches itself")
        << "STOK_ADI" << "o'n" << QStringList{"O'NEİL SOS"};
    QTest::newRow("a lone quote") << "STOK_ADI" << "'" << QStringList{"O'NEİL SOS"};
    QTest::newRow("nothing contains it") << "STOK_KODU" << "zzz" << QStringList{};
    QTest::newRow("a letter the shop's character set lacks")
        << "STOK_ADI" << "中" << QStringList{};
}

// SIRALA 1 orders the result by barcode, which makes the found lists comparable.
void TestFilterQuery::matching()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    ParamRecord record;
    FilterQueries::addProductFields(record);
    record.open();
    record.setValue(field, typed);
    record.setValue(QStringLiteral("SIRALA"), 1);
    DataSet list(m_shop.module()->Tr_List);
    list.setReadOnly(true);
    FilterQueries::productList().run(record, list);
    QCOMPARE(names(list), found);
}

void TestFilterQuery::orderingChoices_data()
{
    QTest::addColumn<QVariant>("choice");
    QTest::addColumn<QStringList>("order");
    // pxw_turk puts Ç after C, İ after I and Ş after S.
    QTest::newRow("by name")
        << QVariant(2)
        << QStringList{"BARKODSUZ ÜRÜN", "ÇAY BARDAĞI", "İNDİRİMLİ SU", "O'NEİL SOS", "şeker küp"};
    QTest::newRow("by barcode, empty barcode first")
        << QVariant(1)
        << QStringList{"BARKODSUZ ÜRÜN", "İNDİRİMLİ SU", "ÇAY BARDAĞI", "şeker küp", "O'NEİL SOS"};
}

// The record is filled here without calling open before the query runs.
void TestFilterQuery::orderingChoices()
{
    QFETCH(QVariant, choice);
    QFETCH(QStringList, order);
    ParamRecord record;
    FilterQueries::addProductFields(record);
    record.setValue(QStringLiteral("SIRALA"), choice);
    DataSet list(m_shop.module()->Tr_List);
    list.setReadOnly(true);
    FilterQueries::productPick().run(record, list);
    QCOMPARE(names(list), order);
}

void TestFilterQuery::recordKeepsKinds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QString>("text");
    // An integer field accepts digit text but leaves itself empty for letters or fractions.
    QTest::newRow("integer from digits") << "GRUP_ID" << QVariant("12") << "12";
    QTest::newRow("integer refuses letters") << "GRUP_ID" << QVariant("1; drop") << "";
    QTest::newRow("integer refuses fractions") << "GRUP_ID" << QVariant(2.5) << "";
    // A 60-character text is cut to the field's 50 characters.
    QTest::newRow("text cut to its length") << "STOK_KODU" << QVariant(QString(60, 'x'))
                                            << QString(50, 'x');
    QTest::newRow("empty text is empty") << "STOK_ADI" << QVariant("") << "";
    QTest::newRow("date") << "FTARIH" << QVariant(QDate(2024, 2, 29)) << "29.02.2024";
    // An impossible date is refused and leaves the field empty.
    QTest::newRow("no such date") << "FTARIH" << QVariant("31.02.2024") << "";
}

void TestFilterQuery::recordKeepsKinds()
{
    QFETCH(QString, field);
    QFETCH(QVariant, given);
    QFETCH(QString, text);
    ParamRecord record;
    FilterQueries::addProductFields(record);
    // Adds a date field because the product fields have none. It is added in lower case and set as
    // FTARIH.
    record.addDateField(QStringLiteral("ftarih"));
    record.open();
    record.setValue(field, given);
    QCOMPARE(record.text(field), text);
    // Empty text and isEmpty must agree for every kind of field.
    QCOMPARE(record.isEmpty(field), text.isEmpty());
}

void TestFilterQuery::editorsFillTheRecord()
{
    ParamRecord record;
    FilterQueries::addProductFields(record);
    DataSet groups(m_shop.module()->Tr_List);
    groups.setSelectSql(QStringLiteral("select * from kategori"));
    groups.open();
    QWidget panel;
    auto *barcode = new QLineEdit(&panel);
    auto *group = new LookupEdit(&panel);
    group->setLookupModel(&groups, QStringLiteral("ID"), QStringLiteral("KATEGORI"));
    auto *order = new OptionGroup(&panel);
    // The group is built with two options and 2 passed as its second argument. The record's later
    // value of 1 must then check the first button.
    order->setItems({{QStringLiteral("Barkod Koduna Göre"), 1},
                     {QStringLiteral("Ürün Adına Göre"), 2}},
                    2);
    ParamBinding::bind(record, QStringLiteral("STOK_KODU"), barcode);
    ParamBinding::bind(record, QStringLiteral("GRUP_ID"), group);
    ParamBinding::bind(record, QStringLiteral("SIRALA"), order);
    record.open();
    record.setValue(QStringLiteral("SIRALA"), 1);
    QVERIFY(order->button(1)->isChecked());
    // The bound line edit takes its length limit of 50 from the record's text field.
    QCOMPARE(barcode->maxLength(), 50);

    QTest::keyClicks(barcode, QStringLiteral("ab"));
    // The Down key picks the first category row, whose ID must become GRUP_ID.
    QTest::keyClick(group, Qt::Key_Down);
    // Clicking the second option sets SIRALA to 2, so the query orders by name.
    QTest::mouseClick(order->button(2), Qt::LeftButton);
    BuiltStatement st = FilterQueries::productList().build(record.values());
    QCOMPARE(st.param(QStringLiteral("STOK_KODU")).toString(), QStringLiteral("%AB%"));
    QCOMPARE(st.param(QStringLiteral("GRUP_ID")), groups.value(0, QStringLiteral("ID")));
    QVERIFY(st.sql.endsWith(QStringLiteral("order by stok_adi collate pxw_turk")));

    // Delete on the option group and on the lookup empties their fields.
    QTest::keyClick(order->button(2), Qt::Key_Delete);
    QTest::keyClick(group, Qt::Key_Delete);
    QVERIFY(record.isEmpty(QStringLiteral("SIRALA")));
    QVERIFY(record.isEmpty(QStringLiteral("GRUP_ID")));
    st = FilterQueries::productList().build(record.values());
    QCOMPARE(st.sql, kProductBase + " where replace(upper(barkod), 'İ', 'I') LIKE :STOK_KODU");

    // A value put into the record shows in its editor.
    record.setValue(QStringLiteral("STOK_KODU"), QStringLiteral("869"));
    QCOMPARE(barcode->text(), QStringLiteral("869"));
}

void TestFilterQuery::failedQueryLeavesListClosed()
{
    ParamRecord record;
    FilterQueries::addProductFields(record);
    record.setValue(QStringLiteral("STOK_ADI"), QStringLiteral("çay"));
    DataSet list(m_shop.module()->Tr_List);
    list.setReadOnly(true);
    // The base statement names a missing table, so running it must throw DbError.
    FilterQuery broken({QStringLiteral("SELECT * from yok_boyle_tablo ")});
    broken.contains(QStringLiteral("STOK_ADI"), QStringLiteral("stok_adi"));
    QVERIFY_THROWS_EXCEPTION(DbError, broken.run(record, list));
    // After the failure the list stays closed, and the record keeps the typed value.
    QVERIFY(!list.isOpen());
    QCOMPARE(record.text(QStringLiteral("STOK_ADI")), QStringLiteral("çay"));
    // The same record queries again once the statement is right.
    FilterQueries::productList().run(record, list);
    QVERIFY(list.isOpen());
}

QTEST_MAIN(TestFilterQuery)
#include "tst_filterquery.moc"
