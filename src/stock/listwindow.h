#pragma once

#include <QDialog>
#include <QList>
#include <QStyle>

class QPushButton;
class QToolButton;

// What the back-office list screens share: a modeless window kept on top,
// fixed at 784 by 564, centred on its owner, closed by Esc from any of its
// fields (keyboard preview), with a grey title strip and tall buttons that
// carry a picture above the caption.
class ListWindow : public QDialog
{
    Q_OBJECT
public:
    ListWindow(const QString &caption, QWidget *parent);
    ~ListWindow() override;

    // The grey strip: an icon, the bold title and, at the right, buttons.
    QWidget *titleStrip(const QString &title, const QList<QPushButton *> &buttons);
    // A tall button, picture above the caption; not a tab stop.
    QToolButton *tallButton(const QString &caption, QStyle::StandardPixmap icon,
                            const QString &name);
    // The tall "Sorgula" button of the filter panels.
    QToolButton *queryButton();
    // The yellow command bar: the buttons at the left, then those at the right.
    QWidget *commandBar(const QList<QPushButton *> &left, const QList<QPushButton *> &right);
    // A flat command button of the bars; not a tab stop.
    QPushButton *commandButton(const QString &caption, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
