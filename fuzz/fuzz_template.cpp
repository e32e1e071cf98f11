// A report template file: the band XML format, or the older header-and-body
// text that still loads. The engine picks the reader the same way.
#include "bandtemplate.h"
#include "fuzzinput.h"
#include "reporttemplate.h"

static void readTemplate(const QByteArray &file)
{
    const QString source = QString::fromUtf8(file);
    if (BandTemplate::isBandXml(source)) {
        BandTemplate band;
        QString error;
        if (BandTemplate::fromXml(source, &band, &error))
            band.toXml();
        return;
    }
    const ReportTemplate t = ReportTemplate::parse(source);
    t.body().size();
    t.warnings().size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    readTemplate(FuzzInput::bytes(data, size));
    return 0;
}
