// The scale barcode reader: what the cashier scans against a definition as
// it may stand in OZEL_BARKOD. The first sixteen bytes give the definition
// (four integers), the rest is the scanned text.
#include "barkod_okut.h"
#include "fuzzinput.h"

#include <cstring>

static int takeInt(const QByteArray &in, int at)
{
    qint32 v = 0;
    if (in.size() >= at + 4)
        std::memcpy(&v, in.constData() + at, sizeof v);
    return v;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in = FuzzInput::bytes(data, size);
    SpecialBarcodeDef def;
    def.fiyatMiktar = takeInt(in, 0);
    def.pluLength = takeInt(in, 4);
    def.numberLength = takeInt(in, 8);
    def.decimals = takeInt(in, 12);
    const QString text = BarkodOkut::withoutTrailingSpace(QString::fromUtf8(in.mid(16)));
    try {
        if (BarkodOkut::isReadable(text))
            BarkodOkut::flagOf(text);
        SpecialBarcode out;
        BarkodOkut::parseSpecial(text, def, out);
    } catch (const ConversionError &) {
        // A number that is not one: the till shows the message.
    }
    return 0;
}
