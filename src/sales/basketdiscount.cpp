#include "basketdiscount.h"

#include "dataset.h"

std::optional<double> BasketDiscount::amountRate(double amount, double gross)
{
    if (gross == 0)
        return std::nullopt;
    return amount / gross * 100.0;
}

void BasketDiscount::applyRate(DataSet *basket, double rate)
{
    if (!basket->isOpen())
        basket->open();
    basket->fetchAll();
    for (int row = 0; row < basket->recordCount(); ++row) {
        basket->setCurrentRow(row);
        try {
            basket->edit();
            basket->setValue(QStringLiteral("ISK_ORAN"), rate);
            basket->post();
        } catch (...) {
            basket->cancel();
            throw;
        }
    }
}

void BasketDiscount::touchCurrent(DataSet *basket)
{
    if (!basket->isOpen() || basket->isEmpty() || basket->currentRow() < 0)
        return;
    try {
        basket->edit();
        basket->post();
    } catch (...) {
        basket->cancel();
        throw;
    }
}
