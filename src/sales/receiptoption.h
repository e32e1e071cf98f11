#pragma once

#include <QString>
#include <optional>

// The payment screen's "print when OK is clicked" choice, kept in
// "Ayarlar/Yazdir.ini" (section and key "Yazdir", "True" or "False").
class ReceiptOption
{
public:
    static QString iniPath();
    // The stored choice; nothing for a missing file, section or key, or any
    // other text, so the check box keeps its designed state.
    static std::optional<bool> read();
    // Writes the choice, creating the file (and the folder) when missing.
    // False when the file cannot be written.
    static bool write(bool print);
};
