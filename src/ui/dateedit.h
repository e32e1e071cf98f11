#pragma once

#include <QDateEdit>

// Date editor in Turkish form (dd.MM.yyyy) with a calendar drop-down. With
// setAllowEmpty(true) the field can be empty (filters): Delete empties it and
// typing a digit into an empty field starts from today's date. A date typed
// with its dots ("15.03.2024") reads as typed: the dot after a section that
// was already left by itself is not taken as a second move.
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    void setAllowEmpty(bool allow);
    bool allowEmpty() const { return m_allowEmpty; }
    bool isEmpty() const;
    // An invalid QDate when empty.
    QDate dateOrNull() const;
    // An invalid date empties the field (or sets today when empty is not allowed).
    void setDateOrNull(const QDate &date);
    void clear() override;

signals:
    void dateOrNullChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QDate emptyMarker();

    bool m_allowEmpty = false;
    // The last digit filled its section and the cursor went on by itself.
    bool m_movedOn = false;
};
