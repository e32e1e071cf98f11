// The payment screen's quick-cash keys from the till's settings: the
// standard keys without a setting, an administrator's list typed into
// "Hızlı Para Tuşları" and stored, damaged settings lines left out, and the
// stored keys at work on the payment screen beside the fixed "0,00" and
// "GİRİŞ" keys.
#include "hizli_para.h"
#include "inifile.h"
#include "keybutton.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "quickcash.h"
#include "satis_onay.h"
#include "tillfixture.h"
#include "typing.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The cases share one TillFixture started once. Before each case, init removes the stored key file
// and logs in an administrator, so no case sees another case's saved keys.
class TestQuickCash : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void standardKeysWithoutSetting();
    void administratorAddsAKey();
    void refusedLists_data();
    void refusedLists();
    void cashierMayNotChangeThem();
    void damagedSettingLines_data();
    void damagedSettingLines();

private:
    bool withEditor(const std::function<void(TFrm_Hizli_Para *)> &work);
    static void typeIntoCell(TFrm_Hizli_Para *d, const QString &text, int key);
    static QStringList captionsByRow(TFrm_Satis_Onay *payment);
    static QPushButton *key(TFrm_Satis_Onay *payment, const QString &caption);

    // The one till for every case. initTestCase starts it and adds the 7,25 product that the
    // payment cases scan; the change figures below are computed against that price.
    TillFixture m_till;
};

// The product with barcode 8690000000011 costs 7,25. Every expected change amount in the payment
// cases is the received amount minus 7,25.
void TestQuickCash::initTestCase()
{
    QVERIFY(m_till.start());
    m_till.addProduct("8690000000011", "Ekmek", 7.25);
}

void TestQuickCash::init()
{
    // With the settings file gone, QuickCash::read falls back to the standard keys unless a case
    // writes its own file. Logging in as administrator keeps the editor's menu command usable;
    // cashierMayNotChangeThem logs in as cashier itself.
    QFile::remove(QuickCash::iniPath());
    m_till.loginAs(true);
    m_till.reset();
}

// Opens the quick-cash editor through the main window's menu command and runs work while the
// dialog is shown. If the command is missing or disabled it returns false without running work, so
// QVERIFY(withEditor(...)) fails. The trigger is passed to onNextDialog so the dialog is caught as
// it opens.
bool TestQuickCash::withEditor(const std::function<void(TFrm_Hizli_Para *)> &work)
{
    QAction *command = m_till.main()->menuAction(QStringLiteral("Hızlı Para Tuşları"));
    if (!command || !command->isEnabled())
        return false;
    return TillFixture::onNextDialog<TFrm_Hizli_Para>([command] { command->trigger(); }, work);
}

// Types into whichever widget has focus, after checking that it lies inside the editor's grid,
// i.e. the cell editor opened by btnEkle or by the previous key. The closing key then commits the
// cell: Tab moves from caption to amount, and Return ends the row. A failed QVERIFY here returns
// from this helper only.
void TestQuickCash::typeIntoCell(TFrm_Hizli_Para *d, const QString &text, int key)
{
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor);
    QVERIFY(d->Grid->isAncestorOf(editor));
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key(key));
}

// Groups the keypad buttons by grid row. Within a row, captions keep the order of keypadButtons,
// and QMap yields the rows in ascending order. For example, the standard layout gives three
// strings, the last being "0,00 GİRİŞ 100 TL 200 TL".
QStringList TestQuickCash::captionsByRow(TFrm_Satis_Onay *payment)
{
    // "row: caption caption ..." as the keypad lays the buttons out.
    QMap<int, QStringList> rows;
    for (QPushButton *b : payment->keypadButtons) {
        // The row is read from the grid layout of the button's parent widget. Column and spans are
        // fetched but not used.
        auto *grid = qobject_cast<QGridLayout *>(b->parentWidget()->layout());
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(b), &row, &column, &rowSpan, &columnSpan);
        rows[row] << b->text();
    }
    QStringList out;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        out << it.value().join(QLatin1Char(' '));
    return out;
}

// Returns the first keypad button whose caption matches exactly, or nullptr. A null result is
// passed straight to mouseClick by the callers, so the captions they use must exist.
QPushButton *TestQuickCash::key(TFrm_Satis_Onay *payment, const QString &caption)
{
    for (QPushButton *b : payment->keypadButtons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// With no settings file, the keypad shows the twelve standard keys, five to a row. The fixed 0,00
// and GİRİŞ keys lead the third row, ahead of 100 TL and 200 TL.
void TestQuickCash::standardKeysWithoutSetting()
{
    MessageAnswerer messages;
    m_till.scan("8690000000011");
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *payment) {
        QCOMPARE(captionsByRow(payment),
                 (QStringList{"1 Kr 5 Kr 10 Kr 25 Kr 50 Kr", "1 TL 5 TL 10 TL 20 TL 50 TL",
                              "0,00 GİRİŞ 100 TL 200 TL"}));
        // 5 TL twice and 50 Kr: 10,50 received, 3,25 change on 7,25.
        for (const QString &caption : {"5 TL", "5 TL", "50 Kr"})
            QTest::mouseClick(key(payment, caption), Qt::LeftButton);
        // Quick-cash keys add up: 5 + 5 + 0,50 = 10,50 received, and 10,50 − 7,25 = 3,25 change.
        QCOMPARE(payment->Ed_Alinan->value(), 10.5);
        QCOMPARE(payment->Ed_ParaUstu->text().trimmed(), QString("3,25"));
        // Leaves the payment screen with F3, as each payment case here does.
        QTest::keyClick(payment->Ed_Alinan, Qt::Key_F3);
    }));
    // No message box was raised anywhere along the way.
    QCOMPARE(messages.count(), 0);
}

// Adds a thirteenth key and deletes the first, so the stored list is still twelve keys long. F2
// stores the list and closes the editor.
void TestQuickCash::administratorAddsAKey()
{
    MessageAnswerer messages;
    QVERIFY(withEditor([](TFrm_Hizli_Para *d) {
        // Twelve rows means the editor opened on the standard list, since no file exists yet.
        QCOMPARE(d->Grid->rowCount(), 12);
        QTest::mouseClick(d->btnEkle, Qt::LeftButton);
        // The new row gets its caption, then its amount. The amount is typed without a unit or
        // decimals.
        typeIntoCell(d, "500 TL", Qt::Key_Tab);
        typeIntoCell(d, "500", Qt::Key_Return);
        // The first coin goes: the list is what the shop wants.
        d->Grid->setCurrentCell(0, 0);
        QTest::mouseClick(d->btnSil, Qt::LeftButton);
        QTest::keyClick(d->Grid, Qt::Key_F2);
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(messages.count(), 0);
    // After 1 Kr is deleted, the new key is the twelfth line. It is stored as caption|amount, with
    // the amount written with a point and two decimals. damagedSettingLines shows that a comma
    // ("0,50") is read as well.
    QCOMPARE(IniFile::read(QuickCash::iniPath(), "HizliPara", "Tus12"), QString("500 TL|500.00"));
    const QList<QuickCashAmount> stored = QuickCash::read();
    QCOMPARE(stored.size(), 12);
    QCOMPARE(stored.first(), (QuickCashAmount{"5 Kr", 0.05}));
    QCOMPARE(stored.last(), (QuickCashAmount{"500 TL", 500}));

    m_till.scan("8690000000011");
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *payment) {
        // The twelve stored keys fill rows of five: 5 Kr…1 TL, then 5 TL…100 TL. The last two, 200
        // TL and 500 TL, follow the fixed keys.
        QCOMPARE(captionsByRow(payment),
                 (QStringList{"5 Kr 10 Kr 25 Kr 50 Kr 1 TL", "5 TL 10 TL 20 TL 50 TL 100 TL",
                              "0,00 GİRİŞ 200 TL 500 TL"}));
        QVERIFY(!key(payment, "1 Kr"));
        // Typed amount, then the new key, then the fixed keys keep their rules.
        QTest::keyClicks(payment->Ed_Alinan, "12,34");
        QTest::mouseClick(key(payment, "500 TL"), Qt::LeftButton);
        // A key adds to a typed amount rather than replacing it: 12,34 + 500 = 512,34, and 512,34
        // − 7,25 = 505,09 change.
        QCOMPARE(payment->Ed_Alinan->value(), 512.34);
        QCOMPARE(payment->Ed_ParaUstu->text().trimmed(), QString("505,09"));
        // GİRİŞ keeps the amount and returns focus to the amount field. The focus check is skipped
        // when the screen is not the active window, because hasFocus is then false anyway.
        QTest::mouseClick(key(payment, "GİRİŞ"), Qt::LeftButton);
        QCOMPARE(payment->Ed_Alinan->value(), 512.34);
        QVERIFY(payment->Ed_Alinan->hasFocus() || !payment->isActiveWindow());
        // 0,00 resets the received amount to zero, whatever was typed or added.
        QTest::mouseClick(key(payment, "0,00"), Qt::LeftButton);
        QCOMPARE(payment->Ed_Alinan->value(), 0.0);
        QTest::keyClick(payment->Ed_Alinan, Qt::Key_F3);
    }));
}

// Each row is one new key that the editor must refuse on F2, with a fragment of the message it
// shows. "0,005" fails on its third decimal.
void TestQuickCash::refusedLists_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("amount not a number") << "Bozuk" << "beş" << "bir sayı değil";
    QTest::newRow("amount zero") << "Sıfır" << "0" << "0'dan büyük";
    QTest::newRow("amount negative") << "Eksi" << "-5" << "0'dan büyük";
    QTest::newRow("too many decimals") << "Kuruş" << "0,005" << "en fazla iki ondalık";
    QTest::newRow("no caption") << "" << "5" << "başlığı boş";
    // 5 TL is already in the standard list, so a second 5 TL is a duplicate.
    QTest::newRow("caption twice") << "5 TL" << "5" << "birden fazla";
    // GİRİŞ is not in the list, yet it is refused as a duplicate: the fixed keys' captions count
    // too.
    QTest::newRow("caption of a fixed key") << "GİRİŞ" << "5" << "birden fazla";
}

// After the refusal the editor stays open so the row can be mended. F3 then leaves it without
// storing.
void TestQuickCash::refusedLists()
{
    QFETCH(QString, caption);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    MessageAnswerer messages;
    QVERIFY(withEditor([&](TFrm_Hizli_Para *d) {
        QTest::mouseClick(d->btnEkle, Qt::LeftButton);
        typeIntoCell(d, caption, Qt::Key_Tab);
        typeIntoCell(d, amount, Qt::Key_Return);
        QTest::keyClick(d->Grid, Qt::Key_F2);
        // Exactly one message: the refusal, with no further prompt.
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.contains(message), qPrintable(messages.last().text));
        QVERIFY(d->isVisible()); // to mend the row
        QTest::keyClick(d->Grid, Qt::Key_F3);
    }));
    // Nothing was written: there is still no settings file, and read gives the standard amounts.
    QVERIFY(!QFile::exists(QuickCash::iniPath()));
    QCOMPARE(QuickCash::read(), PaymentMath::standardAmounts());
}

// The menu command is triggered directly instead of through withEditor. messages.texts() is
// compared as a whole list, so the refusal must be the only message and no editor message may
// follow.
void TestQuickCash::cashierMayNotChangeThem()
{
    m_till.loginAs(false);
    MessageAnswerer messages;
    m_till.main()->menuAction(QStringLiteral("Hızlı Para Tuşları"))->trigger();
    QCOMPARE(messages.texts(), QStringList{"Yetkiniz Yok !"});
}

// Each row is the key lines written into the file and the captions read back, in order.
void TestQuickCash::damagedSettingLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("good keys") << QStringList{"Tus1=1 TL|1", "Tus2=Yarım|0,50"}
                               << QStringList{"1 TL", "Yarım"};
    // Dropped lines: Tus2 (no separator), Tus3 (zero amount), Tus5 (empty caption) and Tus6 (a
    // second "1 TL"). With the duplicate, the first occurrence is kept. Tus4's "500.00" shows that
    // a point is read too.
    QTest::newRow("damaged lines left out")
        << QStringList{"Tus1=1 TL|1", "Tus2=yalnız başlık", "Tus3=Sıfır|0", "Tus4=500 TL|500.00",
                       "Tus5=|5", "Tus6=1 TL|2"}
        << QStringList{"1 TL", "500 TL"};
    // When no line survives, read falls back to the full standard list of twelve, not to an empty
    // list.
    QTest::newRow("nothing usable") << QStringList{"Tus1=bozuk", "Tus2=|"}
                                    << QStringList{"1 Kr", "5 Kr", "10 Kr", "25 Kr", "50 Kr",
                                                   "1 TL", "5 TL", "10 TL", "20 TL", "50 TL",
                                                   "100 TL", "200 TL"};
}

void TestQuickCash::damagedSettingLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, captions);
    // The [HizliPara] section is written by hand as UTF-8 with CRLF line ends, so the reader sees
    // the lines exactly as listed, damaged ones included.
    QFile f(QuickCash::iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(("[HizliPara]\r\n" + lines.join("\r\n") + "\r\n").toUtf8());
    f.close();
    QStringList read;
    for (const QuickCashAmount &a : QuickCash::read())
        read << a.caption;
    // Only the captions are compared, in file order.
    QCOMPARE(read, captions);
}

QTEST_MAIN(TestQuickCash)
#include "tst_quickcash.moc"
