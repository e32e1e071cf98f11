#pragma once

#include <QString>

class QRandomGenerator;

// Barcodes the stock card makes up: "869", nine random digits from 0 to 8
// (never 9) and the EAN-13 check digit, thirteen digits in all.
namespace AutoBarcode {

QString make(QRandomGenerator &random);
// With the program's generator, seeded once at start.
QString make();

} // namespace AutoBarcode
