#pragma once

#include <QMessageBox>
#include <QString>

// The program's message boxes: Turkish captions and button texts, one call
// per kind. While a MessageAnswerer is installed (tests) no box is shown;
// the answerer records it and gives the answer instead.
class Msg
{
public:
    enum class Icon { Information, Warning, Error, Question };

    static void info(const QString &text, const QString &caption = QStringLiteral("Bilgi"));
    static void warning(const QString &text, const QString &caption = QStringLiteral("Uyarı"));
    static void error(const QString &text, const QString &caption = QStringLiteral("Uyarı"));
    // Yes/No question ("Evet"/"Hayır"); true on Yes. Esc or closing the box is No.
    static bool ask(const QString &text, const QString &caption = QStringLiteral("Dikkat"),
                    Icon icon = Icon::Question, bool defaultYes = true);

    // The general form behind the others: any standard buttons, returns the one pressed.
    // details, when given, are shown only on demand (the box's detailed text).
    static QMessageBox::StandardButton show(Icon icon, const QString &caption,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            const QString &details = QString());

    // Turkish text of a standard button ("Tamam", "İptal", "Evet", "Hayır", ...).
    static QString buttonText(QMessageBox::StandardButton button);
    // Keeps a box at least wide enough for its caption beside the title
    // bar's icon and buttons, so a short text does not cut the caption.
    static void fitCaption(QMessageBox &box);
    static int captionWidth(const QString &caption);
    // Gives every standard button of a box its Turkish text.
    static void translateButtons(QMessageBox &box);
};
