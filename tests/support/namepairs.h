#pragma once

#include <QStringList>

class Database;

// The products' name pairs as they stand, against what writing them afresh
// from the current names gives (rolled back): the differences, at most a
// few, each as "+" (missing) or "-" (stale) with the product, pair and name.
// Empty when they agree.
QStringList namePairFaults(Database *db);
