#pragma once

#include <QString>

// The display format of a text's field tag: "{{FIYAT}}" plain,
// "{{FIYAT_P}}" money, "{{FIYAT_M}}" quantity. The designer reads and
// changes the format of the last tag of a text.
namespace FieldFormat {

enum Kind { Plain, Money, Quantity, None }; // None: the text has no field tag

Kind of(const QString &text);
// The text with its last tag in the given format; unchanged without a tag.
QString with(const QString &text, Kind kind);

} // namespace FieldFormat
