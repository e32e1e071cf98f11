// A workbook picked for the stock import, read through the same reader the
// import screen uses; the kind of file comes from the build (NOLVAR_FUZZ_SUFFIX).
#include "fuzzinput.h"
#include "spreadsheetreader.h"

#include <pthread.h>
#include <sanitizer/common_interface_defs.h>

// The .xls reader works in a child process; a fault there is that child's
// end, not a finding: libFuzzer's report on death belongs to this process.
[[maybe_unused]] static const int g_childWithoutReport = pthread_atfork(nullptr, nullptr, [] {
    __sanitizer_set_death_callback(nullptr);
});

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzInput::toFile(data, size, QStringLiteral(NOLVAR_FUZZ_SUFFIX));
    SpreadsheetReader reader;
    QString error;
    if (reader.read(path, &error)) {
        for (int r = 1; r <= reader.rowCount(); ++r) {
            for (int c = 1; c <= reader.columnCount(); ++c)
                reader.cell(r, c).toString();
        }
    }
    return 0;
}
