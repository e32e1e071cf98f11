/*
 * Base dialog for the list screens. The constructor fixes the size, the flags and modeless mode,
 * and hooks an application-wide event filter. showEvent centres the window on its owner each time
 * it is shown. The builder methods create title strips, command bars and buttons parented to the
 * dialog, and a subclass places them in its own layout; buttons handed to titleStrip or commandBar
 * are reparented into that strip or bar.
 */
#include "listwindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

ListWindow::ListWindow(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(784, 564);
    setModal(false);
    // The filter sits on the application, not on the dialog, so it sees key presses aimed at any
    // child field before that field does.
    qApp->installEventFilter(this);
}

ListWindow::~ListWindow()
{
    // Takes the application-wide filter off as the window goes.
    qApp->removeEventFilter(this);
}

void ListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *owner = parentWidget()) {
        const QRect r = owner->window()->frameGeometry();
        // Centres on the owner's whole top-level window, not on the parent widget itself: an owner
        // frame at (0, 0) sized 1024 by 768 has centre (511, 383), this rect's centre is (391,
        // 281), so the dialog moves to (120, 102).
        move(r.center() - rect().center());
    }
}

QWidget *ListWindow::titleStrip(const QString &title, const QList<QPushButton *> &buttons)
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("titleStrip"));
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(0xC8, 0xC8, 0xC8));
    strip->setPalette(pal);
    auto *h = new QHBoxLayout(strip);
    h->setContentsMargins(6, 4, 6, 4);
    auto *icon = new QLabel(strip);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    auto *text = new QLabel(title, strip);
    text->setObjectName(QStringLiteral("lbTitle"));
    QFont f = text->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    text->setFont(f);
    h->addWidget(icon);
    h->addWidget(text);
    h->addStretch();
    for (QPushButton *b : buttons) {
        // Each button moves into the strip, and because the layout adds it after the stretch it
        // sits at the right edge.
        b->setParent(strip);
        h->addWidget(b);
    }
    return strip;
}

QToolButton *ListWindow::tallButton(const QString &caption, QStyle::StandardPixmap icon,
                                    const QString &name)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(90, 70);
    return b;
}

QToolButton *ListWindow::queryButton()
{
    return tallButton(QStringLiteral("Sorgula"), QStyle::SP_FileDialogContentsView,
                      QStringLiteral("btnSorgula"));
}

QWidget *ListWindow::commandBar(const QList<QPushButton *> &left,
                                const QList<QPushButton *> &right)
{
    auto *bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(254, 213, 71));
    bar->setPalette(pal);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 3, 4, 3);
    for (QPushButton *b : left) {
        b->setParent(bar);
        h->addWidget(b);
    }
    // The stretch takes the free width and pushes the right group to the bar's right edge.
    h->addStretch();
    for (QPushButton *b : right) {
        b->setParent(bar);
        h->addWidget(b);
    }
    return bar;
}

QPushButton *ListWindow::commandButton(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    // Dialog push buttons are auto-default otherwise, so Enter typed in a field could press one of
    // these.
    b->setAutoDefault(false);
    return b;
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Esc closes the screen whichever of its fields has the focus, but not a
    // window opened over it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Only a bare Esc closes; with Shift or another modifier the key goes on to the field.
        if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier) {
            close();
            // Returning true swallows the key so the focused field never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
