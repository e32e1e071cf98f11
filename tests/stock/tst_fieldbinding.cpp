// Typed values reach the database as typed: the stock card's data-bound
// editors and the filter editors of a parameter record, driven by keys the
// way a person types, read back from the database afterwards.
#include "dataset.h"
#include "datamodul.h"
#include "dateedit.h"
#include "filterqueries.h"
#include "formats.h"
#include "globals.h"
#include "lookupedit.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "parambinding.h"
#include "paramrecord.h"
#include "shopfixture.h"
#include "stok_kart.h"
#include "typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Each test drives editors with key events the way a person would. It then reads the committed row
// back from the database, so what gets compared is what reached the database, not what an editor
// displays.
class TestFieldBinding : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all rows. The money format is fixed at 2 decimals and quantities at 3, and
    // the rounded expectations in the card rows depend on these. Two categories, two units and two
    // products are created. The first product's id is kept as the one row every card test edits.
    void initTestCase();
    // Runs before each data row, so every row starts from the same product state whatever ran
    // before it.
    void init();
    void cardStoresWhatWasTyped_data();
    void cardStoresWhatWasTyped();
    void cardLookupsStoreTheChosenRow_data();
    void cardLookupsStoreTheChosenRow();
    void filterEditorsFeedTheQuery_data();
    void filterEditorsFeedTheQuery();

private:
    TFrm_Stok_Kart *openCard(int productId);
    QVariant stored(const QString &column) const;

    ShopFixture m_shop;
    int m_product = 0;
    int m_fruit = 0;
    int m_vegetable = 0;
};

void TestFieldBinding::initTestCase()
{
    QVERIFY(m_shop.start());
    moneyFormat().applySetting(2);
    quantityFormat().applySetting(3);
    m_fruit = m_shop.addCategory(QStringLiteral("MEYVE"));
    m_vegetable = m_shop.addCategory(QStringLiteral("SEBZE"));
    m_shop.execute(QStringLiteral("insert into birim (birim) values ('KG')"));
    m_shop.execute(QStringLiteral("insert into birim (birim) values ('ADET')"));
    m_product = m_shop.addProduct(QStringLiteral("8690000000017"), QStringLiteral("ELMA"), 3,
                                  m_fruit, QStringLiteral("KG"));
    m_shop.addProduct(QStringLiteral("8690000000024"), QStringLiteral("HAVUÇ"), 2, m_vegetable,
                      QStringLiteral("KG"));
}

void TestFieldBinding::init()
{
    // Discards whatever a previous row left uncommitted on the edit transaction, so the reset
    // below and the next card both start from committed data.
    m_shop.module()->Tr_Edit1->rollbackRetaining();
    // Resets every column a card row or a lookup row may change, including those the lookup test
    // sets to null.
    m_shop.execute(QStringLiteral("update stok set alis_fiyat = 1, satis_fiyat = 3, "
                                  "minimum = 10, maksimum = 20, kategori_id = %1, "
                                  "birim = 'KG', stok_adi = 'ELMA', "
                                  "barkod = '8690000000017' where id = %2")
                       .arg(m_fruit)
                       .arg(m_product));
    // Puts the global Stok_Kart_Modu back to 0 so each row opens the card under the same value.
    Stok_Kart_Modu = 0;
}

// prepareEdit is called before the card is built, so the new card loads that product.
// WA_DeleteOnClose makes closing the card delete it, which is what turns the callers' QPointer
// null. A card that never becomes active only warns here; the callers' focus checks then fail
// instead.
TFrm_Stok_Kart *TestFieldBinding::openCard(int productId)
{
    TFrm_Stok_Kart::prepareEdit(productId);
    auto *card = new TFrm_Stok_Kart;
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->show();
    card->activateWindow();
    if (!QTest::qWaitForWindowActive(card))
        qWarning("the card did not become active");
    return card;
}

// Reads through committed(), so only values the save has committed are seen. The column name is
// spliced into the SQL text as given.
QVariant TestFieldBinding::stored(const QString &column) const
{
    return m_shop.committed(
        QStringLiteral("select %1 from stok where id = %2").arg(column).arg(m_product));
}

void TestFieldBinding::cardStoresWhatWasTyped_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<QString>("column");
    // Double values are compared numerically and strings as text.
    QTest::addColumn<QVariant>("expected"); // null: the column is emptied

    // Rows leave the editor with either Tab or Return, so both keys must hand the typed text over
    // before saving.
    const int tab = Qt::Key_Tab;
    const int enter = Qt::Key_Return;
    QTest::newRow("sale price 45") << "satis" << "45" << tab << "SATIS_FIYAT" << QVariant(45.0);
    QTest::newRow("sale price 7") << "satis" << "7" << tab << "SATIS_FIYAT" << QVariant(7.0);
    QTest::newRow("sale price 12,5") << "satis" << "12,5" << enter << "SATIS_FIYAT"
                                     << QVariant(12.5);
    // With money at 2 decimals, 8,255 is shown as 8,26, and that rounded figure is what must be
    // stored.
    QTest::newRow("sale price 8,255 is stored as shown")
        << "satis" << "8,255" << tab << "SATIS_FIYAT" << QVariant(8.26);
    QTest::newRow("sale price emptied") << "satis" << "" << tab << "SATIS_FIYAT" << QVariant();
    // A dot groups thousands and a comma marks decimals, so 1.234,5 must arrive as 1234.5.
    QTest::newRow("purchase price 1.234,5") << "alis" << "1.234,5" << enter << "ALIS_FIYAT"
                                            << QVariant(1234.5);
    QTest::newRow("minimum 2") << "minimum" << "2" << tab << "MINIMUM" << QVariant(2.0);
    // The quantity format has 3 decimals, so 1,2345 becomes 1,235 both on screen and in the
    // column.
    QTest::newRow("maximum 1,2345 is stored as shown")
        << "maksimum" << "1,2345" << enter << "MAKSIMUM" << QVariant(1.235);
    QTest::newRow("name") << "ad" << "ARMUT" << tab << "STOK_ADI" << QVariant("ARMUT");
    QTest::newRow("barcode") << "barkod" << "8690000000031" << enter << "BARKOD"
                             << QVariant("8690000000031");
}

void TestFieldBinding::cardStoresWhatWasTyped()
{
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(int, leaveKey);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Kart> card = openCard(m_product);
    const QHash<QString, QLineEdit *> editors{
        {"barkod", card->edBarkod()},       {"ad", card->edStokAdi()},
        {"alis", card->edAlisFiyat()},      {"satis", card->edSatisFiyat()},
        {"minimum", card->edMinimum()},     {"maksimum", card->edMaksimum()}};
    // An editor key missing from the table gives null, which the next check turns into a failure.
    QLineEdit *field = editors.value(editor);
    QVERIFY(field);
    field->setFocus();
    // Focus arrives asynchronously, so the comparison is retried until the editor really has it.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // Selecting all and pressing Delete empties the editor the way a user would. The "emptied" row
    // relies on this to send an empty text that must become null.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, typed);
    QTest::keyClick(field, static_cast<Qt::Key>(leaveKey));

    // The save must close the card; QTRY_VERIFY waits until the QPointer has been cleared by the
    // deletion.
    QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    // Any message raised while saving would have been counted by answers; none may appear.
    QCOMPARE(answers.count(), 0);
    const QVariant value = stored(column);
    // An expected null requires SQL null. The QCOMPARE of doubles allows for the binary rounding
    // of values like 8.26 read back from the database.
    if (expected.isNull())
        QVERIFY2(value.isNull(), qPrintable(value.toString()));
    else if (expected.typeId() == QMetaType::Double)
        QCOMPARE(value.toDouble(), expected.toDouble());
    else
        QCOMPARE(value.toString(), expected.toString());
}

void TestFieldBinding::cardLookupsStoreTheChosenRow_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed"); // the first letters of the wanted row
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");

    // Only one category starts with S and only one unit with A, so a single letter picks a
    // definite row.
    QTest::newRow("category by its name") << "kategori" << "S" << "KATEGORI_ID" << "SEBZE";
    QTest::newRow("unit by its name") << "birim" << "A" << "BIRIM" << "ADET";
}

void TestFieldBinding::cardLookupsStoreTheChosenRow()
{
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    // Nothing chosen yet, as on a new product.
    m_shop.execute(QStringLiteral("update stok set kategori_id = null, birim = null where id = %1")
                       .arg(m_product));
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Kart> card = openCard(m_product);
    LookupEdit *field = editor == QLatin1String("kategori") ? card->edKategori()
                                                            : card->edBirim();
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QVERIFY(field->isEmpty());
    QTest::keyClicks(field, typed);
    // Typing letters into the lookup must select the first row whose display text starts with
    // them.
    QCOMPARE(field->currentText(), expected);
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    QCOMPARE(answers.count(), 0);
    // The category column holds an id, so it is joined back to the category name to compare with
    // the displayed text. The unit column stores the text itself.
    const QString shown = column == QLatin1String("KATEGORI_ID")
        ? m_shop.committed(QStringLiteral("select k.kategori from stok s join kategori k "
                                          "on k.id = s.kategori_id where s.id = %1")
                               .arg(m_product))
              .toString()
        : stored(column).toString();
    QCOMPARE(shown, expected);
}

void TestFieldBinding::filterEditorsFeedTheQuery_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found"); // document numbers, in order

    // Typed in lower case, b2 still finds B2 because text filters match on upper-cased values.
    QTest::newRow("document number") << "evrak" << "b2" << QStringList{"B2"};
    // ELM is part of the name of the first product only, whose two movements are A1 and C3.
    QTest::newRow("product name") << "ad" << "ELM" << QStringList{"A1", "C3"};
    // The same day is typed into both the first and the last date editor, so only the movement on
    // that day, B2, falls inside.
    QTest::newRow("first and last day")
        << "tarih" << "15.03.2024" << QStringList{"B2"};
    // S selects SEBZE, the category of the carrot product, whose only movement is B2.
    QTest::newRow("category chosen by its first letter")
        << "grup" << "S" << QStringList{"B2"};
}

void TestFieldBinding::filterEditorsFeedTheQuery()
{
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    // Clears every movement so that only the three below exist and the found lists are exact.
    m_shop.execute(QStringLiteral("delete from stok_hareket"));
    // The carrot's id is looked up by its barcode, because initTestCase did not keep it.
    const int carrot = m_shop.committed(
        QStringLiteral("select id from stok where barkod = '8690000000024'")).toInt();
    // Two movements belong to the first product and one to the carrot, each on a different day.
    // The list's id ordering keeps them in insertion order.
    const QList<std::tuple<QString, int, QString>> moves{
        {"A1", m_product, "2024-03-14"}, {"B2", carrot, "2024-03-15"},
        {"C3", m_product, "2024-03-16"}};
    for (const auto &[doc, product, day] : moves)
        m_shop.execute(QStringLiteral("insert into stok_hareket (evrak_no, stok_id, tarih, "
                                      "giris, cikis, giris_cikis, islem_yeri) values "
                                      "('%1', %2, '%3', 1, 0, 1, 1)")
                           .arg(doc)
                           .arg(product)
                           .arg(day));

    // A movement list's filter panel: its editors bound to the parameter record.
    ParamRecord record;
    // Defines the record's fields before open, so each bind below finds its field.
    FilterQueries::addMovementFields(record);
    record.open();
    // The category rows become the lookup's source, showing KATEGORI and storing ID into GRUP_ID.
    DataSet groups(m_shop.module()->Tr_List);
    groups.setSelectSql(QStringLiteral("select * from kategori"));
    groups.open();
    QWidget panel;
    auto *layout = new QVBoxLayout(&panel);
    auto *document = new QLineEdit(&panel);
    auto *name = new QLineEdit(&panel);
    auto *first = new DateEdit(&panel);
    auto *last = new DateEdit(&panel);
    auto *group = new LookupEdit(&panel);
    group->setLookupModel(&groups, QStringLiteral("ID"), QStringLiteral("KATEGORI"));
    // A last, unbound editor gives Tab somewhere to go from the group lookup, so focus can leave
    // it as typeInto requires.
    auto *after = new QLineEdit(&panel);
    for (QWidget *w : std::initializer_list<QWidget *>{document, name, first, last, group, after})
        layout->addWidget(w);
    ParamBinding::bind(record, QStringLiteral("evrak_no"), document);
    ParamBinding::bind(record, QStringLiteral("urun_adi"), name);
    ParamBinding::bind(record, QStringLiteral("ftarih"), first);
    ParamBinding::bind(record, QStringLiteral("etarih"), last);
    ParamBinding::bind(record, QStringLiteral("GRUP_ID"), group);
    panel.show();
    panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel));

    // Focuses the editor, types the row's text and leaves with Tab. Focus must then be somewhere
    // else.
    auto typeInto = [&typed](QWidget *field) {
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        if (qobject_cast<DateEdit *>(field)) {
            // The date's sections one by one, the way the keys move through them.
            for (const QString &part : typed.split(QLatin1Char('.'))) {
                QTest::keyClicks(field, part);
                QTest::keyClick(field, Qt::Key_Period);
            }
        } else {
            typeText(field, typed);
        }
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != field);
    };
    if (editor == QLatin1String("evrak")) {
        typeInto(document);
    } else if (editor == QLatin1String("ad")) {
        typeInto(name);
    } else if (editor == QLatin1String("tarih")) {
        typeInto(first);
        typeInto(last);
        // The first date editor must show exactly what was typed, in day.month.year form.
        QCOMPARE(first->text(), typed);
    } else {
        typeInto(group);
        QCOMPARE(group->currentText(), QStringLiteral("SEBZE"));
        // The record must hold the id of the chosen category, not its name.
        QCOMPARE(record.value(QStringLiteral("GRUP_ID")).toInt(), m_vegetable);
    }

    DataSet list(m_shop.module()->Tr_List);
    list.setReadOnly(true);
    // The query is built from the record's current values, so this checks the editors together
    // with the bindings. It then runs on a read-only list.
    FilterQueries::movementList().run(record, list);
    // All rows are fetched first, so recordCount covers the whole result.
    list.fetchAll();
    QStringList documents;
    for (int r = 0; r < list.recordCount(); ++r)
        documents << list.value(r, QStringLiteral("EVRAK_NO")).toString();
    QCOMPARE(documents, found);
}

QTEST_MAIN(TestFieldBinding)
#include "tst_fieldbinding.moc"
