#pragma once

#include <QByteArray>
#include <optional>

// Reads and sets the Caps Lock state of the keyboard. Only the X11 window
// system is supported; on any other platform both calls do nothing and
// report false.
class CapsLock
{
public:
    static bool isOn();
    // Locks Caps Lock if it is off. Returns whether it is on afterwards.
    static bool switchOn();

    // The same on a named X display (empty: the DISPLAY variable), whatever
    // platform Qt runs on. No value when the display cannot be opened.
    static std::optional<bool> isOnAtDisplay(const QByteArray &display);
    static std::optional<bool> switchOnAtDisplay(const QByteArray &display);
};
