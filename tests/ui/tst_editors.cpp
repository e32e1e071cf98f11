// Two-line buttons, Enter as Tab, the date and lookup editors, Turkish Qt texts.
#include "dateedit.h"
#include "formats.h"
#include "enterastab.h"
#include "keybutton.h"
#include "lookupedit.h"
#include "numberedit.h"
#include "turkishtranslations.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Rebuilds the model as a freshly read category list: two columns headed ID and KATEGORI, one row
// per pair in the given order. Calling it again on the same model stands for reading the list
// again, which the lookup tests use to check that a chosen key survives a reload.
void fillCategories(QStandardItemModel &m, const QList<QPair<int, QString>> &rows)
{
    // clear() also drops the header labels, so they are set again after it on every call.
    m.clear();
    m.setHorizontalHeaderLabels({"ID", "KATEGORI"});
    for (const auto &[id, name] : rows) {
        auto *key = new QStandardItem;
        // The key goes in as an int under EditRole, while the tests set keys as qlonglong or plain
        // int, so finding a row depends on keys matching across numeric types.
        key->setData(id, Qt::EditRole);
        m.appendRow({key, new QStandardItem(name)});
    }
}

} // namespace

class TestEditors : public QObject
{
    Q_OBJECT
private slots:
    // enterMovesLikeTab expects typed 12,5 to read back as 12,50, which depends on the money
    // format set here before any slot runs.
    void initTestCase() { moneyFormat().applySetting(2); }
    void keyButtonLines();
    void enterMovesLikeTab();
    void dateEditShowsTurkishDate();
    void dateEditCanBeEmpty();
    void lookupKeepsKeyAcrossReload();
    void lookupDeleteEmpties();
    void sameKeyAcrossTypes_data();
    void sameKeyAcrossTypes();
    void turkishQtTexts();
};

void TestEditors::keyButtonLines()
{
    // The caption is the first line and the key text the second; changing the caption leaves the
    // key text as it was.
    KeyButton b(QStringLiteral("ÜRÜN İADE"), QStringLiteral("(F7)"));
    QCOMPARE(b.caption(), QStringLiteral("ÜRÜN İADE"));
    QCOMPARE(b.keyText(), QStringLiteral("(F7)"));
    // Taken under the first caption, so the width check below compares against it.
    const QSize before = b.sizeHint();
    b.setCaption(QStringLiteral("ÜRÜN SATIŞ"));
    QCOMPARE(b.caption(), QStringLiteral("ÜRÜN SATIŞ"));
    QCOMPARE(b.keyText(), QStringLiteral("(F7)"));
    // Two lines are taller than a one-line button; a long caption widens it.
    QPushButton plain(QStringLiteral("ÜRÜN SATIŞ"));
    // A plain button with the same caption gives the one-line reference height.
    QVERIFY(b.sizeHint().height() > plain.sizeHint().height());
    b.setCaption(QStringLiteral("ÇOK UZUN BİR BUTON YAZISI BURADA"));
    QVERIFY(b.sizeHint().width() > before.width());
    QSignalSpy clicked(&b, &QPushButton::clicked);
    b.show();
    // The mouse click is sent only after the window is exposed, so it reaches a laid-out, visible
    // button.
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    QTest::mouseClick(&b, Qt::LeftButton);
    // Despite its own two-line layout the button still clicks like any QPushButton: one click, one
    // signal.
    QCOMPARE(clicked.count(), 1);
}

void TestEditors::enterMovesLikeTab()
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *first = new QLineEdit(&dialog);
    auto *number = new NumberEdit(&dialog);
    auto *date = new DateEdit(&dialog);
    auto *barcode = new QLineEdit(&dialog);
    auto *button = new QPushButton(QStringLiteral("Kaydet"), &dialog);
    // Widgets are created and laid out in this order, which is the focus order Enter is expected
    // to walk: first, number, date, barcode, button.
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(number),
                       static_cast<QWidget *>(date), static_cast<QWidget *>(barcode),
                       static_cast<QWidget *>(button)})
        layout->addWidget(w);
    // The barcode field is excluded, so its Enter must still reach returnPressed instead of moving
    // focus.
    EnterAsTab::setOptOut(barcode);
    // Installed on this dialog only; the second window further down checks that nothing outside it
    // changes.
    EnterAsTab::install(&dialog);
    QSignalSpy pressed(button, &QPushButton::clicked);
    QSignalSpy returned(barcode, &QLineEdit::returnPressed);
    dialog.show();
    // Focus and key events need an active window, so the test waits for activation before setting
    // focus.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    // QTRY_COMPARE because the focus move may arrive after keyClick returns.
    QTRY_COMPARE(QApplication::focusWidget(), number);
    QTest::keyClicks(number, QStringLiteral("12,5"));
    // Keypad Enter counts as Enter too, not only the main Return key.
    QTest::keyClick(number, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(QApplication::focusWidget(), date);
    // Leaving the number field formats its text: 12,5 becomes 12,50 under the decimal comma and
    // the money setting from initTestCase.
    QCOMPARE(number->text(), QStringLiteral("12,50")); // left and formatted
    // Shift with Return walks backwards, as Shift+Tab would, from the date back to the number.
    QTest::keyClick(date, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), number);
    QTest::keyClick(number, Qt::Key_Return);
    // Return in the number moves to the date and Return in the date to the barcode, two steps
    // forward from where Shift+Return left focus.
    QTest::keyClick(date, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), barcode);
    // The opted-out field keeps its Enter (a barcode scan ends with Enter).
    QTest::keyClick(barcode, Qt::Key_Return);
    QCOMPARE(returned.count(), 1);
    // Focus stays in the opted-out field after its Enter.
    QCOMPARE(QApplication::focusWidget(), barcode);
    // A button takes Enter as a press.
    button->setFocus();
    // On a focused button Enter presses it once instead of moving on; the dialog staying visible
    // shows the key did not also close it.
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
    QVERIFY(dialog.isVisible());

    // Other windows are not touched.
    QWidget other;
    auto *a = new QLineEdit(&other);
    auto *b = new QLineEdit(&other);
    // b sits below a so the window has a next field that Enter could have moved to.
    b->move(0, 40);
    QSignalSpy aReturned(a, &QLineEdit::returnPressed);
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    QCOMPARE(aReturned.count(), 1);
    QCOMPARE(QApplication::focusWidget(), a);
}

void TestEditors::dateEditShowsTurkishDate()
{
    DateEdit edit;
    edit.setDate(QDate(2024, 6, 5));
    // Shown day first with dots: 5 June 2024 reads 05.06.2024.
    QCOMPARE(edit.text(), QStringLiteral("05.06.2024"));
    QVERIFY(edit.calendarPopup());
    // The popup calendar uses the Turkish locale and starts its weeks on Monday.
    QCOMPARE(edit.calendarWidget()->locale().language(), QLocale::Turkish);
    QCOMPARE(edit.calendarWidget()->firstDayOfWeek(), Qt::Monday);
    QVERIFY(!edit.isEmpty());
    QCOMPARE(edit.dateOrNull(), QDate(2024, 6, 5));
}

void TestEditors::dateEditCanBeEmpty()
{
    DateEdit edit;
    // Empty is allowed before the date is set; without it Delete would not empty the field, as the
    // end of this test shows.
    edit.setAllowEmpty(true);
    edit.setDate(QDate(2024, 6, 5));
    // The spy starts after setDate, so only changes caused by the keys below are recorded.
    QSignalSpy changed(&edit, &DateEdit::dateOrNullChanged);
    edit.show();
    QApplication::setActiveWindow(&edit);
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    QTest::keyClick(&edit, Qt::Key_Delete);
    QVERIFY(edit.isEmpty());
    QVERIFY(!edit.dateOrNull().isValid());
    // trimmed() so a blank display made of spaces still counts as empty text.
    QVERIFY(edit.text().trimmed().isEmpty());
    QVERIFY(!changed.isEmpty());
    // The last signal carries an invalid QDate, meaning no date.
    QVERIFY(!changed.last().first().toDate().isValid());

    // Typing into the empty field starts from today and takes the typed day.
    QTest::keyClicks(&edit, QStringLiteral("03"));
    // Typed 03 fills only the day; year and month come from today, so the expected date moves with
    // the calendar but its day is always 3.
    const QDate today = QDate::currentDate();
    QCOMPARE(edit.dateOrNull(), QDate(today.year(), today.month(), 3));

    edit.setDateOrNull(QDate());
    QVERIFY(edit.isEmpty());
    // A required date is never empty.
    edit.setAllowEmpty(false);
    QCOMPARE(edit.dateOrNull(), today);
    edit.clear();
    QVERIFY(!edit.isEmpty());
}

void TestEditors::lookupKeepsKeyAcrossReload()
{
    QStandardItemModel model;
    fillCategories(model, {{1, "İçecek"}, {2, "Meyve"}, {7, "Temizlik"}});
    LookupEdit lookup;
    // A new lookup with no model has no key.
    QVERIFY(lookup.isEmpty());
    lookup.setLookupModel(&model, "id", "kategori");
    // Setting the model selects no row by itself. The field names are given in lower case although
    // the headers are upper case, and the lookup is still expected to find the columns.
    QVERIFY(lookup.isEmpty()); // nothing chosen by itself
    QVERIFY(!lookup.keyValue().isValid());
    QSignalSpy changed(&lookup, &LookupEdit::keyValueChanged);
    // Set as qlonglong while the model holds int 7; the row is still found, and exactly one
    // keyValueChanged is emitted.
    lookup.setKeyValue(qlonglong(7));
    QCOMPARE(lookup.currentText(), QStringLiteral("Temizlik"));
    QCOMPARE(lookup.keyValue().toInt(), 7);
    QCOMPARE(changed.count(), 1);

    // The list is read again, in another order and with a new row.
    fillCategories(model, {{9, "Yeni"}, {7, "Temizlik"}, {1, "İçecek"}});
    QCOMPARE(lookup.currentText(), QStringLiteral("Temizlik"));
    QCOMPARE(lookup.keyValue().toInt(), 7);
    // A key no row has empties the field.
    lookup.setKeyValue(42);
    QVERIFY(lookup.isEmpty());
    QVERIFY(!lookup.keyValue().isValid());

    // The user's choice.
    lookup.show();
    QApplication::setActiveWindow(&lookup);
    QVERIFY(QTest::qWaitForWindowActive(&lookup));
    // Down from an empty field picks a row; the last signal carries the same key the lookup now
    // reports.
    QTest::keyClick(&lookup, Qt::Key_Down);
    QVERIFY(!lookup.isEmpty());
    QCOMPARE(changed.last().first(), lookup.keyValue());
}

void TestEditors::lookupDeleteEmpties()
{
    QStandardItemModel model;
    fillCategories(model, {{1, "İçecek"}, {2, "Meyve"}});
    LookupEdit lookup;
    lookup.setLookupModel(&model, "ID", "KATEGORI");
    lookup.setKeyValue(2);
    // The spy starts after setKeyValue(2) so it counts only what Delete does: one signal, with an
    // invalid key.
    QSignalSpy changed(&lookup, &LookupEdit::keyValueChanged);
    QTest::keyClick(&lookup, Qt::Key_Delete);
    QVERIFY(lookup.isEmpty());
    QCOMPARE(changed.count(), 1);
    QVERIFY(!changed.first().first().isValid());
    // After a reload it stays empty.
    fillCategories(model, {{1, "İçecek"}, {2, "Meyve"}});
    QVERIFY(lookup.isEmpty());
    // Without empty allowed Delete does nothing.
    lookup.setAllowEmpty(false);
    lookup.setKeyValue(1);
    QTest::keyClick(&lookup, Qt::Key_Delete);
    QCOMPARE(lookup.keyValue().toInt(), 1);
}

void TestEditors::sameKeyAcrossTypes_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("same");
    // Keys compare by value across numeric types, and a number equals its text, so 7 as qlonglong,
    // 7.0 and the text 7 all match int 7.
    QTest::newRow("int and qlonglong") << QVariant(7) << QVariant(qlonglong(7)) << true;
    QTest::newRow("int and double") << QVariant(7) << QVariant(7.0) << true;
    QTest::newRow("number and text") << QVariant(7) << QVariant(QStringLiteral("7")) << true;
    QTest::newRow("different") << QVariant(7) << QVariant(8) << false;
    QTest::newRow("texts") << QVariant(QStringLiteral("Ali Veli"))
                           << QVariant(QStringLiteral("Ali Veli")) << true;
    // A null key never equals 0, yet a null variant and a null int-typed variant count as the
    // same, so both mean no key.
    QTest::newRow("null and zero") << QVariant() << QVariant(0) << false;
    QTest::newRow("nulls") << QVariant() << QVariant(QMetaType(QMetaType::Int)) << true;
}

void TestEditors::sameKeyAcrossTypes()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, same);
    QCOMPARE(LookupEdit::sameKey(a, b), same);
    // Checked in both orders, so sameKey must give the same answer either way.
    QCOMPARE(LookupEdit::sameKey(b, a), same);
}

void TestEditors::turkishQtTexts()
{
    // Installing returns true, and afterwards the default locale uses a decimal comma and a dot
    // for grouping.
    QVERIFY(installTurkishTranslations(*qApp));
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    QCOMPARE(QLocale().groupSeparator(), QStringLiteral("."));
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("İptal"));
    // Only containment is checked for Yes, so extra characters around Evet in the button text
    // still pass.
    QVERIFY(box.button(QDialogButtonBox::Yes)->text().contains(QStringLiteral("Evet")));
}

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
