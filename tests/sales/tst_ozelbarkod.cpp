// The scale barcode definitions on a logged-in till: the list and its card,
// the duplicate-flag check counted by the server, delete, editing in the
// grid, and a saved definition reading the next scan.
#include "datagrid.h"
#include "datamodul.h"
#include "dataset.h"
#include "gridtableview.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "ozel_barkod.h"
#include "ozelbarkod_kart.h"
#include "tillfixture.h"
#include "typing.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

// Every test starts from init's state: the till logged in through loginAs(false), no scale barcode
// definitions, the definitions dataset closed and pending Tr_Edit1 changes dropped. A test adds
// the definitions it needs itself.
class TestOzelBarkod : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the whole class. The two products are sold by KG, so a definition that reads a
    // quantity from the code gives them a fractional amount.
    void initTestCase();
    void init();
    void listOpensWithoutRights();
    void headerCaptionsAreWhole();
    void savedDefinitionReadsTheNextScan();
    void refusals_data();
    void refusals();
    void unfitStoredDefinitionRefusesTheScan_data();
    void unfitStoredDefinitionRefusesTheScan();
    void editingADefinition_data();
    void editingADefinition();
    void deleteDefinition_data();
    void deleteDefinition();
    void deleteOnEmptyList();
    void gridEditPostsWhenTheRowIsLeft();
    void refusedGridValueNeverCrashes();
    void lengthEditorsKeepTheirRange_data();
    void lengthEditorsKeepTheirRange();

private:
    // Opens the list through the main window's menu and runs work in it.
    bool withList(const std::function<void(TFrm_Ozel_Barkod *)> &work);
    // Presses a list button that opens the card and runs work in the card.
    static bool withCard(QPushButton *opener,
                         const std::function<void(TFrm_OzelBarkod_Kart *)> &work);
    static void fill(TFrm_OzelBarkod_Kart *card, const QString &flag, const QString &kind,
                     const QString &plu, const QString &number, const QString &decimals);
    void addDefinition(int flag, int kind, int plu, int number, int decimals);
    static DataSet *definitions() { return Frm_DataModule->Tbl_Ozel_Barkod; }

    TillFixture m_till;
};

// Starts the shared fixture once and adds the products the scans look up.
void TestOzelBarkod::initTestCase()
{
    QVERIFY(m_till.start());
    // Product 12345 is the one that code 2712345012344 names once a definition with flag 27 and a
    // five-character product code length is saved.
    m_till.addProduct(QStringLiteral("12345"), QStringLiteral("KAŞAR PEYNİRİ"), 10,
                      QStringLiteral("KG"));
    m_till.addProduct(QStringLiteral("00123"), QStringLiteral("ZEYTİN"), 7, QStringLiteral("KG"));
}

void TestOzelBarkod::init()
{
    // Done before every test function and before every data row, so rows of one data-driven test
    // do not see each other's definitions.
    m_till.loginAs(false);
    // gridEditPostsWhenTheRowIsLeft and refusedGridValueNeverCrashes leave writes in Tr_Edit1
    // without a commit. Rolling back here keeps them out of the next test's counts.
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    m_till.execute(QStringLiteral("delete from ozel_barkod"));
    // Closed so that the next list opens the dataset again and reads the table as it now stands.
    definitions()->close();
    m_till.reset();
}

// Writes straight into the table through the fixture, past every check the card makes. That is how
// refused or unfit values get stored. The id comes from the gen_ozel_barkod_id generator.
void TestOzelBarkod::addDefinition(int flag, int kind, int plu, int number, int decimals)
{
    m_till.execute(QStringLiteral("insert into ozel_barkod (id, isaret_kodu, fiyat_miktar, "
                                  "plu_uzunluk, fm_uzunluk, ondalik_uzunluk) values "
                                  "(gen_id(gen_ozel_barkod_id, 1), %1, %2, %3, %4, %5)")
                       .arg(flag)
                       .arg(kind)
                       .arg(plu)
                       .arg(number)
                       .arg(decimals));
}

// Returns false without opening anything when the main window has no enabled menu item with this
// caption. The tests then fail on QVERIFY instead of dereferencing a null action.
bool TestOzelBarkod::withList(const std::function<void(TFrm_Ozel_Barkod *)> &work)
{
    QAction *command = m_till.main()->menuAction(QStringLiteral("Özel Barkod Tanımları"));
    if (!command || !command->isEnabled())
        return false;
    return TillFixture::onNextDialog<TFrm_Ozel_Barkod>([command] { command->trigger(); }, work);
}

// Static because it needs no fixture state: a mouse click on the list's button opens the card, and
// work runs inside it.
bool TestOzelBarkod::withCard(QPushButton *opener,
                              const std::function<void(TFrm_OzelBarkod_Kart *)> &work)
{
    return TillFixture::onNextDialog<TFrm_OzelBarkod_Kart>(
        [opener] { QTest::mouseClick(opener, Qt::LeftButton); }, work);
}

// An empty flag or kind leaves that combo box as it is. An editor is skipped only for a null text;
// an empty but non-null text clears it.
void TestOzelBarkod::fill(TFrm_OzelBarkod_Kart *card, const QString &flag, const QString &kind,
                          const QString &plu, const QString &number, const QString &decimals)
{
    if (!flag.isEmpty()) {
        // The flag is typed into the combo box, and the comparison checks that typing selected
        // exactly that item.
        QTest::keyClicks(card->cbIsaretKodu, flag);
        QCOMPARE(card->cbIsaretKodu->currentText(), flag);
    }
    if (!kind.isEmpty())
        QTest::keyClicks(card->cbFiyatMiktar, kind.left(1));
    for (auto [editor, text] : {std::pair{card->edPluUzunluk, plu},
                                std::pair{card->edFmUzunluk, number},
                                std::pair{card->edOndalikUzunluk, decimals}}) {
        if (text.isNull())
            continue;
        // Select and delete first, so the typed text replaces what the card loaded instead of
        // being added to it.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
    }
}

// Opens the list with the till logged in through loginAs(false) and checks that no message
// appears.
void TestOzelBarkod::listOpensWithoutRights()
{
    addDefinition(27, 1, 5, 5, 3);
    MessageAnswerer answers;
    QVERIFY(withList([](TFrm_Ozel_Barkod *list) {
        QCOMPARE(list->windowTitle(), QStringLiteral("Özel Barkod Tanımları"));
        QCOMPARE(list->Grid->rowCount(), 1);
        GridTableView *view = list->Grid->view();
        QStringList captions;
        // Walks visual positions and maps each one to its logical column, so the captions are
        // compared in the order the user sees them and hidden columns are left out.
        for (int v = 0; v < view->horizontalHeader()->count(); ++v) {
            const int logical = view->horizontalHeader()->logicalIndex(v);
            if (!view->isColumnHidden(logical))
                captions << view->model()->headerData(logical, Qt::Horizontal).toString();
        }
        QCOMPARE(captions, (QStringList{"İşaret Kodu", "Fiyat/Miktar", "PLU Uzunluk",
                                        "Fiyat Miktar Uzunluk", "Ondalık Uzunluk"}));
        // The model holds the stored number 1, while grid column 1 displays it as "Miktar". 1 is
        // the quantity kind, and editingADefinition shows 2 as "Fiyat".
        const int kind = list->Grid->modelColumn(QStringLiteral("FIYAT_MIKTAR"));
        QCOMPARE(view->model()->index(0, kind).data().toInt(), 1);
        QCOMPARE(list->Grid->columns().at(1).displayText(1), QStringLiteral("Miktar"));
        // Escape on the grid closes the whole list, not just an editor.
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
    }));
    QCOMPARE(answers.count(), 0);
    // The list is gone, the definitions stay open for barcode entry.
    QTRY_VERIFY(!Frm_Ozel_Barkod);
    QVERIFY(definitions()->isOpen());
}

// Every caption is shown whole: wrapped within its column's width if need
// be, and the header tall enough for the lines it takes.
void TestOzelBarkod::headerCaptionsAreWhole()
{
    QVERIFY(withList([](TFrm_Ozel_Barkod *list) {
        QHeaderView *header = list->Grid->view()->horizontalHeader();
        // The style's header margin is taken off both sides of each section to get the width the
        // text really has.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetrics fm(header->font());
        for (int logical = 0; logical < header->count(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            const QString caption =
                header->model()->headerData(logical, Qt::Horizontal).toString();
            const int width = header->sectionSize(logical) - 2 * margin;
            // Without word wrap in the header a caption is drawn on one line.
            const bool wraps = (int(header->defaultAlignment()) & Qt::TextWordWrap) != 0;
            const int flags =
                int(Qt::AlignCenter) | (wraps ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
            // A rectangle 1000 pixels tall is used so that its height never limits the result, and
            // boundingRect reports the size the caption needs with these flags.
            const QRect need = fm.boundingRect(QRect(0, 0, width, 1000), flags, caption);
            QVERIFY2(need.width() <= width,
                     qPrintable(QString("%1: %2 > %3").arg(caption).arg(need.width()).arg(width)));
            // The caption's needed height has to fit within two pixels less than the header's
            // height.
            QVERIFY2(need.height() <= header->height() - 2,
                     qPrintable(QString("%1: %2 > %3").arg(caption).arg(need.height())
                                    .arg(header->height())));
        }
        // Closes the list without a change so that withList can return.
        list->reject();
    }));
}

void TestOzelBarkod::savedDefinitionReadsTheNextScan()
{
    MessageAnswerer answers;
    // Without a definition the code is looked up as it stands.
    m_till.scan(QStringLiteral("2712345012344"));
    QCOMPARE(answers.texts(), QStringList{"Ürün Bulunamadı !"});
    QCOMPARE(m_till.basketLines(), 0);

    QVERIFY(withList([](TFrm_Ozel_Barkod *list) {
        QVERIFY(withCard(list->btnKayitEkle, [](TFrm_OzelBarkod_Kart *card) {
            QCOMPARE(card->windowTitle(), QStringLiteral("Özel Barkod"));
            fill(card, QStringLiteral("27"), QStringLiteral("Miktar"), QStringLiteral("5"),
                 QStringLiteral("5"), QStringLiteral("3"));
            // kaydet returns true when the card saved the record.
            QVERIFY(card->kaydet());
        }));
        QCOMPARE(list->Grid->rowCount(), 1);
    }));
    // Flag, kind and the three lengths in one string: "27", then 1 for Miktar, then 5, 5 and 3
    // joined without separators.
    QCOMPARE(m_till.scalar(QStringLiteral("select isaret_kodu || '/' || fiyat_miktar || '/' || "
                                          "plu_uzunluk || fm_uzunluk || ondalik_uzunluk "
                                          "from ozel_barkod"))
                 .toString(),
             QStringLiteral("27/1/553"));

    // The very next scan reads it: product 12345, quantity 1,234.
    m_till.scan(QStringLiteral("2712345012344"));
    // Still the one message from the first scan, so the second scan raised none.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(m_till.basketLines(), 1);
    QCOMPARE(m_till.scalar(QStringLiteral("select miktar from tmp_satis")).toDouble(), 1.234);
    // The price comes from the product card, not from the barcode, because the definition's kind
    // is quantity.
    QCOMPARE(m_till.scalar(QStringLiteral("select fiyat from tmp_satis")).toDouble(), 10.0);
}

void TestOzelBarkod::unfitStoredDefinitionRefusesTheScan_data()
{
    // Lengths the card never lets through, as another program or an older
    // version may have stored them; the code scanned is 13 characters long.
    QTest::addColumn<int>("plu");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("decimals");
    // 2147483647 plus 2147483647 does not fit in an int.
    QTest::newRow("lengths that overflow") << 2147483647 << 2147483647 << 0;
    QTest::newRow("negative product code length") << -3 << 13 << 0;
    QTest::newRow("negative number length") << 14 << -4 << 0;
    // The two lengths add up to 10, which fits within 13 characters, yet the product code length
    // alone runs far past the end and the number length is negative.
    QTest::newRow("lengths adding up past the end") << 2147483647 << -2147483637 << 0;
}

void TestOzelBarkod::unfitStoredDefinitionRefusesTheScan()
{
    QFETCH(int, plu);
    QFETCH(int, number);
    QFETCH(int, decimals);
    // The unfit lengths go in through addDefinition, because the card would refuse them.
    addDefinition(27, 1, plu, number, decimals);
    MessageAnswerer answers;
    QLineEdit *field = m_till.main()->Ed_Barkod;
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("2712345012344"));
    QTest::keyClick(field, Qt::Key_Return);
    // The scan is refused with this message instead of reading characters outside the code, and no
    // basket line is added.
    QCOMPARE(answers.texts(), QStringList{"Barkod bilgisi özel barkod tanımına uygun değil."});
    QCOMPARE(m_till.basketLines(), 0);
}

void TestOzelBarkod::refusals_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("message");
    // Flag 27 is the one that the test's own addDefinition already holds.
    QTest::newRow("a flag another definition has") << "27" << "Aynı işaret kodlu kayıt mevcut.";
    QTest::newRow("no flag") << "" << "İşaret kodu seçiniz.";
}

void TestOzelBarkod::refusals()
{
    QFETCH(QString, flag);
    QFETCH(QString, message);
    // The existing definition that the first row's flag collides with.
    addDefinition(27, 1, 5, 5, 3);
    MessageAnswerer answers;
    QVERIFY(withList([&](TFrm_Ozel_Barkod *list) {
        QVERIFY(withCard(list->btnKayitEkle, [&](TFrm_OzelBarkod_Kart *card) {
            fill(card, flag, QStringLiteral("Fiyat"), QStringLiteral("5"), QStringLiteral("5"),
                 QStringLiteral("2"));
            // A refused save keeps the card open with focus back on the flag box, so the cashier
            // can correct the flag; İptal then closes it.
            QVERIFY(!card->kaydet());
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.last().text, message);
            QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
            QCOMPARE(answers.last().icon, Msg::Icon::Information);
            QVERIFY(card->isVisible());
            QCOMPARE(card->focusWidget(), card->cbIsaretKodu);
            QTest::mouseClick(card->btnIptal, Qt::LeftButton);
            QVERIFY(!card->isVisible());
        }));
        // After "İptal" the list is as before.
        QCOMPARE(list->Grid->rowCount(), 1);
    }));
    // m_till.scalar does not see Tr_Edit1's uncommitted writes, as gridEditPostsWhenTheRowIsLeft
    // shows, so the count is also taken inside Tr_Edit1 to prove nothing is pending there either.
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from ozel_barkod")).toInt(), 1);
    Query pending(Frm_DataModule->Tr_Edit1, QStringLiteral("select count(*) from ozel_barkod"));
    QCOMPARE(pending.scalar().toInt(), 1);
}

void TestOzelBarkod::editingADefinition_data()
{
    QTest::addColumn<QString>("flag"); // empty: kept
    QTest::addColumn<bool>("refused");
    // Saving with its own flag unchanged finds only itself in the server's count of rows with that
    // flag, and that count of one is not a duplicate.
    QTest::newRow("other columns, same flag: the count is one") << "" << false;
    QTest::newRow("to a free flag") << "25" << false;
    QTest::newRow("to another definition's flag") << "27" << true;
}

void TestOzelBarkod::editingADefinition()
{
    QFETCH(QString, flag);
    QFETCH(bool, refused);
    // Two definitions, so that changing one to the other's flag is a duplicate. The second one,
    // with kind 2, is the one edited.
    addDefinition(27, 1, 5, 5, 3);
    addDefinition(22, 2, 5, 5, 2);
    MessageAnswerer answers;
    QVERIFY(withList([&](TFrm_Ozel_Barkod *list) {
        // Despite its name, row holds the column index of ISARET_KODU. The loop makes the
        // definition with flag 22 the current row, whatever order the grid shows.
        const int row = definitions()->fieldIndex(QStringLiteral("ISARET_KODU"));
        for (int r = 0; r < list->Grid->rowCount(); ++r) {
            if (definitions()->index(r, row).data().toInt() == 22)
                list->Grid->setCurrentRow(r);
        }
        QVERIFY(withCard(list->btnDuzenle, [&](TFrm_OzelBarkod_Kart *card) {
            // The card opened by Düzenle shows the current record: flag 22, kind 2 shown as
            // "Fiyat", 2 decimals.
            QCOMPARE(card->cbIsaretKodu->currentText(), QStringLiteral("22"));
            QCOMPARE(card->cbFiyatMiktar->currentText(), QStringLiteral("Fiyat"));
            QCOMPARE(card->edOndalikUzunluk->text(), QStringLiteral("2"));
            // Only the product code length changes, to 6. The null kind and null lengths leave
            // those fields as loaded, and an empty flag keeps 22.
            fill(card, flag, QString(), QStringLiteral("6"), QString(), QString());
            QCOMPARE(card->kaydet(), !refused);
            // A refused save leaves the card open, so it is cancelled to let withCard return.
            if (refused)
                QTest::mouseClick(card->btnIptal, Qt::LeftButton);
        }));
    }));
    QCOMPARE(answers.count(), refused ? 1 : 0);
    const QString saved = refused || flag.isEmpty() ? QStringLiteral("22") : flag;
    // fiyat_miktar = 2 finds the edited row whatever its flag became. A refusal leaves both its
    // length 5 and its flag 22.
    QCOMPARE(m_till.scalar(QStringLiteral("select plu_uzunluk from ozel_barkod where "
                                          "fiyat_miktar = 2"))
                 .toInt(),
             refused ? 5 : 6);
    QCOMPARE(m_till.scalar(QStringLiteral("select isaret_kodu from ozel_barkod where "
                                          "fiyat_miktar = 2"))
                 .toString(),
             saved);
}

void TestOzelBarkod::deleteDefinition_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes deletes and commits") << true;
    QTest::newRow("No keeps it") << false;
}

void TestOzelBarkod::deleteDefinition()
{
    QFETCH(bool, yes);
    addDefinition(27, 1, 5, 5, 3);
    MessageAnswerer answers;
    // The queued answer replies to the delete confirmation box.
    answers.queue(yes ? QMessageBox::Yes : QMessageBox::No);
    QVERIFY(withList([&](TFrm_Ozel_Barkod *list) {
        QTest::mouseClick(list->btnKayitSil, Qt::LeftButton);
        // The list's grid follows the answer at once: the row is gone after Yes and still there
        // after No.
        QCOMPARE(list->Grid->rowCount(), yes ? 0 : 1);
    }));
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().text, QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"));
    QCOMPARE(answers.last().caption, QStringLiteral("Dikkat"));
    QCOMPARE(answers.last().icon, Msg::Icon::Warning);
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from ozel_barkod")).toInt(),
             yes ? 0 : 1);
    // The next scan follows: without the definition the code is a plain one.
    m_till.scan(QStringLiteral("2712345012344"));
    QCOMPARE(m_till.basketLines(), yes ? 0 : 1);
}

void TestOzelBarkod::deleteOnEmptyList()
{
    MessageAnswerer answers;
    QVERIFY(withList([](TFrm_Ozel_Barkod *list) {
        // Delete with no rows asks nothing and only reports, with the message text as the code has
        // it.
        QTest::mouseClick(list->btnKayitSil, Qt::LeftButton);
    }));
    QCOMPARE(answers.texts(), QStringList{"Kayıt bulunumadı !"});
    QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
}

void TestOzelBarkod::gridEditPostsWhenTheRowIsLeft()
{
    addDefinition(27, 1, 5, 5, 3);
    addDefinition(22, 2, 5, 5, 2);
    MessageAnswerer answers;
    QVERIFY(withList([&](TFrm_Ozel_Barkod *list) {
        GridTableView *view = list->Grid->view();
        // Row 0 is put into edit mode on the flag column through the view itself, the way typing
        // in the grid starts.
        list->Grid->setCurrentRow(0);
        list->Grid->focusColumn(QStringLiteral("ISARET_KODU"));
        view->edit(view->currentIndex());
        QWidget *editor = view->indexWidget(view->currentIndex());
        QVERIFY(editor);
        // Out of 20 to 29 and already used elsewhere: the grid takes it as typed.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("22"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the view commit the editor's text before the row changes.
        QCoreApplication::processEvents();
        // Leaving the row posts the edit, and the dataset is back in Browse state without any
        // message.
        list->Grid->setCurrentRow(1);
        QCOMPARE(definitions()->state(), DataSet::Browse);
    }));
    QCOMPARE(answers.count(), 0);
    // Written in Tr_Edit1, permanent only with its next commit.
    Query pending(Frm_DataModule->Tr_Edit1,
                  QStringLiteral("select count(*) from ozel_barkod where isaret_kodu = 22"));
    // Inside Tr_Edit1 both rows now have flag 22; the committed data still has only the original
    // one.
    QCOMPARE(pending.scalar().toInt(), 2);
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from ozel_barkod where "
                                          "isaret_kodu = 22"))
                 .toInt(),
             1);
}

void TestOzelBarkod::refusedGridValueNeverCrashes()
{
    // Inserted without any lengths, so this row's FM_UZUNLUK is null. That is the empty number
    // cell edited below.
    m_till.execute(QStringLiteral("insert into ozel_barkod (id, isaret_kodu, fiyat_miktar) "
                                  "values (gen_id(gen_ozel_barkod_id, 1), 27, 1)"));
    addDefinition(22, 2, 5, 5, 2);
    MessageAnswerer answers;
    QVERIFY(withList([&](TFrm_Ozel_Barkod *list) {
        GridTableView *view = list->Grid->view();
        auto editCell = [&](int row, const QString &field, const QString &text) {
            list->Grid->setCurrentRow(row);
            list->Grid->focusColumn(field);
            view->edit(view->currentIndex());
            QWidget *editor = view->indexWidget(view->currentIndex());
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            // The view commits the editor's text on its next turn.
            QCoreApplication::processEvents();
        };
        // An empty number cell takes any text; the database refuses it on leaving the row.
        editCell(0, QStringLiteral("FM_UZUNLUK"), QStringLiteral("abc"));
        list->Grid->setCurrentRow(1);
        // Leaving the row after "abc" shows one error with caption "Hata" instead of throwing.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().caption, QStringLiteral("Hata"));
        // Writing into another row tries the refused row again: shown, not thrown.
        editCell(1, QStringLiteral("PLU_UZUNLUK"), QStringLiteral("4"));
        // At least two messages, because the refused row may be reported more than once while the
        // second edit is written.
        QVERIFY(answers.count() >= 2);
        QCOMPARE(answers.last().caption, QStringLiteral("Hata"));
        QVERIFY(list->isVisible());
    }));
    // Closing drops what the database refused; nothing else changed.
    QCOMPARE(definitions()->state(), DataSet::Browse);
    // One row: the row inserted without lengths still has a null FM_UZUNLUK, and PLU length 4 was
    // not written to the other row.
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from ozel_barkod where "
                                          "fm_uzunluk is null or plu_uzunluk = 4"))
                 .toInt(),
             1);
}

void TestOzelBarkod::lengthEditorsKeepTheirRange_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The editor keeps "1" and drops the "2", since 12 is outside 1 to 9.
    QTest::newRow("PLU takes 1 to 9") << "plu" << "12" << "1";
    QTest::newRow("PLU refuses 0") << "plu" << "0" << "";
    QTest::newRow("decimals take 0") << "decimals" << "0" << "0";
    QTest::newRow("decimals refuse 4") << "decimals" << "4" << "";
    QTest::newRow("no letters") << "number" << "a7" << "7";
}

void TestOzelBarkod::lengthEditorsKeepTheirRange()
{
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QVERIFY(withList([&](TFrm_Ozel_Barkod *list) {
        QVERIFY(withCard(list->btnKayitEkle, [&](TFrm_OzelBarkod_Kart *card) {
            // Picks the editor named by the data row; any name other than "plu" or "number" means
            // the decimals editor.
            QLineEdit *e = editor == QLatin1String("plu") ? card->edPluUzunluk
                : editor == QLatin1String("number")       ? card->edFmUzunluk
                                                          : card->edOndalikUzunluk;
            QTest::keyClicks(e, typed);
            QCOMPARE(e->text(), shown);
            QTest::mouseClick(card->btnIptal, Qt::LeftButton);
        }));
    }));
    // After İptal, nothing typed in the card reaches the table.
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from ozel_barkod")).toInt(), 0);
}

QTEST_MAIN(TestOzelBarkod)
#include "tst_ozelbarkod.moc"
