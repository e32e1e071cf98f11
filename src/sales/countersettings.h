#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The till's own settings in "Ayarlar/Kasa.ini" (beside the quick-cash
// keys): the cash drawer and the customer display.
//
//   [Cekmece]       Kullan=True|False   the drawer opens at completion and by its key
//                   Kuyruk=<queue>      the printer queue; empty: the receipt's printer
//                   Komut=27,112,0,25,250   the pulse bytes, decimal, "," or blank between
//   [MusteriEkrani] Kullan=True|False   the customer window on a second screen
//                   Karsilama=<text>    the greeting shown between sales
class CounterSettings
{
public:
    struct Drawer
    {
        bool enabled = false;
        QString queue; // empty: the receipt's printer
        QByteArray pulse;
        QString pulseText; // as written in the file, when it is not a pulse
    };
    struct Display
    {
        bool enabled = false;
        QString greeting;
    };

    static QString iniPath();
    static Drawer drawer();
    static Display display();
    static bool writeDrawer(const Drawer &drawer);
    static bool writeDisplay(const Display &display);

    // ESC p 0 25 250: pin 2, 50 ms on, 500 ms off.
    static QByteArray standardPulse();
    static QString standardGreeting();
    // "27,112,0,25,250" or "27 112 0 25 250"; nothing unless one to 32
    // numbers from 0 to 255.
    static std::optional<QByteArray> parsePulse(const QString &text);
    static QString pulseToText(const QByteArray &pulse);
};
