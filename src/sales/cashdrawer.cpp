/*
 * Opens the cash drawer by sending the configured pulse bytes to a printer queue through RawPrint.
 * afterSale and openByCommand both go through pulse and differ only in what they say when the
 * setting is off or sending fails.
 */
#include "cashdrawer.h"

#include "countersettings.h"
#include "msg.h"
#include "rawprint.h"

bool CashDrawer::pulse(QString *error)
{
    const CounterSettings::Drawer drawer = CounterSettings::drawer();
    // An empty pulse means the Komut setting could not be parsed; the text as written is shown
    // back in the reason.
    if (drawer.pulse.isEmpty()) {
        *error = QStringLiteral("çekmece komutu \"%1\" geçersiz (0-255 arası sayılar, "
                                "virgülle ayrılmış olmalı)")
                     .arg(drawer.pulseText);
        return false;
    }
    const QString name = drawer.queue.isEmpty() ? RawPrint::defaultQueue() : drawer.queue;
    return RawPrint::send(name, drawer.pulse, QStringLiteral("Para çekmecesi"), error);
}

void CashDrawer::afterSale()
{
    if (!CounterSettings::drawer().enabled)
        return;
    QString error;
    if (!pulse(&error))
        Msg::warning(
            QStringLiteral("Para çekmecesi açılamadı: %1.\nSatış kaydedildi.").arg(error));
}

void CashDrawer::openByCommand()
{
    if (!CounterSettings::drawer().enabled) {
        Msg::info(QStringLiteral("Para çekmecesi ayarlarda kapalı (Kasa.ini, [Cekmece] "
                                 "Kullan=True)."));
        return;
    }
    QString error;
    if (!pulse(&error))
        Msg::warning(QStringLiteral("Para çekmecesi açılamadı: %1.").arg(error));
}
