#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Makes Enter/Return in a window move the focus to the next field, like Tab
// (Shift+Enter moves back). Buttons keep Enter (it presses them), as do
// multi-line text editors, item views and any widget marked with setOptOut().
// The filter watches the application's key events for the window's widgets,
// so it also sees Enter that a child editor would otherwise eat.
class EnterAsTab : public QObject
{
    Q_OBJECT
public:
    // Installs itself for window and is owned by it.
    static EnterAsTab *install(QWidget *window);
    static void setOptOut(QWidget *widget, bool optOut = true);
    static bool isOptedOut(const QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterAsTab(QWidget *window);
    bool handlesEnter(const QWidget *w) const;

    QPointer<QWidget> m_window;
};
