#pragma once

#include <QObject>

// What happens at the counter that other pieces follow (the cash drawer, the
// customer display): one program-wide sender.
class SaleEvents : public QObject
{
    Q_OBJECT
public:
    static SaleEvents *instance();

signals:
    // A sale was booked: the amount paid for, the amount received (0 when
    // none was typed) and the change given.
    void saleCompleted(double toPay, double received, double change);
};
