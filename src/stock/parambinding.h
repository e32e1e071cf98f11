#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class DateEdit;
class LookupEdit;
class OptionGroup;
class ParamRecord;
class QComboBox;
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
// A drop-down whose items stand for the given values, in order; an item whose
// value is null ("Tümü") empties the field, as does no item at all.
void bind(ParamRecord &record, const QString &field, QComboBox *editor,
          const QList<QVariant> &values);

} // namespace ParamBinding
