#include "receiptno.h"

#include "query.h"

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

QString firstReceiptNumber()
{
    return nextReceiptNumber(QStringLiteral("000000"));
}

QString takeReceiptNumber(Transaction *tr)
{
    // Updating the row first locks it, so two tills never read the same
    // number: the second waits here and then reads what the first stored.
    Query lock(tr, QStringLiteral("update tanimlar set fis_no = fis_no "
                                  "where id = (select min(id) from tanimlar)"));
    lock.exec();
    if (lock.rowsAffected() == 0) {
        // No settings row at all: the sale makes it.
        const QString first = firstReceiptNumber();
        Query make(tr, QStringLiteral("insert into tanimlar (fis_no) values (:N)"));
        make.setParam(QStringLiteral("N"), first);
        make.exec();
        return first;
    }
    Query read(tr, QStringLiteral("select fis_no from tanimlar "
                                  "where id = (select min(id) from tanimlar)"));
    const QVariant stored = read.scalar();
    const QString taken = stored.isNull() || stored.toString().isEmpty()
                              ? firstReceiptNumber()
                              : nextReceiptNumber(stored.toString());
    Query store(tr, QStringLiteral("update tanimlar set fis_no = :N "
                                   "where id = (select min(id) from tanimlar)"));
    store.setParam(QStringLiteral("N"), taken);
    store.exec();
    return taken;
}
