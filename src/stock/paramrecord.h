#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// A screen's parameter record: a one-record in-memory table that holds what
// the user typed into the filter editors. Fields are text (with a maximum
// length), integer or date-only; an empty field holds a null value. Values are
// kept in the field's own kind: a text that is too long is cut, an integer
// field takes only whole numbers and a date field only valid dates, anything
// else leaves the field empty.
class ParamRecord : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Text, Integer, Date };
    struct Field
    {
        QString name; // upper case
        Kind kind = Kind::Text;
        int size = 0; // characters of a text field
    };

    explicit ParamRecord(QObject *parent = nullptr);

    void addTextField(const QString &name, int size);
    void addIntegerField(const QString &name);
    void addDateField(const QString &name);
    QList<Field> fields() const { return m_fields; }
    bool hasField(const QString &name) const { return indexOf(name) >= 0; }
    Field field(const QString &name) const;

    // Opening gives an empty table; closing drops its record.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    bool hasRecord() const { return m_hasRecord; }
    // Editing creates the single record when the table is still empty.
    void edit();
    void post();
    bool isEditing() const { return m_editing; }

    // Null when the field is empty. Names are case-insensitive.
    QVariant value(const QString &name) const;
    // Assigning enters editing (opening the table if needed).
    void setValue(const QString &name, const QVariant &value);
    void clear(const QString &name);
    bool isEmpty(const QString &name) const;
    // The field's text: empty, the text itself, the decimal digits of an
    // integer, or a date as day.month.year.
    QString text(const QString &name) const;
    // Every filled field by its upper-case name.
    QVariantMap values() const;

    // Converts a value to a field's kind; null when it does not fit.
    static QVariant normalized(const Field &field, const QVariant &value);

signals:
    void valueChanged(const QString &name);

private:
    int indexOf(const QString &name) const;
    int requireField(const QString &name) const;
    void addField(const QString &name, Kind kind, int size);

    QList<Field> m_fields;
    QList<QVariant> m_values;
    bool m_open = false;
    bool m_hasRecord = false;
    bool m_editing = false;
};
