#pragma once

#include <QString>

// Formats a number with a footer pattern written in the program's format
// notation: "0" and "#" are digit places, "," asks for thousands grouping,
// "." starts the decimals; text in single or double quotes and every other
// character is copied as it stands. The number goes where the first digit
// place is. Shown with "." between thousands and "," before the decimals.
//   formatFooterPattern("Satır :, 0", 2)     -> "Satır : 2"
//   formatFooterPattern(",0.00 ;-,0.00 ", -5) -> "-5,00 "
// A pattern with ";" has a part for negative numbers after it (written with its
// own sign); an empty pattern gives the bare number.
QString formatFooterPattern(const QString &pattern, double value);
