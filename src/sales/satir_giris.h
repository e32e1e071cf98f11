#pragma once

#include <QDialog>

class DataSet;
class NumberEdit;
class NumberFormat;
class KeyButton;
class QLabel;

// The quantity and price dialogs are twins: a number field bound to one
// column of the selected basket line. Typing puts the line into editing;
// confirming posts it (which books it and recomputes the totals), cancelling
// drops what was typed. A value the shop must never book (zero or negative
// quantity, negative price, an overflowing line) is refused with a message
// and the dialog stays open for correction. There is no close box and Esc
// does nothing.
class LineValueDialog : public QDialog
{
    Q_OBJECT
public:
    LineValueDialog(DataSet *basket, const QString &field, NumberFormat &format,
                    const QString &caption, const QString &band, QWidget *parent = nullptr);

    NumberEdit *numberField() const { return m_edit; }
    KeyButton *okButton() const { return m_ok; }
    KeyButton *cancelButton() const { return m_cancel; }

public slots:
    void confirm();
    void cancelEdit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Why the typed value cannot be booked on the line; empty when it can.
    QString refusal(double typed) const;

    DataSet *m_basket;
    QString m_field;
    NumberEdit *m_edit;
    KeyButton *m_ok;
    KeyButton *m_cancel;
    bool m_done = false;
    bool m_typed = false;
};

class TFrm_MiktarGiris : public LineValueDialog
{
    Q_OBJECT
public:
    explicit TFrm_MiktarGiris(DataSet *basket, QWidget *parent = nullptr);
};

class TFrm_FiyatGiris : public LineValueDialog
{
    Q_OBJECT
public:
    explicit TFrm_FiyatGiris(DataSet *basket, QWidget *parent = nullptr);
};
