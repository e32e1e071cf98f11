// The daily rate page as it comes over the network.
#include "barkod_okut.h"
#include "fuzzinput.h"
#include "ratepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromUtf8(FuzzInput::bytes(data, size));
    try {
        RatePage::parse(page);
    } catch (const ConversionError &) {
        // A page whose layout has changed: the rate screen says so.
    }
    return 0;
}
