#pragma once

#include <QByteArray>
#include <QString>

// Sends bytes unchanged to a printer queue of the local print system
// (CUPS), as one raw job: no filter, no driver, no page layout. Used for
// printer commands such as the pulse that opens a cash drawer.
class RawPrint
{
public:
    // The print system's default queue; empty when there is none.
    static QString defaultQueue();
    // False, with a Turkish reason in *error, when the job was not taken.
    static bool send(const QString &queue, const QByteArray &bytes, const QString &title,
                     QString *error = nullptr);
};
