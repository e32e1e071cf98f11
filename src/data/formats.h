#pragma once

#include <QObject>
#include <QString>
#include <optional>

// A shared number setting for money or quantity fields: every editor and grid
// column that shows money or a quantity reads one of the two instances, and
// repaints when changed() fires (after Para_Ondalik / Miktar_Ondalik).
class NumberFormat : public QObject
{
    Q_OBJECT
public:
    NumberFormat(int maxSetting, bool rightAligned, QObject *parent = nullptr);

    int decimals() const { return m_decimals; }
    int maxSetting() const { return m_maxSetting; }
    bool rightAligned() const { return m_rightAligned; }
    // The format texts of the settings table, e.g. ",0.00 ;-,0.00 ".
    QString displayFormat() const;
    QString editFormat() const;

    // Applies a setting value; values outside 0..maxSetting leave it unchanged.
    // Returns whether the value was accepted.
    bool applySetting(int value);

    // "1.234,50 " (display form, with the trailing blank of the format texts).
    QString format(double value) const;
    // The same without the trailing blank, for editing.
    QString formatEdit(double value) const;
    // Reads a number typed with Turkish separators ("1.234,5", "1234,5", "-3").
    // Dots that group by threes ("1.234") are thousands; any other single
    // "." is taken as a decimal point, so "12.5" from a keypad reads as 12,5.
    static std::optional<double> parse(const QString &text);

    static QString displayFormatFor(int decimals);
    static QString editFormatFor(int decimals);
    // Formats with Turkish grouping and decimal separators, no trailing blank.
    static QString formatNumber(double value, int decimals);
    // Rounds half away from zero at the given decimals, on the number's decimal
    // digits: 8,255 gives 8,26 although its binary value lies just below.
    static double roundTo(double value, int decimals);
    // The value rounded to this format's decimals: what a field shows.
    double rounded(double value) const { return roundTo(value, m_decimals); }

signals:
    void changed();

private:
    int m_decimals = 0;
    int m_maxSetting;
    bool m_rightAligned;
};

// para_ondalik_format and miktar_ondalik_format of the shop data module.
NumberFormat &moneyFormat();
NumberFormat &quantityFormat();
// Amounts that always show two decimals, whatever the money setting
// (",0.00 ;-,0.00 ": the till's totals, the payment and discount screens).
NumberFormat &twoDecimalFormat();

// Turkish display of dates and times (day.month.year, hours:minutes:seconds).
QString formatDate(const class QDate &date);
QString formatTime(const class QTime &time);
QString formatDateTime(const class QDateTime &dt);
