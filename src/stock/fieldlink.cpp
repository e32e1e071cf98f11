/*
 * Binds one dataset field to one editor widget through three functions that each factory installs
 * for its kind of editor. m_read turns the editor's content into a QVariant, null when empty.
 * m_write shows a value, and m_shows tells whether the editor already shows it. The constructor
 * reloads the editor on every row, state, reset or data change of the dataset, and each factory
 * connects the editor's user-edit signal to store, which writes into the current row. The
 * m_loading and m_storing flags keep the two directions from feeding each other, and each factory
 * ends with load so a new editor shows the current row at once.
 */
#include "fieldlink.h"

#include "dataset.h"
#include "dateedit.h"
#include "errordisplay.h"
#include "gridcolumn.h"
#include "lookupedit.h"
#include "numberedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace {

// Empty, or digits whose number lies in the range; nothing else can be typed.
class IntRangeValidator : public QValidator
{
public:
    IntRangeValidator(int min, int max, QObject *parent)
        : QValidator(parent), m_min(min), m_max(max)
    {
    }

    // Returning Invalid rather than Intermediate makes QLineEdit refuse the keystroke itself, so a
    // prefix outside the range cannot be typed either: with min 10 and max 99, a first digit "1"
    // is refused because 1 is below 10.
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Acceptable;
        // Only ASCII digits pass, so a sign, space or other digit script is refused before toInt
        // is asked.
        for (const QChar c : std::as_const(input)) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        }
        bool ok = false;
        // Digits beyond int's range, such as "99999999999", leave ok false and are refused.
        const int n = input.toInt(&ok);
        return ok && n >= m_min && n <= m_max ? Acceptable : Invalid;
    }

private:
    int m_min;
    int m_max;
};

} // namespace

// The editor is the QObject parent, so the link is deleted with its editor; the QPointer members
// turn null if the dataset or editor goes first.
FieldLink::FieldLink(DataSet *data, const QString &field, QWidget *editor)
    : QObject(editor), m_data(data), m_field(field), m_editor(editor)
{
    auto reload = [this] { load(); };
    connect(data, &DataSet::currentRowChanged, this, reload);
    connect(data, &DataSet::stateChanged, this, reload);
    connect(data, &QAbstractItemModel::modelReset, this, reload);
    connect(data, &QAbstractItemModel::dataChanged, this, reload);
}

void FieldLink::load()
{
    // m_storing stops the dataChanged and stateChanged signals raised by store's own setValue from
    // rewriting the text being typed.
    if (!m_data || !m_editor || m_loading || m_storing)
        return;
    QVariant v;
    // With no open dataset, field or current row, v stays an invalid QVariant and the editor is
    // cleared.
    if (m_data->isOpen() && m_data->hasField(m_field) && m_data->currentRow() >= 0)
        v = m_data->value(m_field);
    // An editor already showing the value is left alone, so typing keeps its cursor.
    if (m_shows(v))
        return;
    // The editor's setter may emit the signal connected to store; with m_loading set, store
    // returns at once instead of writing the loaded value back.
    m_loading = true;
    m_write(v);
    m_loading = false;
}

void FieldLink::store()
{
    if (m_loading || !m_data)
        return;
    // With no row to write into, the typing is replaced by what load shows, which is an empty
    // editor.
    if (!m_data->isOpen() || m_data->currentRow() < 0 || !m_data->hasField(m_field)) {
        load();
        return;
    }
    const QVariant v = m_read();
    m_storing = true;
    ErrorDisplay::guard([&] { m_data->setValue(m_field, v); });
    m_storing = false;
    if (!m_data->isEditing())
        load(); // refused: the editor goes back to the row's value
}

FieldLink *FieldLink::text(DataSet *data, const QString &field, QLineEdit *editor, int maxLength)
{
    auto *link = new FieldLink(data, field, editor);
    if (maxLength > 0)
        editor->setMaxLength(maxLength);
    link->m_read = [editor]() -> QVariant {
        // Empty text is stored as null, not as an empty string.
        return editor->text().isEmpty() ? QVariant() : QVariant(editor->text());
    };
    link->m_write = [editor](const QVariant &v) { editor->setText(v.toString()); };
    // A null value compares as empty text here, so an empty editor counts as showing null.
    link->m_shows = [editor](const QVariant &v) { return editor->text() == v.toString(); };
    connect(editor, &QLineEdit::textEdited, link, &FieldLink::store);
    link->load();
    return link;
}

FieldLink *FieldLink::number(DataSet *data, const QString &field, NumberEdit *editor)
{
    auto *link = new FieldLink(data, field, editor);
    link->m_read = [editor]() -> QVariant {
        const auto v = editor->valueOrNull();
        return v ? QVariant(*v) : QVariant();
    };
    link->m_write = [editor](const QVariant &v) {
        if (isNullValue(v))
            editor->setNull();
        else
            editor->setValue(v.toDouble());
    };
    link->m_shows = [editor](const QVariant &v) {
        const auto shown = editor->valueOrNull();
        if (isNullValue(v))
            return !shown.has_value();
        // The shown double must equal the field's value exactly, or the editor is rewritten.
        return shown.has_value() && *shown == v.toDouble();
    };
    // Not textEdited: it comes before the editor has read the new text.
    connect(editor, &NumberEdit::valueEdited, link, &FieldLink::store);
    link->load();
    return link;
}

FieldLink *FieldLink::integer(DataSet *data, const QString &field, QLineEdit *editor, int min,
                              int max)
{
    auto *link = new FieldLink(data, field, editor);
    // The validator is parented to the editor and is deleted with it.
    editor->setValidator(new IntRangeValidator(min, max, editor));
    link->m_read = [editor]() -> QVariant {
        bool ok = false;
        // Empty text fails toInt and is stored as null.
        const int n = editor->text().toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    };
    link->m_write = [editor](const QVariant &v) {
        editor->setText(isNullValue(v) ? QString() : QString::number(v.toLongLong()));
    };
    link->m_shows = [editor](const QVariant &v) {
        if (isNullValue(v))
            return editor->text().isEmpty();
        return editor->text() == QString::number(v.toLongLong());
    };
    connect(editor, &QLineEdit::textEdited, link, &FieldLink::store);
    link->load();
    return link;
}

FieldLink *FieldLink::lookup(DataSet *data, const QString &field, LookupEdit *editor)
{
    auto *link = new FieldLink(data, field, editor);
    link->m_read = [editor] { return editor->keyValue(); };
    link->m_write = [editor](const QVariant &v) { editor->setKeyValue(v); };
    link->m_shows = [editor](const QVariant &v) {
        if (isNullValue(v))
            return editor->isEmpty();
        return LookupEdit::sameKey(editor->keyValue(), v);
    };
    connect(editor, &LookupEdit::keyValueChanged, link, &FieldLink::store);
    link->load();
    return link;
}

FieldLink *FieldLink::choice(DataSet *data, const QString &field, QComboBox *editor,
                             const QList<QVariant> &values)
{
    auto *link = new FieldLink(data, field, editor);
    // A null value, or one matching no entry by LookupEdit::sameKey, gives -1, which QComboBox
    // shows as no selection.
    auto indexOf = [values](const QVariant &v) -> int {
        if (isNullValue(v))
            return -1;
        for (int i = 0; i < values.size(); ++i) {
            if (LookupEdit::sameKey(values.at(i), v))
                return i;
        }
        return -1;
    };
    link->m_read = [editor, values]() -> QVariant {
        const int i = editor->currentIndex();
        // An item past the end of values, or no selection, reads as null.
        return i >= 0 && i < values.size() ? values.at(i) : QVariant();
    };
    link->m_write = [editor, indexOf](const QVariant &v) { editor->setCurrentIndex(indexOf(v)); };
    link->m_shows = [editor, indexOf](const QVariant &v) {
        return editor->currentIndex() == indexOf(v);
    };
    // activated is emitted only by a user choice, not by setCurrentIndex in m_write, so loading
    // never stores.
    connect(editor, &QComboBox::activated, link, &FieldLink::store);
    link->load();
    return link;
}

FieldLink *FieldLink::date(DataSet *data, const QString &field, DateEdit *editor)
{
    auto *link = new FieldLink(data, field, editor);
    link->m_read = [editor]() -> QVariant {
        const QDate d = editor->dateOrNull();
        return d.isValid() ? QVariant(d) : QVariant();
    };
    link->m_write = [editor](const QVariant &v) {
        editor->setDateOrNull(isNullValue(v) ? QDate() : v.toDate());
    };
    link->m_shows = [editor](const QVariant &v) {
        const QDate wanted = isNullValue(v) ? QDate() : v.toDate();
        // When the editor cannot be empty, a null field counts as already shown, so load leaves
        // the editor's date as it is instead of forcing an empty one.
        return editor->dateOrNull() == wanted || (!wanted.isValid() && !editor->allowEmpty());
    };
    connect(editor, &DateEdit::dateOrNullChanged, link, &FieldLink::store);
    link->load();
    return link;
}
