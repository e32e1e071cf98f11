#pragma once

#include <QString>

// The cash drawer hanging on the receipt printer: it opens on the pulse
// command sent raw to the printer's queue (CounterSettings). Opening never
// stands in a sale's way: a failure is told, and the sale stays booked.
class CashDrawer
{
public:
    // Sends the pulse now to the setting's queue, else to the receipt's
    // printer (the default printer); false with a Turkish reason.
    static bool pulse(QString *error);
    // After a completed sale: opens the drawer when the setting is on; a
    // failure is shown as a warning.
    static void afterSale();
    // "Çekmece Aç": opens the drawer, or says why it cannot.
    static void openByCommand();
};
