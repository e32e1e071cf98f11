#pragma once

#include "dataset.h"

class QString;
class QWidget;

// What the payment, discount and rate screens need of the sales screen: its
// basket, its open totals query, the receipt-number label and the barcode
// field. The main window provides it when it opens the payment screen.
class SaleWindow
{
public:
    virtual ~SaleWindow() = default;

    virtual QWidget *widget() = 0;
    // The basket dataset, opened if it was still closed.
    virtual DataSet *basket() = 0;
    // Reruns the totals query and updates the window's total field.
    virtual void Toplam() = 0;
    // Columns Tutar, iskonto and toplam of the totals query as it stands.
    virtual double totalGross() const = 0;
    virtual double totalDiscount() const = 0;
    virtual double totalToPay() const = 0;
    virtual void showReceiptNumber(const QString &number) = 0;
    // The sale was booked, which emptied this till's basket in the database:
    // the basket and its totals show it empty.
    virtual void basketBooked()
    {
        basket()->fullRefresh();
        Toplam();
    }
    virtual void focusBarcode() = 0;
    // The logged-in user's rights check; shows "Yetkiniz Yok !" when refused.
    virtual bool hasRights() = 0;
};
