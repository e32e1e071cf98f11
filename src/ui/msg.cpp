/*
 * Every box goes through show: while a MessageAnswerer is current the box is only handed to it;
 * otherwise a QMessageBox is built over the active window, given Turkish button texts and a width
 * that fits its caption, then run modally. info, warning and error are fixed Ok presets of show,
 * and ask turns a Yes/No result into a bool.
 */
#include "msg.h"

#include "messageanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace {

QMessageBox::Icon boxIcon(Msg::Icon icon)
{
    switch (icon) {
    case Msg::Icon::Information: return QMessageBox::Information;
    case Msg::Icon::Warning: return QMessageBox::Warning;
    case Msg::Icon::Error: return QMessageBox::Critical;
    case Msg::Icon::Question: return QMessageBox::Question;
    }
    // Reached only for a value outside the enum's four.
    return QMessageBox::NoIcon;
}

} // namespace

void Msg::info(const QString &text, const QString &caption)
{
    show(Icon::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Msg::warning(const QString &text, const QString &caption)
{
    show(Icon::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Msg::error(const QString &text, const QString &caption)
{
    show(Icon::Error, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool Msg::ask(const QString &text, const QString &caption, Icon icon, bool defaultYes)
{
    return show(icon, caption, text, QMessageBox::Yes | QMessageBox::No,
                defaultYes ? QMessageBox::Yes : QMessageBox::No)
        == QMessageBox::Yes;
}

QMessageBox::StandardButton Msg::show(Icon icon, const QString &caption, const QString &text,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton,
                                      const QString &details)
{
    // The answerer's reply is returned as it is, without the check below against the offered
    // buttons.
    if (MessageAnswerer *answerer = MessageAnswerer::current())
        return answerer->answer({caption, text, details, icon, buttons, defaultButton});

    QMessageBox box(boxIcon(icon), caption, text, buttons, QApplication::activeWindow());
    if (!details.isEmpty())
        box.setDetailedText(details);
    translateButtons(box);
    fitCaption(box);
    box.setDefaultButton(defaultButton);
    // Esc answers No on a question, like closing the box.
    if (buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    // exec returns the StandardButton value of the standard button pressed.
    const int result = box.exec();
    const auto pressed = static_cast<QMessageBox::StandardButton>(result);
    // Any result that is not an offered button, such as closing a box, becomes No when No is
    // offered, else the default, so ask reads a closed box as No.
    if (!buttons.testFlag(pressed))
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : defaultButton;
    return pressed;
}

int Msg::captionWidth(const QString &caption)
{
    // Window managers draw captions in a bold title font and put an icon and
    // up to three buttons beside it; Qt's own allowance (50 pixels) cuts
    // "Uyarı" on a box with a short text.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    // Bold to match the title font that window managers draw.
    font.setBold(true);
    // Fixed allowance for the title bar's icon and buttons: a caption 40 pixels wide asks for 200.
    constexpr int kTitleBarExtras = 160;
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarExtras;
}

void Msg::fitCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    // The box fixes its own size from its layout when shown, so the width is
    // asked for by a spacer row across the whole layout.
    const QMargins m = grid->contentsMargins();
    // The spacer sits inside the margins, so they are taken off: 200 with margins of 11 each gives
    // 178.
    const int width = captionWidth(box.windowTitle()) - m.left() - m.right();
    // A zero-height spacer in a new bottom row spanning all columns (at least one) widens the box
    // without adding height.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
}

QString Msg::buttonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return QStringLiteral("Tamam");
    case QMessageBox::Cancel: return QStringLiteral("İptal");
    case QMessageBox::Yes: return QStringLiteral("Evet");
    case QMessageBox::No: return QStringLiteral("Hayır");
    case QMessageBox::YesToAll: return QStringLiteral("Tümüne Evet");
    case QMessageBox::NoToAll: return QStringLiteral("Tümüne Hayır");
    case QMessageBox::Abort: return QStringLiteral("Durdur");
    case QMessageBox::Retry: return QStringLiteral("Yeniden Dene");
    case QMessageBox::Ignore: return QStringLiteral("Yoksay");
    case QMessageBox::Close: return QStringLiteral("Kapat");
    case QMessageBox::Save: return QStringLiteral("Kaydet");
    // Other buttons get an empty text, which translateButtons leaves unchanged.
    default: return {};
    }
}

void Msg::translateButtons(QMessageBox &box)
{
    for (QAbstractButton *b : box.buttons()) {
        // Custom buttons map to NoButton, whose empty text keeps their own label.
        const QString t = buttonText(box.standardButton(b));
        if (!t.isEmpty())
            b->setText(t);
    }
}
