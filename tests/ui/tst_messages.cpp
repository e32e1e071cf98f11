// Message boxes, the test answerers and the standard error display.
#include "dialoganswerer.h"
#include "errordisplay.h"
#include "messageanswerer.h"
#include "msg.h"
#include "nolvarapplication.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QFontMetrics>
#include <QtTest>
#include <stdexcept>

// Lets Msg::Icon be a data column read with QFETCH.
Q_DECLARE_METATYPE(Msg::Icon)

class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    void kindsHaveTheirCaptionsAndIcons_data();
    void kindsHaveTheirCaptionsAndIcons();
    void queuedAnswersThenDefaults();
    void answerersNest();
    void realBoxHasTurkishButtonsAndDefault_data();
    void realBoxHasTurkishButtonsAndDefault();
    void dialogAnswererMatchesClass();
    void realBoxLeavesRoomForItsCaption_data();
    void realBoxLeavesRoomForItsCaption();
    void engineTextIsOnlyTheDetails();
    void exceptionInSlotIsShownAndScreenStaysUsable();
    void exceptionWithoutMessageGetsGeneralText();
    void guardShowsAndReports();
};

void TestMessages::kindsHaveTheirCaptionsAndIcons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Msg::Icon>("icon");
    QTest::addColumn<bool>("yesNo");
    QTest::newRow("info") << 0 << "Bilgi" << Msg::Icon::Information << false;
    QTest::newRow("warning") << 1 << "Uyarı" << Msg::Icon::Warning << false;
    // Msg::error shows the caption Uyarı; only ErrorDisplay::show uses Hata. Both carry the error
    // icon.
    QTest::newRow("error") << 2 << "Uyarı" << Msg::Icon::Error << false;
    QTest::newRow("ask") << 3 << "Dikkat" << Msg::Icon::Question << true;
    QTest::newRow("error display") << 4 << "Hata" << Msg::Icon::Error << false;
}

void TestMessages::kindsHaveTheirCaptionsAndIcons()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(Msg::Icon, icon);
    QFETCH(bool, yesNo);
    // While this answerer exists, boxes are recorded and answered instead of shown.
    MessageAnswerer answerer;
    const QString text = QStringLiteral("Kayıt bulunamadı !");
    switch (kind) {
    case 0: Msg::info(text); break;
    case 1: Msg::warning(text); break;
    case 2: Msg::error(text); break;
    case 3: Msg::ask(text); break;
    default: ErrorDisplay::show(text); break;
    }
    QCOMPARE(answerer.count(), 1);
    const ShownMessage m = answerer.last();
    QCOMPARE(m.caption, caption);
    QCOMPARE(m.text, text);
    QCOMPARE(m.icon, icon);
    // Only ask offers Yes and No; every other kind has a single Ok.
    QCOMPARE(m.buttons, yesNo ? (QMessageBox::Yes | QMessageBox::No)
                              : QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestMessages::queuedAnswersThenDefaults()
{
    MessageAnswerer answerer;
    // Answers are used in the order queued: No for the first ask, Yes for the second.
    answerer.queueNo();
    answerer.queueYes();
    QVERIFY(!Msg::ask(QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?"),
                      QStringLiteral("Uyarı"), Msg::Icon::Warning));
    QVERIFY(Msg::ask(QStringLiteral("ikinci")));
    QCOMPARE(answerer.pendingAnswers(), 0);
    // Empty queue: Yes.
    QVERIFY(Msg::ask(QStringLiteral("üçüncü")));
    QCOMPARE(answerer.texts(),
             QStringList({QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?"),
                          QStringLiteral("ikinci"), QStringLiteral("üçüncü")}));
    QCOMPARE(answerer.shown().first().caption, QStringLiteral("Uyarı"));
    QCOMPARE(answerer.shown().first().icon, Msg::Icon::Warning);
    // Default button follows the argument.
    Msg::ask(QStringLiteral("x"), QStringLiteral("Dikkat"), Msg::Icon::Warning, false);
    QCOMPARE(answerer.last().defaultButton, QMessageBox::No);
}

void TestMessages::answerersNest()
{
    MessageAnswerer outer;
    {
        MessageAnswerer inner;
        // The newest answerer is the current one, and boxes go only to it.
        QCOMPARE(MessageAnswerer::current(), &inner);
        Msg::info(QStringLiteral("iç"));
        QCOMPARE(inner.count(), 1);
    }
    // Once the inner one is destroyed the outer one is current again, with nothing recorded from
    // the inner scope.
    QCOMPARE(MessageAnswerer::current(), &outer);
    QCOMPARE(outer.count(), 0);
    Msg::info(QStringLiteral("dış"));
    QCOMPARE(outer.texts(), QStringList{QStringLiteral("dış")});
}

void TestMessages::realBoxHasTurkishButtonsAndDefault_data()
{
    QTest::addColumn<bool>("defaultYes");
    QTest::addColumn<bool>("pressYes");
    QTest::newRow("default yes, press no") << true << false;
    QTest::newRow("default no, press yes") << false << true;
}

void TestMessages::realBoxHasTurkishButtonsAndDefault()
{
    QFETCH(bool, defaultYes);
    QFETCH(bool, pressYes);
    QStringList texts;
    QString caption;
    QString defaultText;
    // A real QMessageBox is shown and the callback answers it by clicking a button, after reading
    // its title, button texts and default.
    DialogAnswerer answerer(
        [&](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            QVERIFY(box);
            caption = box->windowTitle();
            for (QAbstractButton *b : box->buttons())
                texts.append(b->text());
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            box->button(pressYes ? QMessageBox::Yes : QMessageBox::No)->click();
        },
        "QMessageBox");
    const bool result = Msg::ask(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                 QStringLiteral("Dikkat"), Msg::Icon::Warning, defaultYes);
    QVERIFY(answerer.done());
    QCOMPARE(result, pressYes);
    QCOMPARE(caption, QStringLiteral("Dikkat"));
    // Sorted because the box's button order is not fixed by this test.
    texts.sort();
    QCOMPARE(texts, QStringList({QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    QCOMPARE(defaultText, defaultYes ? QStringLiteral("Evet") : QStringLiteral("Hayır"));
}

void TestMessages::realBoxLeavesRoomForItsCaption_data()
{
    QTest::addColumn<QString>("caption");
    // One row per caption the program uses.
    for (const char *caption : {"Uyarı", "Bilgi", "Dikkat", "Hata"})
        QTest::newRow(caption) << QString::fromUtf8(caption);
}

// A short message must not cut its caption in the title bar: the box is as
// wide as the caption in a bold title font beside a window icon and three
// title-bar buttons.
void TestMessages::realBoxLeavesRoomForItsCaption()
{
    QFETCH(QString, caption);
    int width = 0;
    DialogAnswerer answerer(
        [&](QDialog *d) {
            width = d->width();
            d->accept();
        },
        "QMessageBox");
    Msg::show(Msg::Icon::Warning, caption, QStringLiteral("Yok"), QMessageBox::Ok,
              QMessageBox::Ok);
    QVERIFY(answerer.done());
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    // The caption's advance in the bold title font plus fixed allowances of 24, 3 * 32 and 16
    // pixels; a caption 40 pixels wide needs 176.
    const int needed = QFontMetrics(title).horizontalAdvance(caption) + 24 + 3 * 32 + 16;
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
}

void TestMessages::engineTextIsOnlyTheDetails()
{
    QString text;
    QString details;
    DialogAnswerer answerer(
        [&](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            text = box->text();
            details = box->detailedText();
            d->accept();
        },
        "QMessageBox");
    // The Turkish sentence becomes the box text and the engine's English goes only into the
    // detailed text.
    ErrorDisplay::show(QStringLiteral("Girilen değer çok büyük."),
                       QStringLiteral("arithmetic exception, numeric overflow"));
    QVERIFY(answerer.done());
    QCOMPARE(text, QStringLiteral("Girilen değer çok büyük."));
    QCOMPARE(details, QStringLiteral("arithmetic exception, numeric overflow"));
}

void TestMessages::dialogAnswererMatchesClass()
{
    // A plain dialog is not a message box: that answerer gives up, the other accepts.
    DialogAnswerer onlyBoxes([](QDialog *d) { d->reject(); }, "QMessageBox", 300);
    DialogAnswerer any([](QDialog *d) { d->accept(); }, {}, 2000);
    QDialog dialog;
    // If no answerer acts, the timer rejects the dialog after 500 ms, so the comparison fails
    // instead of blocking.
    QTimer::singleShot(500, &dialog, &QDialog::reject); // safety net
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(any.done());
    QCOMPARE(any.dialog(), &dialog);
    QTRY_VERIFY(onlyBoxes.timedOut());
    QVERIFY(!onlyBoxes.done());
}

void TestMessages::exceptionInSlotIsShownAndScreenStaysUsable()
{
    MessageAnswerer answerer;
    QWidget screen;
    auto *button = new QPushButton(QStringLiteral("Sil"), &screen);
    int clicks = 0;
    // The handler throws on every click; the test expects the exception to be caught and shown,
    // not to end the program.
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++clicks;
        throw std::runtime_error("Hareket gören kayıt silinemez ! (ç ğ ı ö ş ü)");
    });
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.last().caption, QStringLiteral("Hata"));
    QCOMPARE(answerer.last().icon, Msg::Icon::Error);
    // The box text is the exception's what() with its Turkish letters intact.
    QCOMPARE(answerer.last().text,
             QStringLiteral("Hareket gören kayıt silinemez ! (ç ğ ı ö ş ü)"));

    // Still usable: the next click runs the handler again; a timer's error is shown too.
    QVERIFY(screen.isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QTimer::singleShot(0, &screen, [] { throw std::logic_error("zamanlayıcı"); });
    // Three boxes: two from the clicks and one from the timer's logic_error.
    QTRY_COMPARE(answerer.count(), 3);
    QCOMPARE(answerer.last().text, QStringLiteral("zamanlayıcı"));
}

void TestMessages::exceptionWithoutMessageGetsGeneralText()
{
    MessageAnswerer answerer;
    // An int is thrown, so there is no message to show and the general unknown-error text is used.
    QTimer::singleShot(0, qApp, [] { throw 42; });
    QTRY_COMPARE(answerer.count(), 1);
    QCOMPARE(answerer.last().text, ErrorDisplay::unknownErrorText());
    QVERIFY(!answerer.last().text.isEmpty());
}

void TestMessages::guardShowsAndReports()
{
    MessageAnswerer answerer;
    // guard returns true and shows nothing when the lambda does not throw; when it throws, it
    // returns false and shows what().
    QVERIFY(ErrorDisplay::guard([] {}));
    QCOMPARE(answerer.count(), 0);
    QVERIFY(!ErrorDisplay::guard([] { throw std::runtime_error("bağlantı koptu"); }));
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("bağlantı koptu")});
}

int main(int argc, char **argv)
{
    // Runs under the program's own application class rather than the plain one QTEST_MAIN would
    // create.
    NolvarApplication app(argc, argv);
    TestMessages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_messages.moc"
