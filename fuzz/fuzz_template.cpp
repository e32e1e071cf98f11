// A report template file: its page set-up header and its body. The reader
// is called through readTemplate() alone, so another reader can take its
// place here.
#include "fuzzinput.h"
#include "reporttemplate.h"

static void readTemplate(const QByteArray &file)
{
    const ReportTemplate t = ReportTemplate::parse(QString::fromUtf8(file));
    t.body().size();
    t.warnings().size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    readTemplate(FuzzInput::bytes(data, size));
    return 0;
}
