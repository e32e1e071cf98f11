#pragma once

#include "mainform.h"
#include "stockscreens.h"

class ProductScreen;

// What the tests of the bulk product screens share: a shop emptied but for
// two products, the screen opened by its command from the main window, and
// its "Sorgula" pressed.
namespace ProductScreens {

struct Fruit
{
    int elma = 0; // barcode 8690000000017
    int armut = 0; // barcode 8690000000024
};

// Logs in as an administrator, empties the shop and adds ELMA and ARMUT with
// the given purchase and sale prices.
Fruit freshShop(TillFixture &till, double elmaBuy, double elmaSell, double armutBuy,
                double armutSell);

// Runs the main window's command; the screen it opened (current), made active.
template <class Screen>
Screen *openScreen(TillFixture &till, const QString &command, Screen *const &current)
{
    till.main()->runCommand(command);
    if (current)
        StockScreens::activate(current);
    return current;
}

void query(ProductScreen *screen);

} // namespace ProductScreens
