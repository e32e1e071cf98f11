/*
 * Date-and-time editor that may always be empty. The minimum date-time is a marker shown as blank
 * text, and isEmpty, dateTimeOrNull, clear and setDateTimeOrNull all work through it. Key
 * handling, Tab and the calendar popup are adjusted so that an empty field behaves as blank rather
 * than as the marker's date.
 */
#include "datetimeedit.h"

#include <QCalendarWidget>
#include <QKeyEvent>

DateTimeEdit::DateTimeEdit(QWidget *parent) : QDateTimeEdit(parent)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    setLocale(tr);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    setCalendarPopup(true);
    setMinimumDateTime(emptyMarker());
    // The minimum shows as this text, i.e. an empty field.
    setSpecialValueText(QStringLiteral(" "));
    // Starts filled with today at midnight rather than empty.
    setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    QCalendarWidget *cal = calendarWidget();
    cal->setLocale(tr);
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setGridVisible(true);
    cal->installEventFilter(this);
    connect(this, &QDateTimeEdit::dateTimeChanged, this,
            [this] { emit dateTimeOrNullChanged(dateTimeOrNull()); });
}

QDateTime DateTimeEdit::emptyMarker()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

bool DateTimeEdit::isEmpty() const
{
    return dateTime() == emptyMarker();
}

QDateTime DateTimeEdit::dateTimeOrNull() const
{
    return isEmpty() ? QDateTime() : dateTime();
}

void DateTimeEdit::setDateTimeOrNull(const QDateTime &value)
{
    // Values at or before the marker empty the field. For example, 1899-12-31 would otherwise be
    // held at the minimum, which shows blank anyway.
    if (value.isValid() && value > emptyMarker())
        setDateTime(value);
    else
        clear();
}

void DateTimeEdit::clear()
{
    setDateTime(emptyMarker());
}

void DateTimeEdit::setNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Milliseconds are dropped so the value matches what the HH:mm:ss display can show.
    setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(),
                                            now.time().second())));
}

void DateTimeEdit::setToday()
{
    setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void DateTimeEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clear();
        return;
    }
    const QString text = event->text();
    const bool digit = !text.isEmpty() && text.at(0).isDigit();
    // Space counts as a separator too, for the gap between the date and the time.
    const bool separator = text == QLatin1String(".") || text == QLatin1String(":")
                           || text == QLatin1String(" ");
    if (separator && m_movedOn) {
        m_movedOn = false;
        event->accept();
        return;
    }
    if (isEmpty() && digit) {
        setToday();
        setCurrentSection(QDateTimeEdit::DaySection);
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    const Section before = currentSection();
    QDateTimeEdit::keyPressEvent(event);
    // Set only when a digit moved the cursor to another section; any other key clears it, so a
    // later separator moves as normal.
    m_movedOn = digit && currentSection() != before;
}

bool DateTimeEdit::focusNextPrevChild(bool next)
{
    // Calling QWidget's version skips QDateTimeEdit's stepping through sections.
    if (isEmpty())
        return QWidget::focusNextPrevChild(next);
    return QDateTimeEdit::focusNextPrevChild(next);
}

bool DateTimeEdit::eventFilter(QObject *watched, QEvent *event)
{
    // An empty field opens the calendar on the current month, not on 1900.
    if (watched == calendarWidget() && event->type() == QEvent::Show && isEmpty()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateTimeEdit::eventFilter(watched, event);
}
