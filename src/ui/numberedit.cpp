#include "numberedit.h"

#include "formats.h"
#include "numbervalidator.h"

NumberEdit::NumberEdit(QWidget *parent) : NumberEdit(moneyFormat(), parent) {}

NumberEdit::NumberEdit(NumberFormat &format, QWidget *parent) : QLineEdit(parent)
{
    setValidator(new NumberValidator(this));
    setMaxLength(24);
    // QLineEdit tells of the user's edit before the text change: the value is
    // taken on both, so whichever comes first finds it up to date.
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::onTextEdited);
    connect(this, &QLineEdit::textChanged, this, &NumberEdit::onTextChanged);
    connect(this, &QLineEdit::editingFinished, this, &NumberEdit::reformat);
    setNumberFormat(format);
}

void NumberEdit::setNumberFormat(NumberFormat &format)
{
    disconnect(m_formatConnection);
    m_format = &format;
    m_formatConnection = connect(&format, &NumberFormat::changed, this, &NumberEdit::reformat);
    applyAlignment();
    reformat();
}

void NumberEdit::applyAlignment()
{
    setAlignment((m_format->rightAligned() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void NumberEdit::setValue(double value)
{
    const bool changed = m_value != value;
    m_value = value;
    reformat();
    if (changed)
        emit valueChanged(value);
}

void NumberEdit::setNull()
{
    clear();
}

void NumberEdit::onTextEdited(const QString &text)
{
    takeText(text);
    emit valueEdited();
}

void NumberEdit::onTextChanged(const QString &text)
{
    // The field's own re-formatting shows the value rounded; it keeps the value.
    if (m_reformatting)
        return;
    takeText(text);
}

void NumberEdit::takeText(const QString &text)
{
    // Text that is not (yet) a number keeps the last value; focus-out restores it.
    if (text.trimmed().isEmpty()) {
        const bool changed = value() != 0.0;
        m_value.reset();
        if (changed)
            emit valueChanged(0.0);
        return;
    }
    std::optional<double> parsed = NumberFormat::parse(text);
    if (!parsed)
        return;
    if (m_format)
        parsed = m_format->rounded(*parsed);
    const bool changed = value() != *parsed || !m_value;
    m_value = parsed;
    if (changed)
        emit valueChanged(*parsed);
}

void NumberEdit::reformat()
{
    if (!m_format)
        return;
    const QString shown = m_value ? m_format->formatEdit(*m_value) : QString();
    if (text() != shown) {
        const bool atEnd = cursorPosition() == text().size();
        m_reformatting = true;
        setText(shown);
        m_reformatting = false;
        if (atEnd)
            setCursorPosition(shown.size());
    }
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // An unfinished number ("-", "1,2,") is not kept: the field shows its last value.
    reformat();
}
