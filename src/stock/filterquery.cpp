/*
 * Turns a FilterQuery into SQL plus named parameters from a map of typed values, and opens a
 * DataSet on the result; a FilterQuery is base text, an ordered list of conditions and a tail. The
 * builder methods only append a condition or set the tail, returning *this for chaining. build
 * walks the conditions in the order they were added and skips those whose fields are empty. It
 * joins the rest with " where " and then " and ", and adds the tail with the chosen text. Typed
 * values never enter the SQL text: each becomes a :FIELD placeholder with its value in params. run
 * is the usual entry point and reopens the list on a fresh statement.
 */
#include "filterquery.h"

#include "cp1254.h"
#include "dataset.h"
#include "paramrecord.h"
#include "turkishfold.h"

#include <QDate>

namespace FilterText {

// The typed text is folded by TurkishFold::text and then wrapped in %, so the match may lie
// anywhere in the column.
QString containsPattern(const QString &text)
{
    return QLatin1Char('%') + TurkishFold::text(text) + QLatin1Char('%');
}

// The engine would refuse to convert a character outside WIN1254. The
// engine's WIN1254 lacks the florin sign that Windows' code page has.
bool fitsShopText(const QString &text)
{
    bool ok = true;
    Cp1254::encode(text, &ok);
    return ok && !text.contains(QChar(0x0192));
}

} // namespace FilterText

// A case-insensitive linear search in which the first match wins; a missing name gives an invalid
// QVariant.
QVariant BuiltStatement::param(const QString &name) const
{
    for (const auto &p : params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    }
    return {};
}

QStringList BuiltStatement::paramNames() const
{
    QStringList names;
    for (const auto &p : params)
        names << p.first;
    return names;
}

// Fragments are joined with no separator, so each fragment must bring its own spaces.
FilterQuery::FilterQuery(const QStringList &baseFragments) : m_base(baseFragments.join(QString()))
{
}

FilterQuery &FilterQuery::contains(const QString &field, const QString &column)
{
    // The column is stored trimmed twice: once wrapped in the fold expression and once bare, for
    // the upper() form that build may choose instead.
    const QString expression = TurkishFold::column(column.trimmed()) + QStringLiteral(" LIKE");
    m_conditions.append(
        {FilterCondition::Kind::Contains, field.toUpper(), expression, {}, column.trimmed()});
    return *this;
}

FilterQuery &FilterQuery::foldOnlyForI()
{
    m_foldOnlyForI = true;
    return *this;
}

FilterQuery &FilterQuery::number(const QString &field, const QString &expression)
{
    // The field name is upper-cased to meet the upper-cased keys of build's values map.
    m_conditions.append({FilterCondition::Kind::Number, field.toUpper(), expression, {}});
    return *this;
}

FilterQuery &FilterQuery::text(const QString &field, const QString &expression)
{
    m_conditions.append({FilterCondition::Kind::Text, field.toUpper(), expression, {}});
    return *this;
}

FilterQuery &FilterQuery::always(const QString &expression)
{
    // An Always condition has no field, so build never skips it.
    m_conditions.append({FilterCondition::Kind::Always, {}, expression, {}});
    return *this;
}

FilterQuery &FilterQuery::dayRange(const QString &firstField, const QString &lastField,
                                   const QString &expression)
{
    m_conditions.append(
        {FilterCondition::Kind::DayRange, firstField.toUpper(), expression, lastField.toUpper()});
    return *this;
}

FilterQuery &FilterQuery::tail(const QString &prefix, const QString &choiceField,
                               const QMap<qlonglong, QString> &choices, const QString &suffix)
{
    // Each call replaces the whole tail, including any earlier choice map.
    m_tailPrefix = prefix;
    m_choiceField = choiceField.toUpper();
    m_choices = choices;
    m_tailSuffix = suffix;
    return *this;
}

namespace {

// Null, invalid or empty-string values count as not filled; a 0 converts to "0" and counts as
// filled.
bool filled(const QVariantMap &values, const QString &field)
{
    const QVariant v = values.value(field);
    return !v.isNull() && v.isValid() && !v.toString().isEmpty();
}

// Text that cannot be sent still gives a valid statement that returns no rows, instead of dropping
// the condition and listing everything.
const QString kNeverMatches = QStringLiteral("1 = 0");

} // namespace

BuiltStatement FilterQuery::build(const QVariantMap &given) const
{
    // Field names are matched without regard to letter case.
    QVariantMap values;
    // If two keys differ only in case, the one later in the map's order overwrites the other.
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        values.insert(it.key().toUpper(), it.value());

    BuiltStatement out;
    QString sql = m_base;
    QString separator = QStringLiteral(" where ");
    bool endsInParam = false;
    for (const FilterCondition &c : m_conditions) {
        const QString placeholder = QLatin1Char(':') + c.field;
        const QString expr = c.expression.trimmed();
        QString fragment;
        switch (c.kind) {
        case FilterCondition::Kind::Contains: {
            if (!filled(values, c.field))
                continue;
            const QString typed = values.value(c.field).toString();
            if (!FilterText::fitsShopText(typed)) {
                fragment = kNeverMatches;
                break;
            }
            const QString pattern = FilterText::containsPattern(typed);
            // With foldOnlyForI set and no 'I' in the folded pattern, plain upper(column) replaces
            // the full fold expression.
            const bool raiseOnly = m_foldOnlyForI && !pattern.contains(QLatin1Char('I'));
            fragment = (raiseOnly ? QStringLiteral("upper(%1) LIKE").arg(c.column) : expr)
                + QLatin1Char(' ') + placeholder;
            out.params.append({c.field, pattern});
            break;
        }
        case FilterCondition::Kind::Number: {
            if (!filled(values, c.field))
                continue;
            bool ok = false;
            // A value that is not a whole number, such as "12a", drops the condition instead of
            // matching nothing.
            const qlonglong n = values.value(c.field).toLongLong(&ok);
            if (!ok)
                continue;
            fragment = expr + QLatin1Char(' ') + placeholder;
            out.params.append({c.field, n});
            break;
        }
        case FilterCondition::Kind::Text: {
            if (!filled(values, c.field))
                continue;
            const QString typed = values.value(c.field).toString();
            if (!FilterText::fitsShopText(typed)) {
                fragment = kNeverMatches;
                break;
            }
            fragment = expr + QLatin1Char(' ') + placeholder;
            out.params.append({c.field, typed});
            break;
        }
        case FilterCondition::Kind::DayRange: {
            const QDate first = values.value(c.field).toDate();
            const QDate last = values.value(c.lastField).toDate();
            if (!first.isValid() || !last.isValid())
                continue; // one end alone is no condition at all
            fragment = expr + QLatin1Char(' ') + placeholder + QStringLiteral(" and :")
                + c.lastField;
            out.params.append({c.field, first});
            out.params.append({c.lastField, last});
            break;
        }
        case FilterCondition::Kind::Always:
            fragment = expr;
            break;
        }
        sql += separator + fragment;
        separator = QStringLiteral(" and ");
        // Set after every fragment except kNeverMatches, Always fragments included, and false when
        // no condition was written.
        endsInParam = fragment != kNeverMatches;
    }

    QString tailText = m_tailPrefix;
    // A choice number missing from m_choices adds an empty string through QMap::value's default.
    if (!m_choiceField.isEmpty() && filled(values, m_choiceField)) {
        bool ok = false;
        const qlonglong choice = values.value(m_choiceField).toLongLong(&ok);
        if (ok)
            tailText += m_choices.value(choice);
    }
    tailText += m_tailSuffix;
    // The tail follows the last text directly; only a parameter name must not
    // run into it.
    if (endsInParam && !tailText.isEmpty() && !tailText.at(0).isSpace())
        sql += QLatin1Char(' ');
    sql += tailText;
    out.sql = sql;
    return out;
}

// The list is closed before its SQL and parameters change, and each parameter is set by its
// upper-cased name.
void FilterQuery::open(DataSet &list, const BuiltStatement &statement)
{
    list.close();
    list.setSelectSql(statement.sql);
    for (const auto &p : statement.params)
        list.setParam(p.first, p.second);
    list.open();
}

// Built with no values, so only the Always conditions and the bare tail remain; an open list is
// left untouched.
void FilterQuery::describe(DataSet &list) const
{
    if (list.isOpen())
        return;
    list.setSelectSql(build({}).sql);
    list.describe();
}

BuiltStatement FilterQuery::run(ParamRecord &record, DataSet &list) const
{
    // edit followed by post commits what the filter editors typed into the record before its
    // values are read.
    record.edit();
    record.post();
    list.close();
    list.setSelectSql(QString());
    // The statement is returned so the caller can keep the SQL and values that were actually run.
    const BuiltStatement statement = build(record.values());
    open(list, statement);
    return statement;
}
