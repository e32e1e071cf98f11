#pragma once

#include <QString>

// A short description of a template file for the template browser, read from
// its page set-up: "50×30 mm etiket", "A4 3×7 etiket", "58 mm rulo",
// "A4 yatay". Empty when the file cannot be read.
QString templateKind(const QString &path);
