// The settings screen on a logged-in till: decimals and the receipt number
// typed and saved take effect (formats at once, the number at the next
// login); a decimals text that is no whole number is refused and the screen
// stays; "İptal" changes nothing.
#include "appfixture.h"
#include "datamodul.h"
#include "formats.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "tanimlar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// init logs in on a fresh AppFixture for every test, so values saved by one test never reach the
// next. m_form is parented to m_main, which fixes the order of teardown.
class TestTanimlar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savedValues_data();
    void savedValues();
    void notWholeNumberIsRefused_data();
    void notWholeNumberIsRefused();
    void cancelChangesNothing();
    void receiptNumberTakesEffectAtNextLogin();

private:
    void openScreen();
    static void retype(QWidget *editor, const QString &text);
    QString storedRow();

    std::unique_ptr<AppFixture> m_fx;
    TFrm_Ana_Form *m_main = nullptr;
    std::unique_ptr<TFrm_Tanimlar> m_form;
};

void TestTanimlar::init()
{
    m_fx = std::make_unique<AppFixture>();
    m_main = m_fx->login();
    QVERIFY(m_main);
}

void TestTanimlar::cleanup()
{
    // The form is deleted before the main window. Deleting a child first detaches it from its
    // parent; deleting the parent first would delete the form and leave the unique_ptr to delete
    // it again.
    m_form.reset();
    delete m_main;
    m_main = nullptr;
    m_fx.reset();
}

void TestTanimlar::openScreen()
{
    // The screen is made active and the test waits for it, because the focus checks and the key
    // clicks only work once it has keyboard focus.
    m_form = std::make_unique<TFrm_Tanimlar>(m_main);
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// Edits a field the way a user would. A combo box is edited through its line edit. Select-all plus
// Delete clears the old text, then the new text is typed. The closing Tab moves focus on, which is
// what the focus checks after each retype and the validation on leaving a field depend on.
void TestTanimlar::retype(QWidget *editor, const QString &text)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (auto *box = qobject_cast<QComboBox *>(editor))
        line = box->lineEdit();
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Tab);
}

// Money decimals come first and quantity decimals second, the reverse of the screen's order, and a
// null receipt number shows as '-'. So quantity "1", money "3" and receipt "000100" read back as
// "3|1|000100".
QString TestTanimlar::storedRow()
{
    return m_fx->shopScalar(QStringLiteral(
                                "select para_ondalik || '|' || miktar_ondalik || '|' || "
                                "coalesce(fis_no, '-') from tanimlar"))
        .toString();
}

// The "blanks around" row shows that spaces around a number are accepted, " 0 " is stored as 0,
// and an empty receipt number is stored as null. In the "money 9" row, the quantity format takes 4
// while the money format keeps 2.
void TestTanimlar::savedValues_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("quantityDecimals");
    QTest::addColumn<int>("moneyDecimals");
    QTest::newRow("offered values") << "1" << "3" << "000100" << "3|1|000100" << 1 << 3;
    QTest::newRow("blanks around") << " 0 " << "6" << "" << "6|0|-" << 0 << 6;
    // Stored as typed; the formats keep what they had (3 and 2 at login).
    QTest::newRow("quantity 5") << "5" << "2" << "A1" << "2|5|A1" << 3 << 2;
    QTest::newRow("money 9") << "4" << "9" << "000007" << "9|4|000007" << 4 << 2;
}

void TestTanimlar::savedValues()
{
    QFETCH(QString, quantity);
    QFETCH(QString, money);
    QFETCH(QString, receipt);
    QFETCH(QString, stored);
    QFETCH(int, quantityDecimals);
    QFETCH(int, moneyDecimals);
    // Money decimals are 2 at login because the fixture sets them in tanimlar.
    QCOMPARE(moneyFormat().decimals(), 2);
    openScreen();
    QCOMPARE(m_form->cbMiktarOndalik->currentText(), QStringLiteral("3"));
    QCOMPARE(m_form->cbParaOndalik->currentText(), QStringLiteral("2"));
    // Focus starts on quantity decimals, and Tab goes from quantity to money to receipt number;
    // each hasFocus check relies on the Tab that retype sends.
    QVERIFY(m_form->cbMiktarOndalik->hasFocus());
    retype(m_form->cbMiktarOndalik, quantity);
    QVERIFY(m_form->cbParaOndalik->hasFocus());
    retype(m_form->cbParaOndalik, money);
    QVERIFY(m_form->edFisNo->hasFocus());
    retype(m_form->edFisNo, receipt);
    // MessageAnswerer records every message box shown from here on. A valid save must show none
    // and must close the screen as accepted.
    MessageAnswerer answers;
    QTest::mouseClick(m_form->btnKaydet, Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(storedRow(), stored);
    QCOMPARE(quantityFormat().decimals(), quantityDecimals);
    QCOMPARE(moneyFormat().decimals(), moneyDecimals);
}

void TestTanimlar::notWholeNumberIsRefused_data()
{
    // Each row has exactly one bad value; "too large" has more digits than fit in an int.
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("money");
    QTest::newRow("decimal comma") << "2,5" << "2";
    QTest::newRow("letters") << "3" << "iki";
    QTest::newRow("empty") << "" << "2";
    QTest::newRow("too large") << "3" << "99999999999";
}

void TestTanimlar::notWholeNumberIsRefused()
{
    QFETCH(QString, quantity);
    QFETCH(QString, money);
    // The stored row is read before the screen opens, so the refusal can be checked against it.
    const QString before = storedRow();
    openScreen();
    retype(m_form->cbMiktarOndalik, quantity);
    retype(m_form->cbParaOndalik, money);
    MessageAnswerer answers;
    QTest::mouseClick(m_form->btnKaydet, Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    const QString refusal = QStringLiteral("Ondalık hane sayısı tam sayı olmalıdır");
    QVERIFY2(answers.last().text.startsWith(refusal), qPrintable(answers.last().text));
    // After a refusal the screen stays open, so the user can correct the value and save again
    // without reopening it.
    QVERIFY(m_form->isVisible());
    QCOMPARE(storedRow(), before);
    // Corrected, it saves.
    retype(m_form->cbMiktarOndalik, QStringLiteral("1"));
    retype(m_form->cbParaOndalik, QStringLiteral("1"));
    QTest::mouseClick(m_form->btnKaydet, Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    QVERIFY(storedRow().startsWith(QStringLiteral("1|1|")));
}

void TestTanimlar::cancelChangesNothing()
{
    // İptal must discard the typed money decimals and receipt number and leave the money format at
    // its login value of 2.
    const QString before = storedRow();
    openScreen();
    retype(m_form->cbParaOndalik, QStringLiteral("5"));
    retype(m_form->edFisNo, QStringLiteral("000500"));
    QTest::mouseClick(m_form->btnIptal, Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(storedRow(), before);
    QCOMPARE(moneyFormat().decimals(), 2);
}

void TestTanimlar::receiptNumberTakesEffectAtNextLogin()
{
    // Saving a receipt number does not change the label on the running main window. After a new
    // login the label shows the number that follows the saved one, so "000100" gives "000101".
    openScreen();
    retype(m_form->edFisNo, QStringLiteral("000100"));
    QTest::mouseClick(m_form->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_main->lb_fisno->text(), QStringLiteral("000001"));
    // The form goes first, for the same parent reason as in cleanup.
    m_form.reset();
    delete m_main;
    m_main = m_fx->login();
    QVERIFY(m_main);
    QCOMPARE(m_main->lb_fisno->text(), QStringLiteral("000101"));
}

QTEST_MAIN(TestTanimlar)
#include "tst_tanimlar.moc"
