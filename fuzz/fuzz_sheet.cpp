// A workbook picked for the stock import, read through the same readers the
// import screen uses; the kind of file comes from the build (NOLVAR_FUZZ_SUFFIX).
#include "fuzzinput.h"
#include "spreadsheetreader.h"

#include <pthread.h>
#include <sanitizer/common_interface_defs.h>

#include <cstring>

// The .xls reader works in a child process; a fault there is that child's
// end, not a finding: libFuzzer's report on death belongs to this process.
[[maybe_unused]] static const int g_childWithoutReport = pthread_atfork(nullptr, nullptr, [] {
    __sanitizer_set_death_callback(nullptr);
});

// .xlsx and .ods are read in this process, as the program's child reads them:
// a child's coverage never reaches the fuzzer, and the faults of our own code
// behind liborcus (cells, strings, addresses) must end this process to be found.
static bool readHere(const QString &path, SheetCells &cells, QString *error)
{
    if (std::strcmp(NOLVAR_FUZZ_SUFFIX, "xlsx") == 0)
        return spreadsheet::readOrcusHere(path, false, cells, error);
    return spreadsheet::readOrcusHere(path, true, cells, error);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzInput::toFile(data, size, QStringLiteral(NOLVAR_FUZZ_SUFFIX));
    const bool orcus = std::strcmp(NOLVAR_FUZZ_SUFFIX, "xlsx") == 0
        || std::strcmp(NOLVAR_FUZZ_SUFFIX, "ods") == 0;
    QString error;
    if (orcus) {
        SheetCells cells;
        if (readHere(path, cells, &error)) {
            for (int r = 0; r < cells.rowCount(); ++r) {
                for (int c = 0; c < cells.columnCount(); ++c)
                    cells.at(r, c).toString();
            }
        }
        return 0;
    }
    SpreadsheetReader reader;
    if (reader.read(path, &error)) {
        for (int r = 1; r <= reader.rowCount(); ++r) {
            for (int c = 1; c <= reader.columnCount(); ++c)
                reader.cell(r, c).toString();
        }
    }
    return 0;
}
