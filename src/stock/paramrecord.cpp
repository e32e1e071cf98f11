/*
 * A field list and a parallel value list share their indexes. Every write goes through setValue,
 * which normalizes to the field's kind and emits valueChanged with the upper-case name only on a
 * real change. The open, editing and has-record flags follow a dataset's states: setValue enters
 * editing, which opens the table, and close empties every value. Unknown names throw DbError.
 */
#include "paramrecord.h"

#include "dberror.h"

#include <QDate>
#include <QDateTime>

ParamRecord::ParamRecord(QObject *parent) : QObject(parent) {}

void ParamRecord::addField(const QString &name, Kind kind, int size)
{
    // A second field with the same name in any case is ignored, keeping the first kind and size.
    if (indexOf(name) >= 0)
        return;
    m_fields.append(Field{name.toUpper(), kind, size});
    // m_values grows together with m_fields, so both keep the same indexes.
    m_values.append(QVariant());
}

void ParamRecord::addTextField(const QString &name, int size)
{
    // A size below 1 becomes 1.
    addField(name, Kind::Text, qMax(1, size));
}

void ParamRecord::addIntegerField(const QString &name)
{
    addField(name, Kind::Integer, 0);
}

void ParamRecord::addDateField(const QString &name)
{
    addField(name, Kind::Date, 0);
}

int ParamRecord::indexOf(const QString &name) const
{
    const QString upper = name.toUpper();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name == upper)
            return i;
    }
    return -1;
}

int ParamRecord::requireField(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1 alanı bulunamadı.").arg(name));
    return i;
}

ParamRecord::Field ParamRecord::field(const QString &name) const
{
    return m_fields.at(requireField(name));
}

void ParamRecord::open()
{
    m_open = true;
}

void ParamRecord::close()
{
    m_open = false;
    m_hasRecord = false;
    m_editing = false;
    for (int i = 0; i < m_values.size(); ++i) {
        // Only fields that held something emit, so bound editors are told to empty.
        if (!m_values.at(i).isNull()) {
            m_values[i] = QVariant();
            emit valueChanged(m_fields.at(i).name);
        }
    }
}

void ParamRecord::edit()
{
    if (!m_open)
        open();
    m_hasRecord = true;
    m_editing = true;
}

void ParamRecord::post()
{
    m_editing = false;
}

QVariant ParamRecord::value(const QString &name) const
{
    return m_values.at(requireField(name));
}

QVariant ParamRecord::normalized(const Field &field, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (field.kind) {
    case Kind::Text: {
        // Cut to the field's size: with size 3, "abcdef" keeps "abc", and an empty result becomes
        // null.
        const QString text = value.toString().left(field.size);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Kind::Integer: {
        bool ok = false;
        qlonglong n = 0;
        if (value.typeId() == QMetaType::QString) {
            // Text is trimmed and then parsed whole: " 12 " gives 12, and "12a" gives null.
            n = value.toString().trimmed().toLongLong(&ok);
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            // A double is taken only when it is whole: 3.0 gives 3, and 3.5 gives null.
            ok = d == double(qlonglong(d));
            n = qlonglong(d);
        } else {
            n = value.toLongLong(&ok);
        }
        return ok ? QVariant(n) : QVariant();
    }
    case Kind::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString)
            d = QDate::fromString(value.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
        else
            d = value.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    }
    return {};
}

void ParamRecord::setValue(const QString &name, const QVariant &value)
{
    const int i = requireField(name);
    if (!m_editing)
        edit();
    const QVariant v = normalized(m_fields.at(i), value);
    // An equal value after normalizing means no change and no signal, which also ends a bound
    // editor's echo.
    if (v == m_values.at(i))
        return;
    m_values[i] = v;
    emit valueChanged(m_fields.at(i).name);
}

void ParamRecord::clear(const QString &name)
{
    setValue(name, QVariant());
}

bool ParamRecord::isEmpty(const QString &name) const
{
    return value(name).isNull();
}

QString ParamRecord::text(const QString &name) const
{
    const int i = requireField(name);
    const QVariant &v = m_values.at(i);
    if (v.isNull())
        return {};
    switch (m_fields.at(i).kind) {
    case Kind::Text:
        return v.toString();
    case Kind::Integer:
        return QString::number(v.toLongLong());
    case Kind::Date:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    return {};
}

QVariantMap ParamRecord::values() const
{
    QVariantMap out;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_values.at(i).isNull())
            out.insert(m_fields.at(i).name, m_values.at(i));
    }
    return out;
}
