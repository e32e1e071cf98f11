/*
 * Makes thirteen-digit barcodes: the prefix 869, nine random digits and the check digit added by
 * Ean13::complete.
 */
#include "autobarcode.h"

#include "ean13.h"

#include <QRandomGenerator>

namespace AutoBarcode {

QString make(QRandomGenerator &random)
{
    QString digits = QStringLiteral("869");
    for (int i = 0; i < 9; ++i)
        digits += QChar('0' + int(random.bounded(9)));
    return Ean13::complete(digits);
}

QString make()
{
    return make(*QRandomGenerator::global());
}

} // namespace AutoBarcode
