#include "receiptno.h"

QString nextReceiptNumber(const QString &number)
{
    QString s = number;
    for (int i = int(s.size()) - 1; i >= 0; --i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('9')) {
            s[i] = QLatin1Char('0');
        } else if (c == QLatin1Char('Z')) {
            s[i] = QLatin1Char('A');
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('8')) {
            s[i] = QChar(c.unicode() + 1);
            break;
        } else {
            s[i] = QChar(c.unicode() + 1);
            break;
        }
    }
    return s;
}
