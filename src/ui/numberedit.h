#pragma once

#include <QLineEdit>
#include <QPointer>
#include <optional>

#include "formats.h"

// A money or quantity editor bound to one of the shared number formats. It
// shows its value with the format's decimals and thousands grouping (also while
// editing), reads Turkish input ("1.234,5", "-3"), and re-formats at once when
// the format's decimals change. A typed value is rounded to the format's
// decimals (8,255 with two decimals is 8,26), so what the field shows is what
// it gives; a value set by the program is kept as it is.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr); // money format
    explicit NumberEdit(NumberFormat &format, QWidget *parent = nullptr);

    NumberFormat &numberFormat() const { return *m_format; }
    void setNumberFormat(NumberFormat &format);

    // 0 when the field is empty.
    double value() const { return m_value.value_or(0.0); }
    std::optional<double> valueOrNull() const { return m_value; }
    void setValue(double value);
    // Empties the field (value() then reads 0).
    void setNull();
    bool isEmpty() const { return text().trimmed().isEmpty(); }

signals:
    void valueChanged(double value);
    // The user changed the text (typing, pasting, deleting); value() already
    // holds the new value. Data bindings store on this signal.
    void valueEdited();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onTextChanged(const QString &text);
    void onTextEdited(const QString &text);
    void takeText(const QString &text);
    void reformat();
    void applyAlignment();

    QPointer<NumberFormat> m_format;
    QMetaObject::Connection m_formatConnection;
    std::optional<double> m_value;
    bool m_reformatting = false;
};
