#pragma once

#include <QDateTimeEdit>

// Date-and-time editor in Turkish form (dd.MM.yyyy HH:mm:ss) with a calendar
// drop-down; it may be empty: Delete empties it, and typing a digit into an
// empty field starts from today at midnight. A value typed with its
// separators ("13.12.2026 14:05:00") reads as typed: a separator after a
// section that was left by itself is not taken as a second move.
class DateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit DateTimeEdit(QWidget *parent = nullptr);

    bool isEmpty() const;
    // An invalid QDateTime when empty.
    QDateTime dateTimeOrNull() const;
    // An invalid value empties the field.
    void setDateTimeOrNull(const QDateTime &value);
    void clear() override;
    // The editor's own buttons: now, and today at midnight.
    void setNow();
    void setToday();

signals:
    void dateTimeOrNullChanged(const QDateTime &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Tab leaves an empty field instead of walking through its hidden sections.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QDateTime emptyMarker();

    bool m_movedOn = false;
};
