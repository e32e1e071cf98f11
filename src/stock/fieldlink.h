#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class DataSet;
class DateEdit;
class LookupEdit;
class NumberEdit;
class QComboBox;
class QLineEdit;
class QWidget;

// A data-bound editor: it shows one field of a dataset's current row and
// writes what the user types into that field, putting the row into editing.
// When the dataset refuses to edit (read only), the typing is undone at once,
// without a message. Links live as long as their editor.
class FieldLink : public QObject
{
    Q_OBJECT
public:
    static FieldLink *text(DataSet *data, const QString &field, QLineEdit *editor,
                           int maxLength = 0);
    static FieldLink *number(DataSet *data, const QString &field, NumberEdit *editor);
    // A whole number from min to max; the editor refuses anything else.
    static FieldLink *integer(DataSet *data, const QString &field, QLineEdit *editor, int min,
                              int max);
    static FieldLink *lookup(DataSet *data, const QString &field, LookupEdit *editor);
    // A drop-down list whose items stand for the given values, in order.
    static FieldLink *choice(DataSet *data, const QString &field, QComboBox *editor,
                             const QList<QVariant> &values);
    // A date-only field; an empty field shows (and, if the editor allows it,
    // stores) no date.
    static FieldLink *date(DataSet *data, const QString &field, DateEdit *editor);

    QString field() const { return m_field; }
    QWidget *editor() const { return m_editor; }
    // Shows the dataset's value in the editor again.
    void load();

private:
    FieldLink(DataSet *data, const QString &field, QWidget *editor);
    void store();

    QPointer<DataSet> m_data;
    QString m_field;
    QPointer<QWidget> m_editor;
    std::function<QVariant()> m_read;
    std::function<void(const QVariant &)> m_write;
    std::function<bool(const QVariant &)> m_shows;
    bool m_loading = false;
    // Set while the editor's own value goes to the row: the row's echo must
    // not rewrite the text the user is still typing.
    bool m_storing = false;
};
