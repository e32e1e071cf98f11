/*
 * Each overload first shows the record's current value in the editor. It then connects the
 * editor's change signal to a store lambda that writes into the record, and the record's
 * valueChanged to a show lambda that rewrites the editor. The round trip stops because setValue
 * emits only when the normalized value changes, and each show writes only when the editor differs
 * from the record. store uses the record as context and show uses the editor, so either connection
 * goes with the editor or the record.
 */
#include "parambinding.h"

#include "dateedit.h"
#include "lookupedit.h"
#include "optiongroup.h"
#include "paramrecord.h"

#include <QComboBox>
#include <QLineEdit>

namespace ParamBinding {

void bind(ParamRecord &record, const QString &field, QLineEdit *editor)
{
    const ParamRecord::Field f = record.field(field);
    // Only text fields carry a length; for other kinds the editor keeps no limit.
    if (f.kind == ParamRecord::Kind::Text)
        editor->setMaxLength(f.size);
    editor->setText(record.text(field));
    ParamRecord *r = &record;
    auto store = [r, field](const QString &text) {
        // An emptied editor stores null rather than an empty string.
        r->setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
    };
    auto show = [r, field, editor](const QString &name) {
        // The record emits upper-case names, so the match ignores case; the text check stops an
        // echo after the user's own edit.
        if (name.compare(field, Qt::CaseInsensitive) == 0 && editor->text() != r->text(field))
            editor->setText(r->text(field));
    };
    QObject::connect(editor, &QLineEdit::textChanged, r, store);
    QObject::connect(r, &ParamRecord::valueChanged, editor, show);
}

void bind(ParamRecord &record, const QString &field, LookupEdit *editor)
{
    editor->setKeyValue(record.value(field));
    ParamRecord *r = &record;
    auto store = [r, field](const QVariant &key) { r->setValue(field, key); };
    auto show = [r, field, editor](const QString &name) {
        if (name.compare(field, Qt::CaseInsensitive) == 0
            && !LookupEdit::sameKey(editor->keyValue(), r->value(field)))
            editor->setKeyValue(r->value(field));
    };
    QObject::connect(editor, &LookupEdit::keyValueChanged, r, store);
    QObject::connect(r, &ParamRecord::valueChanged, editor, show);
}

void bind(ParamRecord &record, const QString &field, DateEdit *editor)
{
    // Allowing empty lets a null field show as a blank date.
    editor->setAllowEmpty(true);
    editor->setDateOrNull(record.value(field).toDate());
    ParamRecord *r = &record;
    auto store = [r, field](const QDate &date) {
        // An invalid date from the editor stores null.
        r->setValue(field, date.isValid() ? QVariant(date) : QVariant());
    };
    auto show = [r, field, editor](const QString &name) {
        if (name.compare(field, Qt::CaseInsensitive) != 0)
            return;
        const QDate wanted = r->value(field).toDate();
        if (editor->dateOrNull() != wanted)
            editor->setDateOrNull(wanted);
    };
    QObject::connect(editor, &DateEdit::dateOrNullChanged, r, store);
    QObject::connect(r, &ParamRecord::valueChanged, editor, show);
}

void bind(ParamRecord &record, const QString &field, OptionGroup *editor)
{
    editor->setValue(record.value(field));
    ParamRecord *r = &record;
    auto store = [r, field](const QVariant &value) { r->setValue(field, value); };
    auto show = [r, field, editor](const QString &name) {
        if (name.compare(field, Qt::CaseInsensitive) != 0)
            return;
        const QVariant wanted = r->value(field);
        // Nullness is compared first and then the number, so an int from the group and the
        // qlonglong the record keeps after normalizing count as equal.
        if (editor->value().isNull() != wanted.isNull()
            || editor->value().toLongLong() != wanted.toLongLong())
            editor->setValue(wanted);
    };
    QObject::connect(editor, &OptionGroup::valueChanged, r, store);
    QObject::connect(r, &ParamRecord::valueChanged, editor, show);
}

void bind(ParamRecord &record, const QString &field, QComboBox *editor,
          const QList<QVariant> &values)
{
    ParamRecord *r = &record;
    // Values match as whole numbers; a null, or a value no item has, gives -1, which shows no
    // item.
    auto indexOf = [values](const QVariant &v) -> int {
        if (v.isNull())
            return -1;
        for (int i = 0; i < values.size(); ++i) {
            if (!values.at(i).isNull() && values.at(i).toLongLong() == v.toLongLong())
                return i;
        }
        return -1;
    };
    // Set before the connections are made, so this first selection stores nothing.
    editor->setCurrentIndex(indexOf(record.value(field)));
    auto store = [r, field, values](int index) {
        // With values {null, 1, 2}, index 2 stores 2, while index 0 ("Tümü") and -1 both store
        // null.
        r->setValue(field, index >= 0 && index < values.size() ? values.at(index) : QVariant());
    };
    auto show = [r, field, editor, values, indexOf](const QString &name) {
        if (name.compare(field, Qt::CaseInsensitive) != 0)
            return;
        const int current = editor->currentIndex();
        const QVariant shown =
            current >= 0 && current < values.size() ? values.at(current) : QVariant();
        // "Tümü" and no choice both mean an empty field: leave either shown.
        if (shown.isNull() && r->value(field).isNull())
            return;
        // Reached only when the shown item and the record disagree; with the record null and
        // "Tümü" shown, the return above keeps "Tümü" instead of dropping to index -1.
        const int wanted = indexOf(r->value(field));
        if (current != wanted)
            editor->setCurrentIndex(wanted);
    };
    QObject::connect(editor, &QComboBox::currentIndexChanged, r, store);
    QObject::connect(r, &ParamRecord::valueChanged, editor, show);
}

} // namespace ParamBinding
