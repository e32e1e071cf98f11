// The spreadsheet import over a real shop database, driven as a person uses
// it: column and row numbers typed into the editors with Tab between them,
// "Excel'den Aktar" pressed, then STOK read back. The workbooks are the
// reader's fixtures in every format.
#include "datamodul.h"
#include "dialoganswerer.h"
#include "importpreview.h"
#include "messageanswerer.h"
#include "namepairs.h"
#include "shopfixture.h"
#include "stokexcel.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

// init deletes every product except ARMUT before each test, so counts start from the same state
// and ARMUT's barcode is always present to be reported as existing.
class TestStokExcel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void importsTheRange_data();
    void importsTheRange();
    void badCellWritesNothing_data();
    void badCellWritesNothing();
    void columnZeroIsRefused();
    void emptyFirstRowIsRefused();
    void cancellingTheProgressWritesNothing();
    void fileChoiceShowsThePreviewFirst();

private:
    TFrm_Stok_Excel *openDialog(const QString &file = QString());
    // Types the six column numbers and the two row numbers, Tab after each.
    void typeSettings(const QStringList &values);
    static QString fixture(const QString &file);
    // Counts only committed rows, so products held in an uncommitted transaction do not show up
    // here.
    int products() const { return m_shop.committedCount(QStringLiteral("stok")); }
    QVariant stokValue(const QString &column, const QString &name) const;

    ShopFixture m_shop;
    // The id of MEYVE, the category that importsTheRange chooses.
    int m_category = 0;
    // ARMUT's id, the one product that init keeps.
    int m_other = 0;
};

// Barcode 1, name 2, unit 6, VAT 5, purchase 4, sale 3, as laid in the fixtures.
static const QStringList kColumns = {"1", "2", "6", "5", "4", "3"};

void TestStokExcel::initTestCase()
{
    QVERIFY(m_shop.start());
    // SEBZE is added first so that MEYVE comes second in key order, one Down in importsTheRange.
    m_shop.addCategory(QStringLiteral("SEBZE"));
    m_category = m_shop.addCategory(QStringLiteral("MEYVE"));
    m_other = m_shop.addProduct(QStringLiteral("8690000000024"), QStringLiteral("ARMUT"), 9);
}

void TestStokExcel::init()
{
    m_shop.execute(QStringLiteral("delete from stok where id <> %1").arg(m_other));
}

QString TestStokExcel::fixture(const QString &file)
{
    // The fixtures are the reader tests' workbooks, located relative to the test source.
    return QFINDTESTDATA("../platform/data/" + file);
}

TFrm_Stok_Excel *TestStokExcel::openDialog(const QString &file)
{
    // With WA_DeleteOnClose, closing deletes the dialog, so tests hold a QPointer and wait for it
    // to become null as the sign that the dialog finished.
    auto *dialog = new TFrm_Stok_Excel;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->activateWindow();
    // Problems are reported with qWarning because QVERIFY returns void and cannot be used in a
    // function that returns a pointer.
    if (!QTest::qWaitForWindowActive(dialog))
        qWarning("the dialog did not become active");
    // Loading the fixture here means the file dialog never appears; fileChoiceShowsThePreviewFirst
    // passes no file to reach it.
    if (!file.isEmpty() && !dialog->setFileName(fixture(file)))
        qWarning("the fixture could not be read");
    return dialog;
}

void TestStokExcel::typeSettings(const QStringList &values)
{
    for (const QString &v : values) {
        // Types into whichever editor has focus and relies on the dialog's Tab order. After the
        // six column numbers, focus is on the first-row editor, as emptyFirstRowIsRefused checks.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor);
        QTest::keyClicks(editor, v);
        QTest::keyClick(editor, Qt::Key_Tab);
    }
}

QVariant TestStokExcel::stokValue(const QString &column, const QString &name) const
{
    // The name is placed in quotes inside the SQL text and only committed data is read.
    return m_shop.committed(
        QStringLiteral("select %1 from stok where stok_adi = '%2'").arg(column, name));
}

void TestStokExcel::importsTheRange_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("created");
    QTest::addColumn<int>("existing");

    // Rows 2 to 6: row 4 is empty and skipped; row 5 repeats ARMUT's barcode.
    for (const char *file : {"urunler.xls", "urunler.xlsx", "urunler.ods", "urunler.csv",
                             "urunler_virgul.csv"})
        QTest::newRow(file) << file << "2" << "6" << 4 << 1;
    // A range wholly past the data creates nothing and still ends with the completed message.
    QTest::newRow("range past the sheet's last row") << "urunler.xlsx" << "8" << "900" << 0 << 0;
    QTest::newRow("first after last: nothing, still completed")
        << "urunler.xlsx" << "5" << "3" << 0 << 0;
}

void TestStokExcel::importsTheRange()
{
    QFETCH(QString, file);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, created);
    QFETCH(int, existing);
    MessageAnswerer answers;
    const int before = products();
    QPointer<TFrm_Stok_Excel> dialog = openDialog(file);
    // The category list: key order, MEYVE is the second.
    QTest::keyClick(dialog->categoryList(), Qt::Key_Down);
    QCOMPARE(dialog->categoryId().toInt(), m_category);
    // The barcode editor is the first of the six column editors in Tab order, so typing starts
    // there.
    dialog->columnEditor(StockImport::Barkod)->setFocus(Qt::TabFocusReason);
    typeSettings(kColumns + QStringList{first, last});
    QTest::mouseClick(dialog->btnAktar(), Qt::LeftButton);

    // A successful import closes and deletes the dialog.
    QTRY_VERIFY(!dialog);
    QCOMPARE(products(), before + created);
    // The imported products are found by their names' letter pairs.
    const QStringList faults = namePairFaults(m_shop.module()->IBDatabase);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
    QCOMPARE(answers.last().text,
             QStringLiteral("Aktarım İşlemi Tamamlandı.\nOluşturulan ürün: %1\n"
                            "Barkodu stokta zaten olan: %2")
                 .arg(created)
                 .arg(existing));
    // The value checks below apply only to the rows that import the full five-row range.
    if (created != 4)
        return;
    // A numeric cell, a Turkish decimal text, grouped thousands.
    QCOMPARE(stokValue("satis_fiyat", "ELMA").toDouble(), 12.5);
    QCOMPARE(stokValue("alis_fiyat", "ELMA").toDouble(), 10.25);
    QCOMPARE(stokValue("kdv", "ELMA").toDouble(), 8.0);
    QCOMPARE(stokValue("birim", "ELMA").toString(), QStringLiteral("KG"));
    QCOMPARE(stokValue("barkod", "ELMA").toString(), QStringLiteral("8690000000017"));
    QCOMPARE(stokValue("kategori_id", "ELMA").toInt(), m_category);
    // The sheet has no minimum or maximum columns, so they stay null.
    QVERIFY(stokValue("minimum", "ELMA").isNull());
    QVERIFY(stokValue("maksimum", "ELMA").isNull());
    QCOMPARE(stokValue("barkod", "ŞEKER").toString(), QStringLiteral("8691234567895"));
    QCOMPARE(stokValue("satis_fiyat", "ŞEKER").toDouble(), 12.5);
    QCOMPARE(stokValue("alis_fiyat", "ŞEKER").toDouble(), 1234.5);
    QCOMPARE(stokValue("alis_fiyat", "ÇAY").toDouble(), 3.5);
    // A row with only a name leaves the other columns empty.
    QVERIFY(stokValue("barkod", "LİMON").isNull());
    QVERIFY(stokValue("satis_fiyat", "LİMON").isNull());
    // The repeated barcode is created all the same; no product has only a category.
    QCOMPARE(m_shop.committedCount("stok", "barkod = '8690000000024'"), 2);
    QCOMPARE(m_shop.committedCount("stok", "stok_adi is null"), 0);
    // A five-letter name has four adjacent letter pairs, matching the four rows expected for
    // ŞEKER.
    QCOMPARE(m_shop.committedCount("stok_parca", "ad = 'ŞEKER'"), 4);
}

void TestStokExcel::badCellWritesNothing_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"urunler.xls", "urunler.xlsx", "urunler.ods", "urunler.csv"})
        QTest::newRow(file) << file;
}

void TestStokExcel::badCellWritesNothing()
{
    QFETCH(QString, file);
    MessageAnswerer answers;
    const int before = products();
    QPointer<TFrm_Stok_Excel> dialog = openDialog(file);
    // Rows 2 to 7 take in row 7, whose sale price cell is not a number.
    typeSettings(kColumns + QStringList{"2", "7"});
    QTest::mouseClick(dialog->btnAktar(), Qt::LeftButton);

    // A single warning, and no products even from the good rows 2 to 6: the import writes all or
    // nothing.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().icon, Msg::Icon::Warning);
    QVERIFY2(answers.last().text.startsWith(
                 QStringLiteral("Satır 7, Kolon 3: '12,5 TL' sayı değil.")),
             qPrintable(answers.last().text));
    QCOMPARE(products(), before);
    // The dialog stays open and the bad cell shows in the preview.
    QVERIFY(dialog && dialog->isVisible());
    ImportPreview *preview = dialog->preview();
    // Six preview rows for sheet rows 2 to 7. After the row-number column, the preview columns
    // follow the field order, which puts the sale price, the sixth field, at index 6.
    QCOMPARE(preview->rowCount(), 6);
    const QModelIndex bad = preview->index(5, 6); // row 7, sale price
    QCOMPARE(bad.data().toString(), QStringLiteral("12,5 TL"));
    QCOMPARE(bad.data(Qt::ToolTipRole).toString(), QStringLiteral("'12,5 TL' sayı değil."));
    // Leaving the bad row out imports the rest.
    QTest::keyClick(dialog->edLastRow(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->edLastRow(), "6");
    QTest::mouseClick(dialog->btnAktar(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QCOMPARE(products(), before + 4);
}

void TestStokExcel::columnZeroIsRefused()
{
    MessageAnswerer answers;
    const int before = products();
    QPointer<TFrm_Stok_Excel> dialog = openDialog(QStringLiteral("urunler.xlsx"));
    // Barcode 1, name 0, three columns at -1, sale 3, rows 2 to 3. The name column of 0 is refused
    // before anything is read.
    typeSettings({"1", "0", "-1", "-1", "-1", "3", "2", "3"});
    QTest::mouseClick(dialog->btnAktar(), Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().text,
             QStringLiteral("Ürün Adı Kolon No 0 olamaz: kolon numaraları 1'den başlar. "
                            "Aktarılmayacak kolonlar için -1 giriniz."));
    QCOMPARE(products(), before);
    QVERIFY(dialog);
    dialog->close();
    QTRY_VERIFY(!dialog);
}

void TestStokExcel::emptyFirstRowIsRefused()
{
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Excel> dialog = openDialog(QStringLiteral("urunler.xlsx"));
    typeSettings(kColumns);
    // The six Tabs leave focus on the first-row editor, and Backspace clears it, which Aktar
    // refuses.
    QCOMPARE(QApplication::focusWidget(), dialog->edFirstRow());
    QTest::keyClick(dialog->edFirstRow(), Qt::Key_Backspace);
    QTest::mouseClick(dialog->btnAktar(), Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().text, QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !"));
    QCOMPARE(answers.last().caption, QString());
    // Esc closes the dialog.
    QTest::keyClick(dialog->edFirstRow(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
}

void TestStokExcel::cancellingTheProgressWritesNothing()
{
    MessageAnswerer answers;
    const int before = products();
    QPointer<TFrm_Stok_Excel> dialog = openDialog(QStringLiteral("urunler.ods"));
    typeSettings(kColumns + QStringList{"2", "6"});
    // "İptal" on the progress window after the second product.
    connect(dialog, &TFrm_Stok_Excel::importing, dialog, [&](int done) {
        if (done != 2)
            return;
        auto *progress = dialog->findChild<QProgressDialog *>();
        QVERIFY(progress);
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        cancel->click();
    });
    QTest::mouseClick(dialog->btnAktar(), Qt::LeftButton);
    // The two products already processed are not kept either: the count is unchanged.
    QCOMPARE(answers.last().text,
             QStringLiteral("Aktarım iptal edildi; hiçbir ürün kaydedilmedi."));
    QCOMPARE(products(), before);
    QVERIFY(dialog);
    dialog->close();
    QTRY_VERIFY(!dialog);
}

void TestStokExcel::fileChoiceShowsThePreviewFirst()
{
    MessageAnswerer answers;
    const int before = products();
    QPointer<TFrm_Stok_Excel> dialog = openDialog();
    // Barcode 1, name 2, unit, VAT and purchase left out with -1, sale 3, rows 2 to 6.
    typeSettings(kColumns.mid(0, 2) + QStringList{"-1", "-1", "-1", "3", "2", "6"});
    QStringList filters;
    // With no file set, pressing Aktar first opens this file dialog, which gets the fixture's path
    // typed in.
    DialogAnswerer::onNext<QFileDialog>([&](QFileDialog *d) {
        filters = d->nameFilters();
        // The file's path in the name field (as pasted), then Enter.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->setText(fixture(QStringLiteral("urunler.xls")));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The preview is there while the question is asked; No writes nothing.
    answers.queueNo();
    QTest::mouseClick(dialog->btnAktar(), Qt::LeftButton);
    QVERIFY(filters.first().contains(QStringLiteral("*.xlsx")));
    QCOMPARE(QFileInfo(dialog->fileName()).canonicalFilePath(),
             QFileInfo(fixture(QStringLiteral("urunler.xls"))).canonicalFilePath());
    QCOMPARE(answers.last().text,
             QStringLiteral("4 satır ürün olarak aktarılacak. Devam edilsin mi?"));
    QCOMPARE(products(), before);
    ImportPreview *preview = dialog->preview();
    // Only the columns being imported appear, plus the row number.
    QCOMPARE(preview->columnCount(), 4); // row number, barcode, name, sale price
    QCOMPARE(preview->headerData(3, Qt::Horizontal).toString(),
             QStringLiteral("Satış Fiyatı (3)"));
    QCOMPARE(preview->rowCount(), 5);
    // The first preview row is sheet row 2, and row 4 (the third preview row) is marked as empty.
    QCOMPARE(preview->index(0, 0).data().toInt(), 2);
    QCOMPARE(preview->index(1, 1).data().toString(), QStringLiteral("8691234567895"));
    QCOMPARE(preview->index(1, 3).data().toString(), QStringLiteral("12,5"));
    QCOMPARE(preview->index(2, 0).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Boş satır: aktarılmaz."));
    // A changed column number changes the preview at once.
    QSpinBox *sale = dialog->columnEditor(StockImport::SatisFiyat);
    // Setting the sale column to -1 drops it from the preview as soon as Tab leaves the editor.
    QTest::keyClick(sale, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sale, "-1");
    QTest::keyClick(sale, Qt::Key_Tab);
    QCOMPARE(preview->columnCount(), 3);

    // Pressed again: no second file question, the products are written.
    QTest::mouseClick(dialog->btnAktar(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QCOMPARE(products(), before + 4);
}

QTEST_MAIN(TestStokExcel)
#include "tst_stokexcel.moc"
