/*
 * Supplies captions, price columns, formula hints and SQL expressions for the quick price change.
 * Price kinds and Operation numbers serve as the shared keys, so a drop-down's value picks the
 * matching column, hint and expression. The expression leaves the typed value as the parameter :V
 * for the caller to bind.
 */
#include "pricerule.h"

namespace PriceRule {

QList<Choice> priceKinds()
{
    // These numbers must match column(): 1 gives SATIS_FIYAT, 2 gives ALIS_FIYAT.
    return {{1, QStringLiteral("Satış Fiyatı")}, {2, QStringLiteral("Alış Fiyatı")}};
}

QList<Choice> operations()
{
    return {{PercentUp, QStringLiteral("Yüzde Artır (+)")},
            {PercentDown, QStringLiteral("Yüzde Azalt (-)")},
            {Add, QStringLiteral("Matematiksel (+)")},
            {Multiply, QStringLiteral("Matematiksel (*)")},
            {Subtract, QStringLiteral("Matematiksel (-)")},
            {Divide, QStringLiteral("Matematiksel (/)")},
            {Fixed, QStringLiteral("Sabit")}};
}

QString column(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("SATIS_FIYAT");
    case 2: return QStringLiteral("ALIS_FIYAT");
    default: return {};
    }
}

QString hint(int operation)
{
    switch (operation) {
    case PercentUp:
        return QStringLiteral("YeniFiyat=Fiyat+((Fiyat/100)*Değer) Olarak Değiştirir.");
    case PercentDown:
        return QStringLiteral("YeniFiyat=Fiyat-((Fiyat/100)*Değer) Olarak Değiştirir.");
    case Add: return QStringLiteral("YeniFiyat=Fiyat+Değer Olarak Değiştirir.");
    case Multiply: return QStringLiteral("YeniFiyat=Fiyat*Değer Olarak Değiştirir.");
    case Subtract: return QStringLiteral("YeniFiyat=Fiyat-Değer Olarak Değiştirir.");
    case Divide: return QStringLiteral("YeniFiyat=Fiyat/Değer Olarak Değiştirir.");
    case Fixed: return QStringLiteral("YeniFiyat=Değer Olarak Değiştirir.");
    default: return {};
    }
}

QString expression(int operation, const QString &column)
{
    // The column names come from column(), never from input.
    const QString p = QStringLiteral("cast(coalesce(%1, 0) as double precision)").arg(column);
    const QString v = QStringLiteral("cast(:V as double precision)");
    switch (operation) {
    case PercentUp: return QStringLiteral("(%1 + ((%1 / 100) * %2))").arg(p, v);
    case PercentDown: return QStringLiteral("(%1 - ((%1 / 100) * %2))").arg(p, v);
    case Add: return QStringLiteral("(%1 + %2)").arg(p, v);
    case Multiply: return QStringLiteral("(%1 * %2)").arg(p, v);
    case Subtract: return QStringLiteral("(%1 - %2)").arg(p, v);
    case Divide: return QStringLiteral("(%1 / %2)").arg(p, v);
    // Fixed does not read the current price at all; the new price is the bound value alone.
    case Fixed: return v;
    default: return {};
    }
}

} // namespace PriceRule
