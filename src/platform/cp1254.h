#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows code page 1254 (Turkish), the encoding of settings files and texts
// written by Turkish Windows programs. Qt has no codec for it, so the table
// lives here.
class Cp1254
{
public:
    // Every byte has a character: the seven bytes the code page leaves
    // undefined map to the C1 control of the same value, as Windows does.
    static QString decode(QByteArrayView bytes);

    // Characters outside the code page become '?'; *ok (if given) then
    // reports false.
    static QByteArray encode(QStringView text, bool *ok = nullptr);

    // The character of one byte.
    static char16_t toUnicode(unsigned char byte);
};
