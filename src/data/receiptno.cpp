/*
 * Hands out receipt numbers from the settings table in the caller's transaction. nextReceiptNumber
 * steps a fixed-length string like an odometer. take() runs the three prepared statements in
 * order: a locking update that returns the stored number, then either an insert of a first row or
 * a store of the stepped number.
 */
#include "receiptno.h"

#include "query.h"

QString nextReceiptNumber(const QString &number)
{
    QString s = number;
    // Walks leftward from the last character, and each break ends the carry. For example, "A9Z"
    // becomes "A9A" with a carry, then "A0A" with a carry, then "B0A".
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
    // Stepping "000000" gives "000001", so the first receipt is 1 in six digits.
    return nextReceiptNumber(QStringLiteral("000000"));
}

ReceiptNumbers::ReceiptNumbers(Transaction *tr)
    : m_lock(tr, QStringLiteral("update tanimlar set fis_no = fis_no "
                                "where id = (select min(id) from tanimlar) "
                                "returning id, fis_no")),
      m_store(tr, QStringLiteral("update tanimlar set fis_no = :N where id = :ID")),
      m_make(tr, QStringLiteral("insert into tanimlar (fis_no) values (:N)"))
{
}

QString ReceiptNumbers::take()
{
    // Updating the row first locks it, so two tills never read the same
    // number: the second waits here and then reads what the first stored.
    m_lock.exec();
    // The update's returning row is read with next(); no affected row, or a null id, means the
    // table has no row yet.
    const bool found = m_lock.rowsAffected() > 0 && m_lock.next() && !m_lock.value(0).isNull();
    const QVariant id = found ? m_lock.value(0) : QVariant();
    const QVariant stored = found ? m_lock.value(1) : QVariant();
    m_lock.close();
    if (!found) {
        // No settings row at all: the sale makes it.
        const QString first = firstReceiptNumber();
        m_make.setParam(QStringLiteral("N"), first);
        m_make.exec();
        return first;
    }
    const QString taken = stored.isNull() || stored.toString().isEmpty()
                              ? firstReceiptNumber()
                              : nextReceiptNumber(stored.toString());
    m_store.setParam(QStringLiteral("N"), taken);
    m_store.setParam(QStringLiteral("ID"), id);
    m_store.exec();
    return taken;
}

QString takeReceiptNumber(Transaction *tr)
{
    return ReceiptNumbers(tr).take();
}
