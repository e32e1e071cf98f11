#include "cp1254.h"

namespace {

// Bytes 0x80..0x9F; 0 marks a byte without a character of its own.
constexpr char16_t kHigh80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,
};

// The six places where the Turkish page differs from Latin-1 above 0x9F.
char16_t turkishLetter(unsigned char byte)
{
    switch (byte) {
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    default: return byte;
    }
}

int encodeChar(char16_t c)
{
    if (c < 0x80)
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh80[i] == c)
            return 0x80 + i;
    }
    if (c < 0x100) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0xA0)
            return kHigh80[byte - 0x80] == 0 ? byte : -1;
        // Latin-1 letters replaced by Turkish ones have no byte here.
        return turkishLetter(byte) == c ? byte : -1;
    }
    switch (c) {
    case 0x011E: return 0xD0;
    case 0x0130: return 0xDD;
    case 0x015E: return 0xDE;
    case 0x011F: return 0xF0;
    case 0x0131: return 0xFD;
    case 0x015F: return 0xFE;
    default: return -1;
    }
}

} // namespace

char16_t Cp1254::toUnicode(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < 0xA0) {
        const char16_t c = kHigh80[byte - 0x80];
        return c ? c : byte;
    }
    return turkishLetter(byte);
}

QString Cp1254::decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray Cp1254::encode(QStringView text, bool *ok)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool allMapped = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const int byte = encodeChar(c);
        if (byte >= 0) {
            bytes.append(static_cast<char>(byte));
            continue;
        }
        allMapped = false;
        bytes.append('?');
        // One '?' for a character outside the BMP, not one per half.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
    }
    if (ok)
        *ok = allMapped;
    return bytes;
}
