// A settings file as found on disk: read, every key looked up, one value
// changed and the file written again.
#include "fuzzinput.h"
#include "inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzInput::toFile(data, size, QStringLiteral("ini"));
    IniFile ini(path);
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section))
            ini.value(section, key);
    }
    ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"),
                 QStringLiteral("/veri"));
    ini.save();
    // What was written reads back with the changed value.
    if (ini.isReadable()
        && IniFile(path).value(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"))
               != QLatin1String("/veri"))
        __builtin_trap();
    return 0;
}
