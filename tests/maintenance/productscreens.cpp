/*
 * Gives the product screen tests a known shop and a query button press: freshShop logs in, empties
 * the shop, adds ELMA and ARMUT and returns their ids.
 */
#include "productscreens.h"

#include "productscreen.h"

#include <QToolButton>

namespace ProductScreens {

Fruit freshShop(TillFixture &till, double elmaBuy, double elmaSell, double armutBuy,
                double armutSell)
{
    till.loginAs(true);
    StockScreens::clearShop(till);
    Fruit f;
    // Each addProduct result is the product's id, which the tests then match against the grids' ID
    // column.
    f.elma = StockScreens::addProduct(till, QStringLiteral("8690000000017"),
                                      QStringLiteral("ELMA"), elmaBuy, elmaSell);
    f.armut = StockScreens::addProduct(till, QStringLiteral("8690000000024"),
                                       QStringLiteral("ARMUT"), armutBuy, armutSell);
    return f;
}

void query(ProductScreen *screen)
{
    QTest::mouseClick(screen->btnSorgula, Qt::LeftButton);
}

} // namespace ProductScreens
