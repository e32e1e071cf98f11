// The label screen on a logged-in till: adding the focused or every listed
// product to the print list, copies and free fields typed into its grid,
// removing, the filter row, the template menu with the labels checked in
// the PDF, and the template browser in label mode.
#include "barkod_yazdir.h"
#include "datagrid.h"
#include "datamodul.h"
#include "gridheader.h"
#include "gridtableview.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "optiongroup.h"
#include "reportengine.h"
#include "reportglobals.h"
#include "reportpaths.h"
#include "productscreens.h"
#include "stockscreens.h"
#include "stok_kart.h"
#include "tanimlirapor.h"
#include "typing.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace ProductScreens;
using namespace StockScreens;

// Every slot starts from init's shop of ELMA, ARMUT and ÇAY. cleanup deletes the label screen, so
// each open builds it again.
class TestBarkodYazdir : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandOpensOneScreen();
    void columnsShownBeforeAQuery();
    void barcodeColumnFitsAnEan13();
    void addingTheFocusedProductTwice();
    void addingEveryListedProduct();
    void addingWithoutRows_data();
    void addingWithoutRows();
    void typedCopiesArePrinted();
    void copiesRefused_data();
    void copiesRefused();
    void freeFieldsStored();
    void removing_data();
    void removing();
    void searchFocusesTheBarcodeFilter();
    void listOutlivesTheScreen();
    void templateItemLoadsItsFile();
    void designOpensTheLabelBrowser();
    void productPageDeleteRules();
    void editedProductShowsInBothLists();

private:
    // Runs the "Barkod Yazdır" command and returns the screen it made current, or null if none was
    // opened.
    TFrm_Barkod_Yazdir *open();
    void addProductToList(TFrm_Barkod_Yazdir *screen, int productId);
    // Opens the template menu and picks item n by keyboard; the preview that
    // opens is closed.
    bool chooseTemplate(TFrm_Barkod_Yazdir *screen, int n);
    // Moves the print-list grid to the row and field and returns the editor widget the view holds
    // at that cell, or null when no editor is open there.
    QWidget *cellEditor(TFrm_Barkod_Yazdir *screen, int row, const QString &field);
    // Counts the rows of the barkod table, where the print list is stored.
    int entries() const;

    TillFixture m_till;
    // Product ids, set again by init for every slot.
    int m_elma = 0;
    int m_armut = 0;
    // ÇAY has a real 13-digit barcode and is used for the column width check and for the last
    // printed label.
    int m_cay = 0;
};

void TestBarkodYazdir::initTestCase()
{
    // Copies the shipped .fr3 templates into the till's label folder. QFile::copy does not
    // overwrite, so a file already in place is kept. Only template 1 is required afterwards.
    QVERIFY(m_till.start());
    // The shipped label templates beside the till's program.
    const QString source = qEnvironmentVariable("NOLVAR_SOURCE_DIR")
        + QStringLiteral("/installation/Rapor/Barkod");
    QVERIFY(QDir().mkpath(ReportPaths::labelFolder()));
    for (const QString &name : QDir(source).entryList({QStringLiteral("*.fr3")}))
        QFile::copy(source + QLatin1Char('/') + name,
                    ReportPaths::labelFolder() + QLatin1Char('/') + name);
    QVERIFY(QFile::exists(ReportPaths::labelFile(1)));
}

void TestBarkodYazdir::init()
{
    // Rolls back what a previous slot may have left on Tr_Edit1 before the shop is rebuilt.
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    // Purchase and sale prices: 4 and 6 for ELMA, 3 and 5 for ARMUT.
    const Fruit fruit = freshShop(m_till, 4, 6, 3, 5);
    m_elma = fruit.elma;
    m_armut = fruit.armut;
    m_cay = addProduct(m_till, QStringLiteral("4006381333931"), QStringLiteral("ÇAY"), 80, 100);
}

void TestBarkodYazdir::cleanup()
{
    // Deletes through the global pointer. The check below passes only if the screen's destruction
    // sets that global back to null.
    delete Frm_Barkod_Yazdir;
    QVERIFY(!Frm_Barkod_Yazdir);
}

TFrm_Barkod_Yazdir *TestBarkodYazdir::open()
{
    return openScreen(m_till, QStringLiteral("Barkod Yazdır"), Frm_Barkod_Yazdir);
}

void TestBarkodYazdir::addProductToList(TFrm_Barkod_Yazdir *screen, int productId)
{
    // rowOf gives a negative row when the id is not listed, for example before a query. A failing
    // QVERIFY here returns from this helper only, but the failure is still recorded for the test.
    const int row = rowOf(screen->Grid, QStringLiteral("ID"), productId);
    QVERIFY(row >= 0);
    screen->Grid->setCurrentRow(row);
    // btnSeciliAktar adds the Grid's current row to the print list.
    QTest::mouseClick(screen->btnSeciliAktar, Qt::LeftButton);
}

bool TestBarkodYazdir::chooseTemplate(TFrm_Barkod_Yazdir *screen, int n)
{
    // The zero timer fires once an event loop runs, which is inside the menu opened by the click
    // below, so the popup exists by then. n Down presses then Return pick item n. For example, n =
    // 1 picks "Etiket Şablon - 1" and loads 1.fr3, and n = 12 loads 12.fr3.
    QTimer::singleShot(0, [n] {
        QWidget *menu = QApplication::activePopupWidget();
        // With no popup open no key is sent and no template is chosen.
        if (!menu)
            return;
        for (int i = 0; i < n; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Clicks btnYazdir and waits for a dialog of class ReportPreviewDialog. The result tells the
    // caller whether it appeared. The handler does nothing with the dialog.
    return TillFixture::onNextDialogOf(
        "ReportPreviewDialog",
        [screen] { QTest::mouseClick(screen->btnYazdir, Qt::LeftButton); },
        [](QDialog *) {});
}

QWidget *TestBarkodYazdir::cellEditor(TFrm_Barkod_Yazdir *screen, int row, const QString &field)
{
    screen->GridBarkod->setCurrentRow(row);
    screen->GridBarkod->focusColumn(field);
    GridTableView *view = screen->GridBarkod->view();
    // indexWidget returns a widget only where the view has one placed at the current index.
    return view->indexWidget(view->currentIndex());
}

int TestBarkodYazdir::entries() const
{
    return m_till.scalar(QStringLiteral("select count(*) from barkod")).toInt();
}

void TestBarkodYazdir::commandOpensOneScreen()
{
    TFrm_Barkod_Yazdir *screen = open();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Barkod Yazdır"));
    // Both the fixed size and the 37 template items are what the screen is expected to build on
    // its own.
    QCOMPARE(screen->size(), QSize(784, 564));
    QCOMPARE(screen->Sayfalar->tabText(0), QStringLiteral("Ürün Listesi"));
    QCOMPARE(screen->Sayfalar->tabText(1), QStringLiteral("Barkod Yazdır"));
    QCOMPARE(screen->Sayfalar->currentIndex(), 0);
    const QList<QAction *> items = screen->mnSablon->actions();
    QCOMPARE(items.size(), 37);
    QCOMPARE(items.first()->text(), QStringLiteral("Etiket Şablon - 1"));
    QCOMPARE(items.last()->text(), QStringLiteral("Etiket Şablon - 37"));
    // Running the command again must bring back the open screen rather than create a second one.
    m_till.main()->runCommand(QStringLiteral("Barkod Yazdır"));
    QCOMPARE(m_till.main()->findChildren<TFrm_Barkod_Yazdir *>().size(), 1);
    // QPointer turns null when the screen is destroyed. QTRY_VERIFY polls because the closing may
    // finish only after events are processed.
    QPointer<TFrm_Barkod_Yazdir> closed = screen;
    QTest::keyClick(screen->edBarkod, Qt::Key_Escape);
    QTRY_VERIFY(!closed);
}

void TestBarkodYazdir::columnsShownBeforeAQuery()
{
    TFrm_Barkod_Yazdir *screen = open();
    // Before any query the product table is closed, yet the grid must already have every column.
    // missingColumn returns an empty string when none is lacking.
    QVERIFY(!screen->Tbl_Stok_Liste->isOpen());
    QCOMPARE(missingColumn(screen->Grid), QString());
    QCOMPARE(screen->Grid->rowCount(), 0);
}

void TestBarkodYazdir::barcodeColumnFitsAnEan13()
{
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    addProductToList(screen, m_cay);
    screen->Sayfalar->setCurrentIndex(1);
    // Lets the second tab lay out and size its columns before the widths are read.
    QCoreApplication::processEvents();
    GridTableView *view = screen->GridBarkod->view();
    const int column = screen->GridBarkod->modelColumn(QStringLiteral("BARKOD"));
    QCOMPARE(screen->GridBarkod->value(0, QStringLiteral("BARKOD")).toString(),
             QStringLiteral("4006381333931"));
    // The cell's own wish for the whole number, padding included, also in the
    // 10-point font many desktops use.
    QFont font = view->font();
    // Raises the font to at least 10 points, so the check also holds in a larger font than the
    // default.
    font.setPointSize(qMax(font.pointSize(), 10));
    view->setFont(font);
    // The cast is needed because QTableView declares sizeHintForColumn protected, while
    // QAbstractItemView's is public. The hint covers the whole text plus cell padding.
    const int wanted = static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column);
    // On failure the message shows both widths, such as "96 > 90".
    QVERIFY2(wanted <= view->columnWidth(column),
             qPrintable(QStringLiteral("%1 > %2").arg(wanted).arg(view->columnWidth(column))));
}

void TestBarkodYazdir::addingTheFocusedProductTwice()
{
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    addProductToList(screen, m_elma);
    // Adding the same product twice makes two separate entries, each with 1 copy, rather than one
    // merged row.
    addProductToList(screen, m_elma);
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from barkod where stok_kart_id = %1 "
                                          "and basim_adedi = 1")
                               .arg(m_elma))
                 .toInt(),
             2);
    QCOMPARE(screen->GridBarkod->rowCount(), 2);
    // The STOK_ADI footer counts rows, and the BASIM_ADEDI footer sums copies: 1 + 1 = 2.
    QCOMPARE(screen->GridBarkod->footerText(QStringLiteral("STOK_ADI")).trimmed(),
             QStringLiteral("Satır : 2"));
    QCOMPARE(screen->GridBarkod->footerText(QStringLiteral("BASIM_ADEDI")).trimmed(),
             QStringLiteral("2"));
}

void TestBarkodYazdir::addingEveryListedProduct()
{
    TFrm_Barkod_Yazdir *screen = open();
    // Seven more products with barcodes 550 to 556 bring the list to 3 + 7 = 10.
    for (int i = 0; i < 7; ++i)
        addProduct(m_till, QStringLiteral("55%1").arg(i), QStringLiteral("ÜRÜN %1").arg(i), 1, 2);
    screen->rgSirala->button(2)->setFocus();
    // Space on the focused radio button picks sort option 2 before the query.
    QTest::keyClick(screen->rgSirala->button(2), Qt::Key_Space);
    query(screen);
    const QStringList listed = column(screen->Grid, QStringLiteral("STOK_ADI"));
    QCOMPARE(listed.size(), 10);
    // btnTumunuAktar adds every listed row at once.
    QTest::mouseClick(screen->btnTumunuAktar, Qt::LeftButton);
    QStringList added;
    // Firebird's "rows n to n" fetches the n-th entry in barkod id order, so added follows
    // insertion order and must match the grid's listed order.
    for (int r = 0; r < 10; ++r)
        added << m_till
                     .scalar(QStringLiteral("select s.stok_adi from barkod b join stok s on "
                                            "s.id = b.stok_kart_id order by b.id "
                                            "rows %1 to %1")
                                 .arg(r + 1))
                     .toString();
    QCOMPARE(added, listed);
    // The print list shows them in the order they were added.
    QCOMPARE(column(screen->GridBarkod, QStringLiteral("STOK_ADI")).size(), 10);
    QStringList shown;
    // Reads the names straight from the view's model, so the check follows the order the rows are
    // displayed in.
    for (int r = 0; r < screen->GridBarkod->rowCount(); ++r)
        shown << screen->GridBarkod->view()->model()->index(r, screen->GridBarkod->modelColumn(
                     QStringLiteral("STOK_ADI"))).data().toString();
    QCOMPARE(shown, listed);
}

void TestBarkodYazdir::addingWithoutRows_data()
{
    QTest::addColumn<bool>("queried");
    QTest::addColumn<QString>("name");
    // The first row adds with the product table still closed. The second queries a name, YOK, that
    // matches no product.
    QTest::newRow("no query yet") << false << "";
    QTest::newRow("empty list") << true << "YOK";
}

void TestBarkodYazdir::addingWithoutRows()
{
    QFETCH(bool, queried);
    QFETCH(QString, name);
    TFrm_Barkod_Yazdir *screen = open();
    // In the first row the typed text is empty, so the field stays blank.
    typeText(screen->edStokAdi, name);
    if (queried)
        query(screen);
    MessageAnswerer answers;
    QTest::mouseClick(screen->btnSeciliAktar, Qt::LeftButton);
    QTest::mouseClick(screen->btnTumunuAktar, Qt::LeftButton);
    // Neither button may show a message or store an entry when there is no row to take.
    QCOMPARE(answers.count(), 0);
    QCOMPARE(entries(), 0);
}

void TestBarkodYazdir::typedCopiesArePrinted()
{
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    addProductToList(screen, m_elma);
    addProductToList(screen, m_cay);
    screen->Sayfalar->setCurrentIndex(1);
    // Five copies of the first entry, typed and not left: printing stores them.
    QWidget *editor = cellEditor(screen, 0, QStringLiteral("BASIM_ADEDI"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("5"));
    QVERIFY(chooseTemplate(screen, 1));
    QCOMPARE(m_till.scalar(QStringLiteral("select basim_adedi from barkod where stok_kart_id = "
                                          "%1")
                               .arg(m_elma))
                 .toInt(),
             5);
    // The footer sums ELMA's 5 and ÇAY's 1 copies: 6.
    QCOMPARE(screen->GridBarkod->footerText(QStringLiteral("BASIM_ADEDI")).trimmed(),
             QStringLiteral("6"));
    // The engine used by the last print, read through the class, which is how its loaded file is
    // checked.
    ReportEngine *engine = TFrm_Barkod_Yazdir::engine();
    QVERIFY(engine->fileName().endsWith(QStringLiteral("Rapor/Barkod/1.fr3")));

    // The labels as printed: one 40 x 30 mm page each, the first with ELMA's code.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    // On failure the engine's lastError is shown.
    QVERIFY2(engine->exportPdf(pdf), qPrintable(engine->lastError()));
    QProcess info;
    // pdfinfo and, below, pdftoppm and zbarimg are external programs that must be on PATH.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    // One page per copy: 5 for ELMA plus 1 for ÇAY gives 6.
    QCOMPARE(pages.captured(1).toInt(), 6);
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    QVERIFY2(size.hasMatch(), qPrintable(text));
    // Points to millimetres: for example, 113.39 / 72 × 25.4 ≈ 40.0. Each side may be off by less
    // than 0.5 mm.
    QVERIFY(qAbs(size.captured(1).toDouble() / 72 * 25.4 - 40) < 0.5);
    QVERIFY(qAbs(size.captured(2).toDouble() / 72 * 25.4 - 30) < 0.5);

    // Renders one page at 300 dpi, decodes its barcode with zbarimg, and returns the text, or an
    // empty string when no image was produced.
    auto codeOnPage = [&](int page) {
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                      QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                      QString::number(page), pdf, dir.filePath(QStringLiteral("p%1").arg(page))});
        raster.waitForFinished(60000);
        const QStringList images =
            QDir(dir.path()).entryList({QStringLiteral("p%1*.png").arg(page)});
        if (images.isEmpty())
            return QString();
        QProcess scan;
        scan.start(QStringLiteral("zbarimg"),
                   {QStringLiteral("-q"), QStringLiteral("--raw"), dir.filePath(images.first())});
        scan.waitForFinished(60000);
        return QString::fromUtf8(scan.readAllStandardOutput()).trimmed();
    };
    // Page 1 is the first of ELMA's copies and page 6 is ÇAY's single label, which shows entries
    // are printed in list order.
    QCOMPARE(codeOnPage(1), QStringLiteral("8690000000017"));
    QCOMPARE(codeOnPage(6), QStringLiteral("4006381333931"));
}

void TestBarkodYazdir::copiesRefused_data()
{
    QTest::addColumn<QString>("typed");
    // 20000 is above the limit the message states.
    QTest::newRow("too many") << "20000";
}

void TestBarkodYazdir::copiesRefused()
{
    QFETCH(QString, typed);
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    addProductToList(screen, m_elma);
    screen->Sayfalar->setCurrentIndex(1);
    MessageAnswerer answers;
    QWidget *editor = cellEditor(screen, 0, QStringLiteral("BASIM_ADEDI"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, typed);
    // Return commits the cell, which triggers the range check and its message.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(answers.texts(),
             QStringList{"Basım adedi 0 ile 10.000 arasında bir sayı olmalıdır !"});
    // The refused value is not stored, so the entry keeps its 1 copy.
    QCOMPARE(m_till.scalar(QStringLiteral("select basim_adedi from barkod")).toInt(), 1);
}

void TestBarkodYazdir::freeFieldsStored()
{
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    addProductToList(screen, m_armut);
    screen->Sayfalar->setCurrentIndex(1);
    // Starts at OZELALAN1. Each Enter moves to the next cell: OZELALAN2, OZELALAN3, then
    // BASIM_ADEDI.
    QWidget *editor = cellEditor(screen, 0, QStringLiteral("OZELALAN1"));
    QVERIFY(editor);
    // Along the row with Enter: the three free fields, then the copies.
    for (const QString &text : {QStringLiteral("İNDİRİM"), QStringLiteral("B"),
                                QStringLiteral("C"), QStringLiteral("3")}) {
        // The editor is fetched again each time, because every cell Enter moves to has its own
        // widget.
        QWidget *current = screen->GridBarkod->view()->indexWidget(
            screen->GridBarkod->view()->currentIndex());
        QVERIFY(current);
        QTest::keyClick(current, Qt::Key_A, Qt::ControlModifier);
        typeText(current, text);
        QTest::keyClick(current, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The concatenation reads "İNDİRİM" + "B" + "C" + "/" + "3" when all four values were stored.
    QCOMPARE(m_till.scalar(QStringLiteral("select ozelalan1 || ozelalan2 || ozelalan3 || '/' "
                                          "|| basim_adedi from barkod"))
                 .toString(),
             QStringLiteral("İNDİRİMBC/3"));
}

void TestBarkodYazdir::removing_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("left"); // product names
    // Removing the focused ARMUT entry leaves ELMA and ÇAY in insertion order. Removing all must
    // also drop the two rows the filter hides.
    QTest::newRow("the focused entry") << false << QStringList{"ELMA", "ÇAY"};
    QTest::newRow("every entry, hidden ones too") << true << QStringList{};
}

void TestBarkodYazdir::removing()
{
    QFETCH(bool, all);
    QFETCH(QStringList, left);
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    for (int id : {m_elma, m_armut, m_cay})
        addProductToList(screen, id);
    screen->Sayfalar->setCurrentIndex(1);
    DataSet *labels = Frm_DataModule->Tbl_Barkod;
    // Makes ARMUT's entry current using its position in Tbl_Barkod as the grid row.
    for (int r = 0; r < labels->recordCount(); ++r)
        if (labels->value(r, QStringLiteral("STOK_KART_ID")).toInt() == m_armut)
            screen->GridBarkod->setCurrentRow(r);
    // The filter row narrows the grid to ARMUT.
    QLineEdit *filter = screen->GridBarkod->view()->gridHeader()->filterEditor(
        screen->GridBarkod->modelColumn(QStringLiteral("STOK_ADI")));
    QVERIFY(filter);
    QCOMPARE(filter->placeholderText(), QStringLiteral("Ürün arama için tıklayınız ..."));
    filter->setFocus();
    // "arm" in lower case still narrows the list to ARMUT alone.
    QTest::keyClicks(filter, QStringLiteral("arm"));
    QCOMPARE(screen->GridBarkod->rowCount(), 1);
    QTest::mouseClick(all ? screen->btnTumunuSil : screen->btnSeciliSil, Qt::LeftButton);
    QStringList stored;
    // Reads the remaining entries' names in barkod id order, as in addingEveryListedProduct.
    const int count = entries();
    for (int r = 0; r < count; ++r)
        stored << m_till
                      .scalar(QStringLiteral("select s.stok_adi from barkod b join stok s on "
                                             "s.id = b.stok_kart_id order by b.id rows %1 to %1")
                                  .arg(r + 1))
                      .toString();
    QCOMPARE(stored, left);
    // Only messages from clearing the filter onward are counted.
    MessageAnswerer answers;
    // btnFiltreIptal clears the filter, so the grid must show exactly the entries left in the
    // table.
    QTest::mouseClick(screen->btnFiltreIptal, Qt::LeftButton);
    QCOMPARE(screen->GridBarkod->rowCount(), left.size());
    if (left.isEmpty()) {
        // Nothing left to remove: nothing happens.
        QTest::mouseClick(screen->btnTumunuSil, Qt::LeftButton);
        QTest::mouseClick(screen->btnSeciliSil, Qt::LeftButton);
    }
    QCOMPARE(answers.count(), 0);
}

void TestBarkodYazdir::searchFocusesTheBarcodeFilter()
{
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    for (int id : {m_elma, m_armut, m_cay})
        addProductToList(screen, id);
    screen->Sayfalar->setCurrentIndex(1);
    GridHeader *header = screen->GridBarkod->view()->gridHeader();
    QLineEdit *names = header->filterEditor(screen->GridBarkod->modelColumn("STOK_ADI"));
    names->setFocus();
    QTest::keyClicks(names, QStringLiteral("elma"));
    QCOMPARE(screen->GridBarkod->rowCount(), 1);
    // btnKayitAra clears the name filter (1 row back to 3) and moves focus to the BARKOD column's
    // filter editor.
    QTest::mouseClick(screen->btnKayitAra, Qt::LeftButton);
    QCOMPARE(screen->GridBarkod->rowCount(), 3);
    QLineEdit *codes = header->filterEditor(screen->GridBarkod->modelColumn("BARKOD"));
    QCOMPARE(QApplication::focusWidget(), codes);
    // "4006" matches only ÇAY's barcode, so one row remains.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4006"));
    QCOMPARE(screen->GridBarkod->rowCount(), 1);
}

void TestBarkodYazdir::listOutlivesTheScreen()
{
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    addProductToList(screen, m_cay);
    addProductToList(screen, m_elma);
    QPointer<TFrm_Barkod_Yazdir> closed = screen;
    QTest::mouseClick(screen->btnKapat, Qt::LeftButton);
    QTRY_VERIFY(!closed);
    // The list lives in the barkod table, so a new screen shows both entries the closed one added.
    screen = open();
    QCOMPARE(screen->GridBarkod->rowCount(), 2);
    QCOMPARE(entries(), 2);
}

void TestBarkodYazdir::templateItemLoadsItsFile()
{
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    addProductToList(screen, m_elma);
    screen->Sayfalar->setCurrentIndex(1);
    QVERIFY(chooseTemplate(screen, 12));
    const QString loaded = TFrm_Barkod_Yazdir::engine()->fileName();
    QVERIFY2(loaded.endsWith(QStringLiteral("Rapor/Barkod/12.fr3")), qPrintable(loaded));
    // The print list stays after printing.
    QCOMPARE(entries(), 1);
}

void TestBarkodYazdir::designOpensTheLabelBrowser()
{
    TFrm_Barkod_Yazdir *screen = open();
    screen->Sayfalar->setCurrentIndex(1);
    int mode = -1;
    QString folder;
    // Clicking btnTasarla opens the TFRMTANIMLIRAPOR browser. The handler reads Tasarim_Modu and
    // the browser's folder while it is still open.
    QVERIFY(TillFixture::onNextDialog<TFRMTANIMLIRAPOR>(
        [screen] { QTest::mouseClick(screen->btnTasarla, Qt::LeftButton); },
        [&](TFRMTANIMLIRAPOR *browser) {
            mode = Tasarim_Modu;
            folder = browser->currentFolder();
        }));
    // Tasarim_Modu must be 1 while the browser is open and back to 0 once it has closed.
    QCOMPARE(mode, 1);
    // Canonical paths are compared, so different spellings of the same folder still match.
    QCOMPARE(QDir(folder).canonicalPath(), QDir(ReportPaths::labelFolder()).canonicalPath());
    QCOMPARE(Tasarim_Modu, 0);
}

void TestBarkodYazdir::productPageDeleteRules()
{
    // Gives ELMA a movement, so its delete must be refused.
    addMovement(m_till, m_elma, 1, 2, 4);
    TFrm_Barkod_Yazdir *screen = open();
    MessageAnswerer answers;
    // A query for YOK lists nothing, so Sil reports that no record was found.
    typeText(screen->edStokAdi, QStringLiteral("YOK"));
    query(screen);
    QTest::mouseClick(screen->btnSil, Qt::LeftButton);
    // Clears the name field so the next query lists every product.
    screen->edStokAdi->selectAll();
    QTest::keyClick(screen->edStokAdi, Qt::Key_Delete);
    query(screen);
    screen->Grid->setCurrentRow(rowOf(screen->Grid, QStringLiteral("ID"), m_elma));
    // ELMA has a movement, so Sil reports that it cannot be deleted.
    QTest::mouseClick(screen->btnSil, Qt::LeftButton);
    screen->Grid->setCurrentRow(rowOf(screen->Grid, QStringLiteral("ID"), m_armut));
    // ARMUT has no movement, so Sil asks for confirmation. The answerer's reply lets the delete go
    // ahead, as the count check below shows.
    QTest::mouseClick(screen->btnSil, Qt::LeftButton);
    QCOMPARE(answers.texts(),
             (QStringList{"Kayıt bulunumadı !", "Hareket gören kayıt silinemez !",
                          "Seçili kaydı silmek istiyor musunuz ?"}));
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from stok where id = %1").arg(m_armut))
                 .toInt(),
             0);
    QCOMPARE(column(screen->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"ÇAY", "ELMA"}));
}

void TestBarkodYazdir::editedProductShowsInBothLists()
{
    TFrm_Barkod_Yazdir *screen = open();
    query(screen);
    addProductToList(screen, m_armut);
    // btnDuzenle opens the stock card for the Grid's current row, here ARMUT. withCard runs the
    // handler on that card.
    screen->Grid->setCurrentRow(rowOf(screen->Grid, QStringLiteral("ID"), m_armut));
    MessageAnswerer answers;
    QVERIFY(withCard([&] { QTest::mouseClick(screen->btnDuzenle, Qt::LeftButton); },
                     [](TFrm_Stok_Kart *card) {
                         card->edStokAdi()->setFocus();
                         card->edStokAdi()->selectAll();
                         QTest::keyClicks(card->edStokAdi(), QStringLiteral("ARMUT DEVECI"));
                         QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
                     }));
    QCOMPARE(answers.count(), 0);
    // After saving, the product list shows the new name without a new query.
    QCOMPARE(column(screen->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"ÇAY", "ELMA", "ARMUT DEVECI"}));
    // The print list entry for ARMUT also shows the new name.
    QCOMPARE(screen->GridBarkod->value(0, QStringLiteral("STOK_ADI")).toString(),
             QStringLiteral("ARMUT DEVECI"));
    QCOMPARE(m_till.scalar(QStringLiteral("select stok_adi from stok where id = %1")
                               .arg(m_armut))
                 .toString(),
             QStringLiteral("ARMUT DEVECI"));
}

// QTEST_MAIN builds the application and runs every private slot in declaration order, with init
// and cleanup around each one.
QTEST_MAIN(TestBarkodYazdir)
#include "tst_barkodyazdir.moc"
