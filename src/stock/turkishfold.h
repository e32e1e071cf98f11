#pragma once

#include <QString>

// How the product searches compare texts. The program keeps Caps Lock on, so
// a Turkish keyboard types "İ" where the stored name has "i", and the
// database raises "i" to "I". A search folds both sides the same way: letters
// are raised as the database's UPPER raises WIN1254 text, and the four i's
// (i, ı, İ, I) all become "I". "%" and "_" are left alone.
namespace TurkishFold {

// The typed side: the text as the database side folds a stored value.
QString text(const QString &typed);
// The stored side: an SQL expression folding a column, e.g.
// "replace(upper(stok_adi), 'İ', 'I')".
QString column(const QString &columnExpression);

} // namespace TurkishFold
