#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class DataSet;
class ParamRecord;

// One filter condition of a list screen, switched on by a filled field of the
// screen's parameter record. Typed values never enter the statement text:
// each is bound as a parameter named after its field. A typed text holding a
// character that WIN1254 (the shop's texts) lacks can match no product: its
// condition is written as "1 = 0".
struct FilterCondition
{
    enum class Kind {
        Contains, // folded column LIKE :F with "%TEXT%", both sides folded alike
        Number,   // "kategori_id = :F" with the integer
        Text,     // "stok_hareket.KULLANICI = :F" with the text as it is
        DayRange, // "tarih between :F and :L", only when both days are filled
        Always,   // the expression as it is, whatever the record holds
    };

    Kind kind = Kind::Contains;
    QString field;      // switching field (the first day of a range)
    QString expression; // column expression with its operator (the column alone
                        // for a contains-match)
    QString lastField;  // the last day of a range
    QString column;     // a contains-match's column, unfolded
};

// The statement a query runs and the values it binds, in the order they stand.
struct BuiltStatement
{
    QString sql;
    QList<QPair<QString, QVariant>> params;

    QVariant param(const QString &name) const;
    QStringList paramNames() const;
};

// A list screen's search: a fixed base text, the conditions whose fields are
// filled (the first introduced by " where ", every later one by " and "), and
// a tail chosen by the record (ordering, grouping) appended directly after.
class FilterQuery
{
public:
    FilterQuery() = default;
    explicit FilterQuery(const QStringList &baseFragments);

    // A match anywhere in a text column ("barkod", "stok_adi"), folded on both
    // sides by TurkishFold so that case and the four i's do not matter.
    FilterQuery &contains(const QString &field, const QString &column);
    FilterQuery &number(const QString &field, const QString &expression);
    FilterQuery &text(const QString &field, const QString &expression);
    FilterQuery &dayRange(const QString &firstField, const QString &lastField,
                          const QString &expression);
    // A condition written whatever the record holds; its values are bound
    // by the caller.
    FilterQuery &always(const QString &expression);
    // Tail: prefix, then the text chosen by an integer field's value (nothing
    // for an empty or unknown value), then suffix.
    FilterQuery &tail(const QString &prefix, const QString &choiceField = QString(),
                      const QMap<qlonglong, QString> &choices = {},
                      const QString &suffix = QString());
    // A contains-match whose folded text holds no "I" compares with the
    // column only raised: replacing İ by I cannot change where such a text
    // matches, and a scan of a large table spends most of its time on it.
    FilterQuery &foldOnlyForI();

    QString baseText() const { return m_base; }
    QList<FilterCondition> conditions() const { return m_conditions; }

    // Builds the statement from the filled fields (upper-case names, as
    // ParamRecord::values() gives them).
    BuiltStatement build(const QVariantMap &values) const;
    // The query action: stores the record (edit and post), closes the list,
    // builds the statement, binds the values and opens the list. A failure
    // leaves the list closed and the record as typed.
    BuiltStatement run(ParamRecord &record, DataSet &list) const;
    // Gives a list not yet opened the statement with no filter and learns its
    // columns, without running it: the grid shows its captions at once.
    void describe(DataSet &list) const;
    // Puts a built statement into a list and opens it.
    static void open(DataSet &list, const BuiltStatement &statement);

private:
    QString m_base;
    QList<FilterCondition> m_conditions;
    QString m_tailPrefix;
    QString m_choiceField;
    QMap<qlonglong, QString> m_choices;
    QString m_tailSuffix;
    bool m_foldOnlyForI = false;
};

namespace FilterText {

// The contains-match pattern of a typed text: "%" + folded text + "%".
// "%" and "_" in the text keep their pattern meaning; a quote is a character.
QString containsPattern(const QString &text);

// Whether a typed text can be in a product text at all: they are stored in
// WIN1254, and a character outside it never matches (the condition becomes
// one that matches nothing).
bool fitsShopText(const QString &text);

} // namespace FilterText
