/*
 * Keeps the field's empty state as a marker date. With empty allowed, the minimum date is the
 * marker and shows as blank special-value text, and isEmpty, dateOrNull and clear all compare with
 * it or write it. Key handling and a filter on the calendar popup make the marker behave as a
 * blank field.
 */
#include "dateedit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

DateEdit::DateEdit(QWidget *parent) : QDateEdit(QDate::currentDate(), parent)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    setLocale(tr);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    QCalendarWidget *cal = calendarWidget();
    cal->setLocale(tr);
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setGridVisible(true);
    cal->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this,
            [this] { emit dateOrNullChanged(dateOrNull()); });
}

QDate DateEdit::emptyMarker()
{
    return QDate(1900, 1, 1);
}

void DateEdit::setAllowEmpty(bool allow)
{
    // Read before m_allowEmpty changes, because isEmpty is false whenever empty is not allowed.
    const bool wasEmpty = isEmpty();
    m_allowEmpty = allow;
    if (allow) {
        setMinimumDate(emptyMarker());
        // The minimum date shows as this text, i.e. an empty field.
        setSpecialValueText(QStringLiteral(" "));
    } else {
        setSpecialValueText(QString());
        // With the minimum above the marker, an empty field would be held at 1900-01-02, so a
        // field that was empty gets today instead.
        setMinimumDate(QDate(1900, 1, 2));
        if (wasEmpty)
            setDate(QDate::currentDate());
    }
}

bool DateEdit::isEmpty() const
{
    return m_allowEmpty && date() == emptyMarker();
}

QDate DateEdit::dateOrNull() const
{
    return isEmpty() ? QDate() : date();
}

void DateEdit::setDateOrNull(const QDate &date)
{
    if (date.isValid())
        setDate(date);
    else
        clear();
}

void DateEdit::clear()
{
    setDate(m_allowEmpty ? emptyMarker() : QDate::currentDate());
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_allowEmpty && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clear();
        return;
    }
    const bool digit = !event->text().isEmpty() && event->text().at(0).isDigit();
    // Example: after 1 and 5 fill the day, the cursor moves to the month by itself and m_movedOn
    // is set, so the typed dot is eaten instead of skipping past the month.
    if (event->text() == QLatin1String(".") && m_movedOn) {
        m_movedOn = false;
        event->accept();
        return;
    }
    if (isEmpty() && digit) {
        setDate(QDate::currentDate());
        setCurrentSection(QDateTimeEdit::DaySection);
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    // Any other key clears the flag, so a later dot moves on as usual.
    m_movedOn = digit && currentSection() != before;
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // An empty field opens the calendar on the current month, not on 1900.
    if (watched == calendarWidget() && event->type() == QEvent::Show && isEmpty()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}
