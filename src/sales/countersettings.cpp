/*
 * Reads and writes the till's Kasa.ini in the program's settings folder, one section at a time.
 * Each read opens the file anew, so a change on disk is seen by the next call, and a missing or
 * unusable key falls back to a default: off, the standard pulse or the standard greeting. Each
 * write creates the settings folder if needed, sets its own section's keys and returns what save
 * returns.
 */
#include "countersettings.h"

#include "inifile.h"
#include "programpaths.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace {
const QString DrawerSection = QStringLiteral("Cekmece");
const QString DisplaySection = QStringLiteral("MusteriEkrani");

bool isTrue(const QString &v)
{
    // Only "True" in any letter case, or "1", counts as on; any other text is off.
    return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1");
}

QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }
} // namespace

QString CounterSettings::iniPath()
{
    return ProgramPaths::settingsDir() + QStringLiteral("/Kasa.ini");
}

QByteArray CounterSettings::standardPulse()
{
    return QByteArray::fromHex("1b700019fa");
}

QString CounterSettings::standardGreeting() { return QStringLiteral("Hoş geldiniz"); }

std::optional<QByteArray> CounterSettings::parsePulse(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    // Commas, semicolons and whitespace, in any mix and number, separate the values. Empty pieces
    // are dropped, so "27,,112" reads as two numbers.
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 32)
        return std::nullopt;
    QByteArray bytes;
    for (const QString &p : parts) {
        bool ok = false;
        // Base 10 only, so a piece like "0x1b" makes the whole text invalid, and so does "-1"
        // through the range check.
        const int v = p.toInt(&ok, 10);
        if (!ok || v < 0 || v > 255)
            return std::nullopt;
        bytes.append(char(v));
    }
    return bytes;
}

QString CounterSettings::pulseToText(const QByteArray &pulse)
{
    QStringList parts;
    // Going through quint8 keeps bytes above 127 positive, so a byte of 250 is written as "250"
    // and not as a negative number.
    for (const char c : pulse)
        parts << QString::number(quint8(c));
    return parts.join(QLatin1Char(','));
}

CounterSettings::Drawer CounterSettings::drawer()
{
    const IniFile ini(iniPath());
    Drawer d;
    d.enabled = isTrue(ini.value(DrawerSection, QStringLiteral("Kullan")));
    d.queue = ini.value(DrawerSection, QStringLiteral("Kuyruk")).trimmed();
    const QString command = ini.value(DrawerSection, QStringLiteral("Komut"));
    // Three outcomes: an empty or blank Komut gives the standard pulse, a valid one gives its
    // bytes, and an invalid one leaves pulse empty.
    if (command.trimmed().isEmpty()) {
        d.pulse = standardPulse();
    } else if (const std::optional<QByteArray> pulse = parsePulse(command)) {
        d.pulse = *pulse;
    } else {
        d.pulseText = command; // refused when used, with the text shown
    }
    return d;
}

CounterSettings::Display CounterSettings::display()
{
    const IniFile ini(iniPath());
    Display d;
    d.enabled = isTrue(ini.value(DisplaySection, QStringLiteral("Kullan")));
    // contains is checked so that an empty Karsilama written in the file keeps an empty greeting;
    // only a missing key gives the standard one.
    d.greeting = ini.contains(DisplaySection, QStringLiteral("Karsilama"))
                     ? ini.value(DisplaySection, QStringLiteral("Karsilama"))
                     : standardGreeting();
    return d;
}

bool CounterSettings::writeDrawer(const Drawer &drawer)
{
    QDir().mkpath(ProgramPaths::settingsDir());
    IniFile ini(iniPath());
    ini.setValue(DrawerSection, QStringLiteral("Kullan"), boolText(drawer.enabled));
    ini.setValue(DrawerSection, QStringLiteral("Kuyruk"), drawer.queue);
    // A drawer read from an unparsable Komut writes that text back unchanged, so saving the other
    // drawer settings does not lose it.
    ini.setValue(DrawerSection, QStringLiteral("Komut"),
                 drawer.pulse.isEmpty() ? drawer.pulseText : pulseToText(drawer.pulse));
    return ini.save();
}

bool CounterSettings::writeDisplay(const Display &display)
{
    QDir().mkpath(ProgramPaths::settingsDir());
    IniFile ini(iniPath());
    ini.setValue(DisplaySection, QStringLiteral("Kullan"), boolText(display.enabled));
    ini.setValue(DisplaySection, QStringLiteral("Karsilama"), display.greeting);
    return ini.save();
}
