// The number editor, its validator and the number column of grids.
#include "formats.h"
#include "numbercolumndelegate.h"
#include "numberedit.h"
#include "numbervalidator.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

// Qt Test runs each private slot as one test; a slot ending in _data fills a table of rows for the
// slot of the same name, which then runs once per row and reads the row's columns with QFETCH.
class TestNumberEdit : public QObject
{
    Q_OBJECT
private slots:
    void showsValueWithFormat_data();
    void showsValueWithFormat();
    void readsTypedTurkishNumbers_data();
    void readsTypedTurkishNumbers();
    void validatorStates_data();
    void validatorStates();
    void followsDecimalsAtOnce();
    void unfinishedNumberFallsBackOnFocusOut();
    void alignmentFollowsFormat();
    void columnShowsAndEditsWithFormat();
};

void TestNumberEdit::showsValueWithFormat_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Expected texts use Turkish notation: a dot groups thousands and a comma starts the decimals,
    // so 1234.5 at two decimals reads 1.234,50.
    QTest::newRow("grouping") << 2 << 1234.5 << "1.234,50";
    QTest::newRow("negative") << 2 << -3.0 << "-3,00";
    QTest::newRow("millions") << 2 << 1234567.891 << "1.234.567,89";
    // At zero decimals 1234.5 shows as 1.235, so a half rounds up.
    QTest::newRow("no decimals rounds half up") << 0 << 1234.5 << "1.235";
    // -0.001 rounded to two decimals shows 0,00 with no minus sign.
    QTest::newRow("small negative is zero") << 2 << -0.001 << "0,00";
    QTest::newRow("four decimals") << 4 << 0.5 << "0,5000";
}

void TestNumberEdit::showsValueWithFormat()
{
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, text);
    NumberFormat format(6, true);
    // applySetting must accept each decimals count used in the rows (0, 2 and 4); a false return
    // fails the row.
    QVERIFY(format.applySetting(decimals));
    NumberEdit edit(format);
    edit.setValue(value);
    QCOMPARE(edit.text(), text);
    // value() gives back the double that was set, not the rounded text, so 1234.5 still compares
    // equal while the field shows 1.235.
    QCOMPARE(edit.value(), value);
    QVERIFY(!edit.isEmpty());
}

void TestNumberEdit::readsTypedTurkishNumbers_data()
{
    QTest::addColumn<QString>("typed");
    // Keys that would make the text invalid are dropped one by one, e.g. "1,2,3": the second comma
    // is refused and the 3 is appended, giving "1,23", i.e. 1.23.
    QTest::addColumn<QString>("accepted"); // what the field holds after typing
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shownAfter"); // after Enter
    QTest::newRow("grouped with decimals") << "1.234,5" << "1.234,5" << true << 1234.5
                                           << "1.234,50";
    QTest::newRow("negative") << "-3" << "-3" << true << -3.0 << "-3,00";
    // The dot in "12.5" is read as a decimal point (12.5, not 125), while in "1.234,5" it groups
    // thousands.
    QTest::newRow("keypad dot") << "12.5" << "12.5" << true << 12.5 << "12,50";
    QTest::newRow("plain thousands") << "1234" << "1234" << true << 1234.0 << "1.234,00";
    QTest::newRow("letters are refused") << "1a2b" << "12" << true << 12.0 << "12,00";
    QTest::newRow("only letters") << "abc" << "" << false << 0.0 << "";
    QTest::newRow("second comma refused") << "1,2,3" << "1,23" << true << 1.23 << "1,23";
    // A minus is taken only at the start, so "5-1" keeps "51".
    QTest::newRow("minus inside refused") << "5-1" << "51" << true << 51.0 << "51,00";
}

void TestNumberEdit::readsTypedTurkishNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, accepted);
    QFETCH(bool, hasValue);
    QFETCH(double, value);
    QFETCH(QString, shownAfter);
    NumberFormat format(6, true);
    format.applySetting(2);
    NumberEdit edit(format);
    // The spy is attached before typing, so every valueChanged from the keystrokes is recorded;
    // the last emission carries the final value as its first argument.
    QSignalSpy changed(&edit, &NumberEdit::valueChanged);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), accepted);
    QCOMPARE(edit.valueOrNull().has_value(), hasValue);
    // With nothing accepted, valueOrNull() is empty, value() reads 0.0 and isEmpty() is true.
    QCOMPARE(edit.value(), value);
    QCOMPARE(edit.isEmpty(), !hasValue);
    if (hasValue) {
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().first().toDouble(), value);
    }
    // Return reformats the typed text with the format's two decimals; an empty field stays empty.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.text(), shownAfter);
    QCOMPARE(edit.value(), value);
}

void TestNumberEdit::validatorStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("empty") << "" << int(QValidator::Acceptable);
    QTest::newRow("number") << "1.234,5" << int(QValidator::Acceptable);
    // Intermediate means the text could still become a number, e.g. a lone sign or "1.2.3", whose
    // grouping is wrong.
    QTest::newRow("sign only") << "-" << int(QValidator::Intermediate);
    QTest::newRow("bad grouping") << "1.2.3" << int(QValidator::Intermediate);
    QTest::newRow("letter") << "12a" << int(QValidator::Invalid);
    QTest::newRow("two commas") << "1,2,3" << int(QValidator::Invalid);
    QTest::newRow("late minus") << "1-" << int(QValidator::Invalid);
    // A leading plus is Invalid, so minus is the only sign accepted.
    QTest::newRow("plus") << "+1" << int(QValidator::Invalid);
}

void TestNumberEdit::validatorStates()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    QCOMPARE(int(NumberValidator::check(text)), state);
}

void TestNumberEdit::followsDecimalsAtOnce()
{
    NumberFormat format(6, true);
    format.applySetting(2);
    NumberEdit edit(format);
    edit.setValue(2.5);
    // The spy starts after setValue, so it counts only emissions caused by reformatting.
    QSignalSpy changed(&edit, &NumberEdit::valueChanged);
    QCOMPARE(edit.text(), QStringLiteral("2,50"));
    // The edit follows the format it was given, so applySetting on that same format changes the
    // shown text at once.
    format.applySetting(3);
    QCOMPARE(edit.text(), QStringLiteral("2,500"));
    format.applySetting(0);
    QCOMPARE(edit.text(), QStringLiteral("3"));
    // The value is what was set; only the shown text is rounded.
    QCOMPARE(edit.value(), 2.5);
    // Going back to one decimal shows 2,5 and not 3,0, because the stored value stays 2.5.
    format.applySetting(1);
    QCOMPARE(edit.text(), QStringLiteral("2,5"));
    // A change of decimals reformats the text without emitting valueChanged.
    QCOMPARE(changed.count(), 0);
    // An empty field stays empty.
    edit.setNull();
    format.applySetting(2);
    QVERIFY(edit.isEmpty());
    QVERIFY(!edit.valueOrNull());
}

void TestNumberEdit::unfinishedNumberFallsBackOnFocusOut()
{
    NumberFormat format(6, true);
    format.applySetting(2);
    QWidget window;
    auto *edit = new NumberEdit(format, &window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    // The window must be active for setFocus to give real keyboard focus; otherwise the focus-out
    // this test relies on never happens.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setValue(7);
    edit->setFocus();
    edit->selectAll();
    // With all text selected, the minus replaces "7,00" with "-", an Intermediate text, so the
    // value stays 7.
    QTest::keyClick(edit, Qt::Key_Minus);
    QCOMPARE(edit->text(), QStringLiteral("-"));
    QCOMPARE(edit->value(), 7.0);
    other->setFocus();
    // QTRY_COMPARE polls because the focus change goes through the event loop; on leaving, the
    // unfinished text is replaced by the last valid value in the current format.
    QTRY_COMPARE(edit->text(), QStringLiteral("7,00"));
    QCOMPARE(edit->value(), 7.0);
}

void TestNumberEdit::alignmentFollowsFormat()
{
    NumberEdit money(moneyFormat());
    NumberEdit quantity(quantityFormat());
    QVERIFY(money.alignment() & Qt::AlignRight);
    QVERIFY(quantity.alignment() & Qt::AlignLeft);
    NumberEdit byDefault;
    // Comparing addresses checks that a default-built edit uses the shared money format itself,
    // not a copy.
    QCOMPARE(&byDefault.numberFormat(), &moneyFormat());
}

void TestNumberEdit::columnShowsAndEditsWithFormat()
{
    NumberFormat format(6, true);
    format.applySetting(2);
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), 1234.5);
    QTableView view;
    view.setModel(&model);
    auto *delegate = new NumberColumnDelegate(format, &view);
    view.setItemDelegateForColumn(0, delegate);
    const QLocale locale;
    // displayText adds one trailing space after the number; an invalid QVariant shows as an empty
    // string.
    QCOMPARE(delegate->displayText(1234.5, locale), QStringLiteral("1.234,50 "));
    QCOMPARE(delegate->displayText(QVariant(), locale), QString());
    format.applySetting(1);
    // The delegate follows later applySetting calls on its format, here dropping to one decimal.
    QCOMPARE(delegate->displayText(1234.5, locale), QStringLiteral("1.234,5 "));

    // Editing round trip: typed Turkish text goes into the model as a number,
    // rounded to the one decimal the column shows.
    QStyleOptionViewItem option;
    // unique_ptr deletes the editor at the end even though it has the viewport as parent; deleting
    // a QObject removes it from its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> editor(
        delegate->createEditor(view.viewport(), option, model.index(0, 0)));
    auto *edit = qobject_cast<NumberEdit *>(editor.get());
    QVERIFY(edit);
    delegate->setEditorData(edit, model.index(0, 0));
    // The editor text has no trailing space, unlike displayText.
    QCOMPARE(edit->text(), QStringLiteral("1.234,5"));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("-7,25"));
    // The value is written into row 1, which had no data, so the result cannot come from row 0.
    delegate->setModelData(edit, &model, model.index(1, 0));
    QCOMPARE(model.index(1, 0).data(Qt::EditRole).metaType().id(), int(QMetaType::Double));
    // -7,25 rounded to the column's one decimal is stored as the double -7.3.
    QCOMPARE(model.index(1, 0).data(Qt::EditRole).toDouble(), -7.3);
    // An emptied editor writes NULL.
    edit->clear();
    // Backspace on the already cleared field sends a key event to an empty editor, whose
    // setModelData then stores an invalid QVariant.
    QTest::keyClick(edit, Qt::Key_Backspace);
    delegate->setModelData(edit, &model, model.index(1, 0));
    QVERIFY(!model.index(1, 0).data(Qt::EditRole).isValid());
}

// QTEST_MAIN creates the application and runs every test slot; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestNumberEdit)
#include "tst_numberedit.moc"
