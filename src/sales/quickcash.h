#pragma once

#include "paymentmath.h"

#include <QList>
#include <QString>
#include <optional>

// The payment screen's quick-cash amounts as the shop set them, kept in
// "Ayarlar/Kasa.ini", section "HizliPara": "Tus1", "Tus2", ... each
// "caption|amount" (the amount with "," or "." before the decimals). No
// usable key there gives the standard amounts.
class QuickCash
{
public:
    static constexpr int MaxKeys = 20;
    static constexpr double MaxAmount = 1000000;

    static QString iniPath();
    static QList<QuickCashAmount> read();
    // Writes the amounts in place of the stored ones; false when the file
    // cannot be written or the amounts are refused (see problem()).
    static bool write(const QList<QuickCashAmount> &amounts);

    // Why amounts cannot be stored, in Turkish; nothing when they can: each
    // needs a caption without "|" and an amount above 0, at most 1.000.000,
    // with at most two decimals; one to twenty keys; no caption twice.
    static std::optional<QString> problem(const QList<QuickCashAmount> &amounts);
    // A typed amount ("500", "2,50", "1.000,00"); nothing when not a number.
    static std::optional<double> parseAmount(const QString &text);
};
