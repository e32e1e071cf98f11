// A data grid destroyed while a cell editor is open with typed text: the
// editor is closed before the grid comes apart, so it never commits into a
// half-destroyed view and grid, and the model, which outlives the grid, keeps
// its values.
#include "datagrid.h"
#include "formats.h"
#include "gridtableview.h"
#include "typing.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

class TestGridTeardown : public QObject
{
    Q_OBJECT
private slots:
    void destroyedWithAnOpenEditor_data();
    void destroyedWithAnOpenEditor();
};

void TestGridTeardown::destroyedWithAnOpenEditor_data()
{
    // One row per editor kind, each with text that would change the cell if it were committed.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("money cell") << "FIYAT" << "12,5";
    QTest::newRow("text cell") << "STOK_ADI" << "ARMUT";
    QTest::newRow("date cell") << "TARIH" << "1";
    QTest::newRow("choice cell") << "YON" << "Ç";
}

void TestGridTeardown::destroyedWithAnOpenEditor()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QStandardItemModel model(2, 4);
    model.setHorizontalHeaderLabels({"STOK_ADI", "FIYAT", "TARIH", "YON"});
    // Row 1 gets the values checked after the grid is gone; the typed text goes into one of its
    // cells.
    model.setData(model.index(1, 2), QDate(2024, 3, 15));
    model.setData(model.index(1, 3), 1);
    model.setData(model.index(0, 0), QStringLiteral("ELMA"));
    model.setData(model.index(0, 1), 3.0);
    model.setData(model.index(1, 0), QStringLiteral("HAVUÇ"));
    model.setData(model.index(1, 1), 2.0);
    // Counts every write into the model; cleared just before the delete so the setup does not
    // count.
    QSignalSpy written(&model, &QAbstractItemModel::dataChanged);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new DataGrid(&window);
    // Field names match the model's header labels; YON shows labels for 1 and 2, and FIYAT is
    // summed in the footer.
    grid->setColumns({{.field = "STOK_ADI", .caption = "Ürün Adı", .width = 150,
                       .readOnly = false},
                      {.field = "FIYAT", .caption = "Fiyat", .width = 80,
                       .kind = ColumnKind::Money, .readOnly = false,
                       .footer = FooterKind::Sum},
                      {.field = "TARIH", .kind = ColumnKind::Date, .readOnly = false},
                      {.field = "YON", .readOnly = false, .valueLabels = {{1, "Giriş"}, {2, "Çıkış"}}}});
    grid->setModel(&model);
    // Editing is allowed so F2 can open an editor.
    grid->setReadOnly(false);
    grid->setFooterVisible(true);
    layout->addWidget(grid);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy rowSignals(grid, &DataGrid::currentRowChanged);

    grid->setCurrentRow(1);
    grid->focusColumn(field);
    GridTableView *view = grid->view();
    QTest::keyClick(view, Qt::Key_F2); // opens the cell editor
    QVERIFY(view->isEditing());
    // The open editor has focus, so focusWidget is the editor and not the view.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != view);
    typeText(editor, typed);
    // Spies on the delegate of the edited cell, which would emit commitData if the editor wrote
    // back.
    QSignalSpy committed(view->itemDelegateForIndex(view->currentIndex()),
                         &QAbstractItemDelegate::commitData);
    written.clear();
    rowSignals.clear();

    // The grid is destroyed while the editor is still open; processEvents then runs any deletion
    // or signal queued by that.
    delete grid;
    QCoreApplication::processEvents();
    // The editor, destroyed with its grid, did not try to write.
    QCOMPARE(committed.count(), 0);
    QCOMPARE(written.count(), 0);
    // No current-row change is reported while the grid comes apart.
    QCOMPARE(rowSignals.count(), 0);
    // Row 1 keeps every value it was given.
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("HAVUÇ"));
    QCOMPARE(model.index(1, 1).data().toDouble(), 2.0);
    QCOMPARE(model.index(1, 2).data().toDate(), QDate(2024, 3, 15));
    QCOMPARE(model.index(1, 3).data().toInt(), 1);
}

QTEST_MAIN(TestGridTeardown)
#include "tst_gridteardown.moc"
