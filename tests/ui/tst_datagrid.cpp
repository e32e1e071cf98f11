// The data grid over a plain item model: columns, footers, filter row, cursor.
#include "datagrid.h"
#include "footerpattern.h"
#include "formats.h"
#include "gridfooter.h"
#include "gridexport.h"
#include "gridheader.h"
#include "gridproxymodel.h"
#include "gridtableview.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds one six-item model row with EditRole data: ID, name, quantity, unit, price, and amount
// equal to quantity times price. For example, ELMA 2 KG 5 gives an amount of 10.
QList<QStandardItem *> line(const QString &name, double qty, const QString &unit, double price)
{
    QList<QStandardItem *> items;
    auto add = [&items](const QVariant &v) {
        auto *item = new QStandardItem;
        item->setData(v, Qt::EditRole);
        items.append(item);
    };
    // items is still empty at this point, so every row built here gets the ID 100.
    add(qlonglong(items.size() + 100));
    add(name);
    add(qty);
    add(unit);
    add(price);
    add(qty * price);
    return items;
}

// Basket lines as the database gives them: ID first, then the shown fields.
struct Basket
{
    QStandardItemModel model;
    DataGrid grid;

    // The two lines are ELMA 2 × 5 = 10 and IŞIK 1 × 3 = 3. The amount footer therefore sums to 13
    // over a count of 2, which the footer tests expect.
    Basket()
    {
        model.setHorizontalHeaderLabels(
            {"ID", "STOK_ADI", "MIKTAR", "BIRIM", "FIYAT", "TUTAR"});
        model.appendRow(line(QStringLiteral("ELMA"), 2, QStringLiteral("KG"), 5));
        model.appendRow(line(QStringLiteral("IŞIK"), 1, QStringLiteral("AD"), 3));
        // ID is not declared, which the tests below treat as hidden and not editable. TUTAR has no
        // caption and shows its field name, and BIRIM cannot take the cursor.
        grid.setColumns({
            {.field = "STOK_ADI", .caption = "STOK ADI", .width = 287,
             .footer = FooterKind::Count, .footerPattern = "Satır :, 0"},
            {.field = "MIKTAR", .caption = "MİKTAR", .width = 91, .kind = ColumnKind::Quantity},
            {.field = "BIRIM", .caption = "BİRİM", .width = 65, .focusable = false},
            {.field = "FIYAT", .caption = "FİYAT", .width = 120, .kind = ColumnKind::Money},
            {.field = "TUTAR", .width = 115, .kind = ColumnKind::Money,
             .footer = FooterKind::Sum},
        });
        // The model's columns are set up before the model is attached, so the grid finds the
        // declared fields on its first pass.
        grid.setModel(&model);
        grid.setFooterVisible(true);
        grid.resize(720, 300);
    }
};

} // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void footerPatterns_data();
    void footerPatterns();
    void footerCountsAndSums();
    void footerFollowsModelChanges();
    void columnsFollowDeclarationAndHideTheRest();
    void columnsSurviveReopen();
    void numberColumnsFollowFormat();
    void currentRowAndActivation();
    void cursorSkipsUnfocusableColumn();
    void enterMovesToNextCellInEditableGrid();
    void readOnlyColumnsCannotBeEdited();
    void textEditorKeepsColumnLength();
    void filterRowNarrowsRowsAndFooter();
    void sortsOnlySortableColumns();
    void fitsColumnsToWidth();
    void footerScrollsWithColumns();
    void exportsAllRowsAsShown();
    void shownPixelsMatchAFullRepaint_data();
    void shownPixelsMatchAFullRepaint();
    void aScannedLinePaintsOnlyTheRows();

private:
    // The tester is parented to the grid, so it goes away with the Basket. It checks every later
    // change on the proxy for model consistency.
    void checkedProxy(Basket &b) { new QAbstractItemModelTester(b.grid.proxy(), &b.grid); }
    // Runs what is pending (the footer follows a turn of the event loop later).
    static void settle()
    {
        // Several passes are made so that events posted while others are handled also run.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

// The expected texts in all tests assume two money decimals and no quantity decimals;
// numberColumnsFollowFormat changes money and then puts it back to two.
void TestDataGrid::initTestCase()
{
    moneyFormat().applySetting(2);
    quantityFormat().applySetting(0);
}

// The expected texts use a dot for grouping and a comma for decimals, so 1234.5 shows as "1.234,50
// ". After ";" comes the negative part, quoted text is kept literally, and an empty pattern gives
// the plain number "2,5".
void TestDataGrid::footerPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("row count") << "Satır :, 0" << 2.0 << "Satır : 2";
    QTest::newRow("row count grouped") << "Satır :, 0" << 1234.0 << "Satır : 1.234";
    QTest::newRow("display format") << ",0.00 ;-,0.00 " << 1234.5 << "1.234,50 ";
    QTest::newRow("negative part") << ",0.00 ;-,0.00 " << -5.0 << "-5,00 ";
    QTest::newRow("no grouping") << "0" << 1234.0 << "1234";
    QTest::newRow("quoted text") << "'Toplam: '#,##0.00" << 1234.5 << "Toplam: 1.234,50";
    QTest::newRow("no pattern") << "" << 2.5 << "2,5";
}

void TestDataGrid::footerPatterns()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatFooterPattern(pattern, value), text);
}

void TestDataGrid::footerCountsAndSums()
{
    Basket b;
    QCOMPARE(b.grid.footerText("STOK_ADI"), QStringLiteral("Satır : 2"));
    // The sum is 10 + 3 = 13, shown with two money decimals.
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("13,00 "));
    QCOMPARE(b.grid.footerText("FIYAT"), QString()); // no footer declared
    // The footer row paints the same texts once events ran.
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    QVERIFY(b.grid.footer()->isVisible());
    // The painted footer is addressed by model column, not by field name.
    QCOMPARE(b.grid.footer()->text(b.grid.modelColumn("TUTAR")), QStringLiteral("13,00 "));
}

void TestDataGrid::footerFollowsModelChanges()
{
    Basket b;
    checkedProxy(b);
    b.model.removeRow(1);
    QCOMPARE(b.grid.footerText("STOK_ADI"), QStringLiteral("Satır : 1"));
    // Only ELMA's 10 is left after IŞIK's row is removed.
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("10,00 "));

    b.model.setData(b.model.index(0, 5), 12.5);
    // Editing a source cell updates the sum with no other call.
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("12,50 "));

    b.model.appendRow(line(QStringLiteral("ARMUT"), 3, QStringLiteral("KG"), 2));
    QCOMPARE(b.grid.footerText("STOK_ADI"), QStringLiteral("Satır : 2"));
    // The new row adds ARMUT's 3 × 2 = 6 to the 12.5, giving 18.5.
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("18,50 "));

    // A NULL amount counts as nothing.
    b.model.setData(b.model.index(1, 5), QVariant());
    // Clearing ARMUT's amount takes its 6 back off, leaving 12.5.
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("12,50 "));

    b.model.removeRows(0, b.model.rowCount());
    QCOMPARE(b.grid.footerText("STOK_ADI"), QStringLiteral("Satır : 0"));
    // An empty model still gives zero texts, not empty strings.
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("0,00 "));
}

void TestDataGrid::columnsFollowDeclarationAndHideTheRest()
{
    Basket b;
    QHeaderView *h = b.grid.view()->horizontalHeader();
    // ID is model column 0 and is not declared, so it is hidden.
    QVERIFY(b.grid.view()->isColumnHidden(b.grid.modelColumn("ID")));
    const QStringList order = {"STOK_ADI", "MIKTAR", "BIRIM", "FIYAT", "TUTAR"};
    for (int i = 0; i < order.size(); ++i) {
        const int c = b.grid.modelColumn(order.at(i));
        // The visual order follows the declaration, so STOK_ADI, which is model column 1, is shown
        // first.
        QCOMPARE(h->visualIndex(c), i);
        QVERIFY(!b.grid.view()->isColumnHidden(c));
    }
    QCOMPARE(b.grid.proxy()->headerData(b.grid.modelColumn("STOK_ADI"), Qt::Horizontal),
             QVariant(QStringLiteral("STOK ADI")));
    QCOMPARE(b.grid.proxy()->headerData(b.grid.modelColumn("TUTAR"), Qt::Horizontal),
             QVariant(QStringLiteral("TUTAR")));
    QCOMPARE(b.grid.view()->columnWidth(b.grid.modelColumn("FIYAT")), 120);
    // Field names match in any letter case.
    QCOMPARE(b.grid.modelColumn("stok_adi"), 1);
}

void TestDataGrid::columnsSurviveReopen()
{
    // A list reopened with another statement may bring its columns in another order.
    Basket b;
    checkedProxy(b);
    QSignalSpy rows(&b.grid, &DataGrid::currentRowChanged);
    // clear() drops both the header labels and the rows, so the grid has to map the declared
    // fields again by name.
    b.model.clear();
    b.model.setHorizontalHeaderLabels({"TUTAR", "BIRIM", "STOK_ADI", "EXTRA", "MIKTAR", "FIYAT"});
    auto *name = new QStandardItem(QStringLiteral("SU"));
    b.model.appendRow({new QStandardItem(QStringLiteral("4")), new QStandardItem("AD"), name,
                       new QStandardItem("x"), new QStandardItem("1"), new QStandardItem("4")});
    QHeaderView *h = b.grid.view()->horizontalHeader();
    // EXTRA, at model column 3, is not declared and is hidden like ID was.
    QVERIFY(b.grid.view()->isColumnHidden(3));
    QCOMPARE(h->visualIndex(2), 0); // STOK_ADI first again
    QCOMPARE(h->visualIndex(0), 4); // TUTAR last
    QCOMPARE(b.grid.footerText("STOK_ADI"), QStringLiteral("Satır : 1"));
    // TUTAR holds the text "4" here, yet the sum footer still reads it as 4.
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("4,00 "));
    // The reset produced at least one currentRowChanged signal.
    QVERIFY(!rows.isEmpty());
}

void TestDataGrid::numberColumnsFollowFormat()
{
    Basket b;
    const int price = b.grid.modelColumn("FIYAT");
    auto *d = qobject_cast<QStyledItemDelegate *>(b.grid.view()->itemDelegateForColumn(price));
    QVERIFY(d);
    const QLocale locale;
    // The delegate formats with the current money setting each time it is asked, so
    // applySetting(3) changes the very next text.
    QCOMPARE(d->displayText(b.model.index(0, price).data(), locale), QStringLiteral("5,00 "));
    moneyFormat().applySetting(3);
    QCOMPARE(d->displayText(b.model.index(0, price).data(), locale), QStringLiteral("5,000 "));
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("13,000 "));
    // The setting is put back so that later tests see the initTestCase value again.
    moneyFormat().applySetting(2);
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("13,00 "));
    // Text columns show text as it is.
    auto *t = qobject_cast<QStyledItemDelegate *>(
        b.grid.view()->itemDelegateForColumn(b.grid.modelColumn("BIRIM")));
    QCOMPARE(t->displayText(QStringLiteral("KG"), locale), QStringLiteral("KG"));
}

void TestDataGrid::currentRowAndActivation()
{
    Basket b;
    QSignalSpy rows(&b.grid, &DataGrid::currentRowChanged);
    QSignalSpy activated(&b.grid, &DataGrid::rowActivated);
    b.grid.setCurrentRow(1);
    QCOMPARE(b.grid.currentRow(), 1);
    // The spy's last emission carries the new row as its first argument.
    QCOMPARE(rows.last().first().toInt(), 1);
    QCOMPARE(b.grid.currentValue("STOK_ADI").toString(), QStringLiteral("IŞIK"));
    QVERIFY(b.grid.view()->selectionModel()->isRowSelected(
        1, QModelIndex())); // whole row selected

    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    b.grid.view()->setFocus();
    // Return on the view emits rowActivated with the current row.
    QTest::keyClick(b.grid.view(), Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.last().first().toInt(), 1);

    // Removing the current line moves the cursor to a remaining one.
    b.model.removeRow(1);
    // With IŞIK gone, the cursor lands on ELMA, the remaining row 0.
    QCOMPARE(b.grid.currentRow(), 0);
    QCOMPARE(rows.last().first().toInt(), 0);
    b.model.removeRow(0);
    // A current row of -1 means the grid is empty.
    QCOMPARE(b.grid.currentRow(), -1);
    QCOMPARE(rows.last().first().toInt(), -1);
    // The first line added to an empty grid becomes current.
    b.model.appendRow(line(QStringLiteral("SU"), 1, QStringLiteral("AD"), 1));
    QCOMPARE(b.grid.currentRow(), 0);
}

void TestDataGrid::cursorSkipsUnfocusableColumn()
{
    Basket b;
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    GridTableView *view = b.grid.view();
    view->setFocus();
    view->setCurrentIndex(b.grid.proxy()->index(0, b.grid.modelColumn("MIKTAR")));
    // Right from MIKTAR skips BIRIM, which is declared unfocusable, and lands on FIYAT.
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentIndex().column(), b.grid.modelColumn("FIYAT"));
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(view->currentIndex().column(), b.grid.modelColumn("MIKTAR"));
    // A click on the column puts the cursor on a neighbour that takes it.
    const int unit = b.grid.modelColumn("BIRIM");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(b.grid.proxy()->index(1, unit)).center());
    // QTRY is used because the cursor may move only after the click has been handled.
    QTRY_VERIFY(view->currentIndex().column() != unit);
    QCOMPARE(view->currentIndex().row(), 1);
}

void TestDataGrid::enterMovesToNextCellInEditableGrid()
{
    Basket b;
    QList<GridColumn> cols = b.grid.columns();
    // In columns(), index 0 is the name, 1 the quantity, 2 the unit, 3 the price and 4 the amount,
    // in declaration order.
    cols[0].focusable = false; // name
    cols[1].readOnly = false;  // quantity
    cols[3].readOnly = false;  // price
    cols[4].focusable = false; // amount
    b.grid.setColumns(cols);
    b.grid.setReadOnly(false);
    // Row selection is turned off so that the cursor moves from cell to cell instead of selecting
    // whole rows.
    b.grid.setRowSelect(false);
    b.grid.setEnterMovesToNextCell(true);
    b.grid.setEditorAlwaysShown(true);
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    GridTableView *view = b.grid.view();
    view->setFocus();
    const int qty = b.grid.modelColumn("MIKTAR");
    const int price = b.grid.modelColumn("FIYAT");
    view->setCurrentIndex(b.grid.proxy()->index(0, qty));
    // With the editor always shown, making the cell current is enough to open it.
    QTRY_VERIFY(view->isEditing());

    // Type a new quantity; Enter stores it and goes on to the price, past the unit.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(view->currentIndex().column(), price);
    // The typed value reaches the source model's EditRole as a number.
    QCOMPARE(b.model.index(0, qty).data(Qt::EditRole).toDouble(), 4.0);
    // From the last editable cell of the row Enter goes to the next row's first.
    QTRY_VERIFY(view->isEditing());
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // The price is the last editable cell, because the amount is unfocusable, and the name is
    // unfocusable too. Enter therefore lands on row 1's quantity.
    QTRY_COMPARE(view->currentIndex(), b.grid.proxy()->index(1, qty));
}

void TestDataGrid::readOnlyColumnsCannotBeEdited()
{
    Basket b;
    const QModelIndex price = b.grid.proxy()->index(0, b.grid.modelColumn("FIYAT"));
    // The grid starts read-only, so even a column declared writable would not be editable yet.
    QVERIFY(!(b.grid.proxy()->flags(price) & Qt::ItemIsEditable)); // read-only grid
    QList<GridColumn> cols = b.grid.columns();
    cols[3].readOnly = false;
    b.grid.setColumns(cols);
    b.grid.setReadOnly(false);
    // Editing needs both the column's readOnly set to false and the grid's setReadOnly(false).
    QVERIFY(b.grid.proxy()->flags(price) & Qt::ItemIsEditable);
    const QModelIndex name = b.grid.proxy()->index(0, b.grid.modelColumn("STOK_ADI"));
    // The name column's declaration was left unchanged, so it stays not editable in a writable
    // grid.
    QVERIFY(!(b.grid.proxy()->flags(name) & Qt::ItemIsEditable));
    const QModelIndex id = b.grid.proxy()->index(0, b.grid.modelColumn("ID"));
    QVERIFY(!(b.grid.proxy()->flags(id) & Qt::ItemIsEditable)); // undeclared
}

void TestDataGrid::textEditorKeepsColumnLength()
{
    Basket b;
    QList<GridColumn> cols = b.grid.columns();
    cols[2].readOnly = false;
    cols[2].focusable = true;
    // This is the declared column length the editor has to enforce.
    cols[2].maxLength = 3;
    b.grid.setColumns(cols);
    b.grid.setReadOnly(false);
    b.grid.setRowSelect(false);
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    GridTableView *view = b.grid.view();
    const QModelIndex unit = b.grid.proxy()->index(0, b.grid.modelColumn("BIRIM"));
    view->setFocus();
    view->setCurrentIndex(unit);
    view->edit(unit);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->maxLength(), 3);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("PAKET"));
    // QLineEdit cuts typing off at maxLength, so "PAKET" becomes "PAK".
    QCOMPARE(editor->text(), QStringLiteral("PAK"));
}

void TestDataGrid::filterRowNarrowsRowsAndFooter()
{
    Basket b;
    checkedProxy(b);
    // The third line's amount is 7, which the filter and footer checks below rely on.
    b.model.appendRow(line(QStringLiteral("ışıklı lamba"), 1, QStringLiteral("AD"), 7));
    b.grid.setFilterRowVisible(true);
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    QSignalSpy filters(&b.grid, &DataGrid::filterChanged);
    QLineEdit *nameFilter =
        b.grid.view()->gridHeader()->filterEditor(b.grid.modelColumn("STOK_ADI"));
    QVERIFY(nameFilter);
    QVERIFY(nameFilter->isVisible());
    // The editor sits under its column.
    QHeaderView *h = b.grid.view()->horizontalHeader();
    QCOMPARE(nameFilter->x(), h->sectionViewportPosition(b.grid.modelColumn("STOK_ADI")));

    // Turkish letter case: "ışık" finds "IŞIK" and "ışıklı lamba".
    nameFilter->setText(QStringLiteral("ışık"));
    QCOMPARE(b.grid.rowCount(), 2);
    QCOMPARE(b.grid.footerText("STOK_ADI"), QStringLiteral("Satır : 2"));
    // The footer counts only the shown rows: IŞIK's 3 plus the lamp's 7 makes 10.
    QCOMPARE(b.grid.footerText("TUTAR"), QStringLiteral("10,00 "));
    // filterChanged carries the field name, then the filter text.
    QCOMPARE(filters.last().at(0).toString(), QStringLiteral("STOK_ADI"));
    QCOMPARE(filters.last().at(1).toString(), QStringLiteral("ışık"));
    // Rows in the API stay rows of the model.
    b.grid.setCurrentRow(2);
    QCOMPARE(b.grid.currentRow(), 2);
    QCOMPARE(b.grid.currentValue("STOK_ADI").toString(), QStringLiteral("ışıklı lamba"));

    // Money columns filter on the text they show.
    nameFilter->clear();
    // Only IŞIK shows "3,00" as its amount; ELMA shows 10,00 and the lamp 7,00.
    b.grid.view()->gridHeader()->filterEditor(b.grid.modelColumn("TUTAR"))->setText("3,00");
    QCOMPARE(b.grid.rowCount(), 1);
    b.grid.setFilterRowVisible(false);
    // Hiding the filter row drops its filters, and all three rows come back.
    QCOMPARE(b.grid.rowCount(), 3);
}

void TestDataGrid::sortsOnlySortableColumns()
{
    Basket b;
    QList<GridColumn> cols = b.grid.columns();
    // Only TUTAR is made sortable; STOK_ADI keeps its declared default.
    cols[4].sortable = true;
    b.grid.setColumns(cols);
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    QHeaderView *h = b.grid.view()->horizontalHeader();
    auto clickHeader = [&](const QString &field) {
        const int c = b.grid.modelColumn(field);
        // The click lands 10 px into the section and 5 px down, inside the header section itself.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + 10, 5));
    };
    clickHeader("STOK_ADI");
    // A sort column of -1 means the click on the unsortable column did nothing.
    QCOMPARE(b.grid.proxy()->sortColumn(), -1);
    QVERIFY(!h->isSortIndicatorShown());
    clickHeader("TUTAR"); // 10 and 3: ascending puts 3 first
    QCOMPARE(b.grid.proxy()->index(0, 5).data().toDouble(), 3.0);
    // Section 5 is TUTAR's model column.
    QCOMPARE(h->sortIndicatorSection(), 5);
    QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
    clickHeader("TUTAR");
    // A second click reverses the order, so 10 comes first.
    QCOMPARE(b.grid.proxy()->index(0, 5).data().toDouble(), 10.0);
    // A click elsewhere keeps the order and its indicator.
    clickHeader("STOK_ADI");
    QCOMPARE(b.grid.proxy()->index(0, 5).data().toDouble(), 10.0);
    QCOMPARE(h->sortIndicatorSection(), 5);
    QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
}

void TestDataGrid::fitsColumnsToWidth()
{
    Basket b;
    b.grid.setFitColumnsToWidth(true);
    b.grid.resize(400, 200);
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    auto total = [&] {
        int sum = 0;
        for (const QString &f : {"STOK_ADI", "MIKTAR", "BIRIM", "FIYAT", "TUTAR"})
            sum += b.grid.view()->columnWidth(b.grid.modelColumn(f));
        return sum;
    };
    // QTRY is used because the widths settle only after the resize has been laid out. The visible
    // columns must then fill the viewport exactly.
    QTRY_COMPARE(total(), b.grid.view()->viewport()->width());
    // Proportions kept: the name column is the widest.
    QVERIFY(b.grid.view()->columnWidth(b.grid.modelColumn("STOK_ADI"))
            > 3 * b.grid.view()->columnWidth(b.grid.modelColumn("BIRIM")));
    b.grid.resize(900, 200);
    // Fitting also works when the grid grows.
    QTRY_COMPARE(total(), b.grid.view()->viewport()->width());
}

void TestDataGrid::footerScrollsWithColumns()
{
    // Columns wider than the grid: the scroll bar under the footer moves both.
    Basket b;
    // The declared widths add up to 287 + 91 + 65 + 120 + 115 = 678 px, well over 300, so a
    // horizontal scroll bar is needed.
    b.grid.resize(300, 200);
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    QScrollBar *outer = nullptr;
    // The loop keeps the last visible horizontal scroll bar found among the grid's children.
    for (QScrollBar *s : b.grid.findChildren<QScrollBar *>()) {
        if (s->orientation() == Qt::Horizontal && s->isVisible())
            outer = s;
    }
    QVERIFY(outer);
    QCOMPARE(outer->parentWidget(), &b.grid); // under the footer, not inside the table
    QVERIFY(outer->geometry().top() >= b.grid.footer()->geometry().bottom());
    // Both bars share the same range, so a value means the same offset on each.
    QCOMPARE(outer->maximum(), b.grid.view()->horizontalScrollBar()->maximum());
    QHeaderView *h = b.grid.view()->horizontalHeader();
    const int name = b.grid.modelColumn("STOK_ADI");
    outer->setValue(100);
    QCOMPARE(b.grid.view()->horizontalScrollBar()->value(), 100);
    // Scrolling by 100 moves the first section 100 px to the left of the viewport.
    QCOMPARE(h->sectionViewportPosition(name), -100);
    b.grid.view()->horizontalScrollBar()->setValue(40);
    // The two bars stay in step in both directions.
    QCOMPARE(outer->value(), 40);
}

void TestDataGrid::exportsAllRowsAsShown()
{
    Basket b;
    QList<GridColumn> cols = b.grid.columns();
    // BIRIM's code 1 is given the label "bir".
    cols[2].valueLabels = {{1, "bir"}};
    b.grid.setColumns(cols);
    // ELMA's unit is set to the code 1, so its export should show the label.
    b.model.setData(b.model.index(0, 3), 1);
    const GridTable t = b.grid.exportTable();
    // Five columns are exported: the declared ones, without the hidden ID.
    QCOMPARE(t.columns.size(), 5);
    QCOMPARE(t.columns.at(0).headerText(), QStringLiteral("STOK ADI"));
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.rows.at(0).at(0).toString(), QStringLiteral("ELMA"));
    QCOMPARE(t.rows.at(0).at(2).toString(), QStringLiteral("bir")); // code as its text
    // Row 1 is IŞIK, whose amount of 3 is exported as a number rather than as text.
    QCOMPARE(t.rows.at(1).at(4).toDouble(), 3.0);
    // FIYAT is a money column set to two decimals.
    QCOMPARE(GridExport::numberFormatFor(t.columns.at(3)), QStringLiteral("#,##0.00"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ürünler.xls"));
    QString error;
    QVERIFY2(GridExport::writeWorkbook(t, path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file starts with the ZIP signature "PK", even though its name ends in .xls.
    QCOMPARE(f.read(2), QByteArray("PK"));
    // Writing into a folder that does not exist fails, and the error names the file.
    QVERIFY(!GridExport::writeWorkbook(t, dir.filePath("yok/yok.xls"), &error));
    QVERIFY(error.contains(QStringLiteral("yok.xls")));
}

void TestDataGrid::shownPixelsMatchAFullRepaint_data()
{
    // Steps on the model, each followed by painting: "a" appends a line and
    // makes it current (as a scan does), "b" appends one and leaves the
    // cursor where it is, "c" changes the first line's amount,
    // "r" removes the first line, "i" inserts a line at the top.
    QTest::addColumn<QString>("steps");
    QTest::newRow("appends within the view") << "aaa";
    QTest::newRow("appends the cursor does not follow") << "abbabbbbbbbbbbbb";
    QTest::newRow("appends past the bottom") << QString(14, QLatin1Char('a'));
    QTest::newRow("appends then a change above") << "aaaaaaaaaaaaca";
    QTest::newRow("a removal between appends") << "aaaaaaaaaaraa";
    QTest::newRow("an insertion at the top between appends") << "aaaaaaaaaiaa";
}

void TestDataGrid::shownPixelsMatchAFullRepaint()
{
    // Rows added at the end repaint only their own area: what the screen
    // shows afterwards must be what painting everything again shows.
    QFETCH(QString, steps);
    Basket b;
    b.grid.setFitColumnsToWidth(true);
    b.grid.resize(500, 260);
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    settle();
    int n = 0;
    // n counts every step, including c, r and i, so the line names can skip numbers.
    for (const QChar step : std::as_const(steps)) {
        const QString name = QStringLiteral("ÜRÜN %1").arg(++n);
        if (step == QLatin1Char('a') || step == QLatin1Char('b')) {
            // The quantity is n, so each appended line's amount is n × 1.25.
            b.model.appendRow(line(name, n, QStringLiteral("AD"), 1.25));
            if (step == QLatin1Char('a'))
                b.grid.setCurrentRow(b.model.rowCount() - 1);
        } else if (step == QLatin1Char('c')) {
            b.model.setData(b.model.index(0, 5), 99.5);
        } else if (step == QLatin1Char('r')) {
            b.model.removeRow(0);
        } else {
            b.model.insertRow(0, line(name, 1, QStringLiteral("KG"), 2));
        }
        settle();
    }
    QScreen *screen = b.grid.screen();
    // The first grab shows the result of the partial repaints, and the second shows a full
    // repaint. The two must match pixel for pixel.
    const QImage shown = screen->grabWindow(b.grid.winId()).toImage();
    b.grid.repaint();
    const QImage full = screen->grabWindow(b.grid.winId()).toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, full);
}

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    // Paints are counted per watched object. value() gives 0 for a widget that was never painted.
    QHash<QObject *, int> count;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count[watched];
        // Returning false lets every event still reach its widget.
        return false;
    }
};

} // namespace

void TestDataGrid::aScannedLinePaintsOnlyTheRows()
{
    // A till adds a line and makes it current with every scan. The header,
    // the grid behind its footer and scroll bar, and the view's frame have
    // nothing new to show: painting them again cost more than the line.
    Basket b;
    b.grid.setFitColumnsToWidth(true);
    b.grid.resize(500, 260);
    b.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
    // Fourteen lines are added before counting starts, so the scroll bar is already shown and its
    // first appearance does not count.
    for (int n = 0; n < 14; ++n) // past the bottom, so the scroll bar shows
        b.model.appendRow(line(QStringLiteral("ÜRÜN %1").arg(n), 1, QStringLiteral("AD"), 2));
    b.grid.setCurrentRow(b.model.rowCount() - 1);
    settle();
    QVERIFY(b.grid.view()->verticalScrollBar()->isVisible());
    PaintCounter paints;
    QWidget *header = b.grid.view()->horizontalHeader()->viewport();
    QWidget *rows = b.grid.view()->viewport();
    // The filters are installed only after settle(), so the paints from setup are not counted.
    for (QWidget *w : {header, static_cast<QWidget *>(&b.grid), static_cast<QWidget *>(b.grid.view()),
                       rows})
        w->installEventFilter(&paints);
    for (int n = 0; n < 5; ++n) {
        b.model.appendRow(line(QStringLiteral("YENİ %1").arg(n), 1, QStringLiteral("AD"), 2));
        b.grid.setCurrentRow(b.model.rowCount() - 1);
        settle();
    }
    QCOMPARE(paints.count.value(header), 0);
    QCOMPARE(paints.count.value(&b.grid), 0);
    QCOMPARE(paints.count.value(b.grid.view()), 0);
    // The rows viewport must be painted at least once for each of the five scans.
    QVERIFY(paints.count.value(rows) >= 5);
}

// QTEST_MAIN creates the QApplication that the widgets in these tests need.
QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
