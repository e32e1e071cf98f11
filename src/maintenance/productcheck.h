#pragma once

#include <QString>
#include <QVariant>

class Transaction;

// What a product grid refuses before storing a typed value: a negative or
// oversized price, and a barcode that another product already has (the till
// would pick one of the two at random).
namespace ProductCheck {

// The refusal message for value typed into field of the product with the
// given ID; empty when it may be stored. Barcodes are looked up in tr.
QString refusal(Transaction *tr, const QVariant &productId, const QString &field,
                const QVariant &value);

} // namespace ProductCheck
