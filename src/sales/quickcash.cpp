/*
 * Keeps the quick-cash keys in an INI file under the settings directory, one "caption|amount"
 * value per key, and checks lists through problem(). read() adds keys one at a time and keeps each
 * only while the list so far still passes problem(), so a bad line costs just that key. write()
 * refuses any list problem() rejects and blanks stored keys beyond the new count.
 */
#include "quickcash.h"

#include "inifile.h"
#include "programpaths.h"

#include <QDir>
#include <QLocale>
#include <QSet>
#include <cmath>

namespace {
const QString Section = QStringLiteral("HizliPara");

QString keyName(int i) { return QStringLiteral("Tus%1").arg(i + 1); }

QString amountText(double v)
{
    // "." before the decimals in the file, as other programs write numbers.
    return QString::number(v, 'f', 2);
}
} // namespace

QString QuickCash::iniPath()
{
    return ProgramPaths::settingsDir() + QStringLiteral("/Kasa.ini");
}

std::optional<double> QuickCash::parseAmount(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // "1.000,50" and "1000,50" as typed here, "1000.50" as the file holds it.
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // With no comma present, a dot stays the decimal point, so "1.000" reads as 1, not 1000.
    // isfinite keeps infinities and NaN out even when the conversion reports success.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<QString> QuickCash::problem(const QList<QuickCashAmount> &amounts)
{
    if (amounts.isEmpty())
        return QStringLiteral("En az bir tuş tanımlanmalıdır.");
    if (amounts.size() > MaxKeys)
        return QStringLiteral("En fazla %1 tuş tanımlanabilir.").arg(MaxKeys);
    QSet<QString> seen;
    for (int i = 0; i < amounts.size(); ++i) {
        const QuickCashAmount &a = amounts.at(i);
        const QString caption = a.caption.trimmed();
        if (caption.isEmpty())
            return QStringLiteral("%1. tuşun başlığı boş.").arg(i + 1);
        if (caption.contains(QLatin1Char('|')))
            return QStringLiteral("%1. tuşun başlığında \"|\" olamaz.").arg(i + 1);
        // The two fixed keypad captions count as taken, because keypad() always adds buttons with
        // those captions.
        if (caption == QLatin1String("0,00") || caption == QStringLiteral("GİRİŞ")
            || seen.contains(caption))
            return QStringLiteral("\"%1\" başlığı birden fazla tuşta.").arg(caption);
        seen.insert(caption);
        // The test is written as !(amount > 0) so that a NaN amount is refused too.
        if (!(a.amount > 0) || a.amount > MaxAmount)
            return QStringLiteral("\"%1\" tuşunun tutarı 0'dan büyük ve en fazla 1.000.000 "
                                  "olmalıdır.")
                .arg(caption);
        // Two decimals are checked with a tolerance. An amount of 2.50 gives 250 exactly and
        // passes, while 2.505 lands about 0.5 away from a whole number and is refused.
        if (std::abs(a.amount * 100 - std::round(a.amount * 100)) > 1e-6)
            return QStringLiteral("\"%1\" tuşunun tutarında en fazla iki ondalık olabilir.")
                .arg(caption);
    }
    return std::nullopt;
}

QList<QuickCashAmount> QuickCash::read()
{
    const IniFile ini(iniPath());
    QList<QuickCashAmount> amounts;
    // Keys are read from Tus1 to Tus20. A missing or bar-less value is skipped, and the list
    // closes up around it.
    for (int i = 0; i < MaxKeys; ++i) {
        const QString v = ini.value(Section, keyName(i));
        // The last bar splits the caption from the amount. A caption that still holds a bar is
        // then refused by problem(), dropping that line.
        const qsizetype bar = v.lastIndexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        const std::optional<double> amount = parseAmount(v.mid(bar + 1));
        if (!amount)
            continue;
        // The amount is rounded to cents before the check, so extra decimals are rounded rather
        // than refused. For example, "1,234" becomes 1.23.
        const QuickCashAmount key{v.left(bar).trimmed(), std::round(*amount * 100) / 100};
        QList<QuickCashAmount> withKey = amounts;
        withKey.append(key);
        // A damaged line is left out; the others still count.
        if (!problem(withKey))
            amounts = withKey;
    }
    // An empty result, from a missing file or no usable line, falls back to the standard amounts.
    return amounts.isEmpty() ? PaymentMath::standardAmounts() : amounts;
}

bool QuickCash::write(const QList<QuickCashAmount> &amounts)
{
    if (problem(amounts))
        return false;
    QDir().mkpath(ProgramPaths::settingsDir());
    IniFile ini(iniPath());
    for (int i = 0; i < MaxKeys; ++i) {
        const QString value = i < amounts.size()
                                  ? amounts.at(i).caption.trimmed() + QLatin1Char('|')
                                        + amountText(amounts.at(i).amount)
                                  : QString();
        // Keys beyond the new count are blanked only when the file already has them. A shorter
        // list then leaves no stale keys behind, and read() skips the blank values since they have
        // no bar.
        if (i < amounts.size() || ini.contains(Section, keyName(i)))
            ini.setValue(Section, keyName(i), value);
    }
    // The result is whether the file could be saved. The mkpath result above is not checked, so a
    // missing directory shows up here.
    return ini.save();
}
