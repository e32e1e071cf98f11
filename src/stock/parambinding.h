#pragma once

#include <QString>

class DateEdit;
class LookupEdit;
class OptionGroup;
class ParamRecord;
class QLineEdit;

// Binds filter editors to the fields of a parameter record both ways: what
// the user types is stored in the record at once, and a value put into the
// record shows in its editor. A binding ends with its editor.
namespace ParamBinding {

// A text field also gives the editor its maximum length.
void bind(ParamRecord &record, const QString &field, QLineEdit *editor);
void bind(ParamRecord &record, const QString &field, LookupEdit *editor);
void bind(ParamRecord &record, const QString &field, DateEdit *editor);
void bind(ParamRecord &record, const QString &field, OptionGroup *editor);

} // namespace ParamBinding
