#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class NumberFormat;

// How a grid column shows its values.
enum class ColumnKind {
    Text,
    Money,    // shared money format
    Quantity, // shared quantity format
    Number,   // plain number, as many decimals as needed
    Integer,
    Date,     // dd.MM.yyyy
    Time,     // HH:mm:ss
};

// What the footer shows under a column.
enum class FooterKind { None, Count, Sum };

// One declared column of a DataGrid. Model columns that no GridColumn names are
// hidden. Written with designated initializers:
//   {.field = "STOK_ADI", .caption = "STOK ADI", .width = 287,
//    .footer = FooterKind::Count, .footerPattern = "Satır :, 0"}
struct GridColumn
{
    QString field;            // the model's header text (field name), any letter case
    QString caption;          // header text; empty shows the field name
    int width = 100;
    ColumnKind kind = ColumnKind::Text;
    bool readOnly = true;
    bool focusable = true;    // false: the cursor passes over the column
    bool sortable = false;    // a header click sorts by this column
    int maxLength = 0;        // text columns: characters the editor takes (0: no limit)
    FooterKind footer = FooterKind::None;
    // Footer text pattern in the program's number notation, e.g. "Satır :, 0";
    // empty: the column's own format (money/quantity) or the bare number.
    QString footerPattern;
    // Codes shown as texts, e.g. {1, "Ürün Giriş"}, {2, "Ürün Çıkış"}.
    QMap<qlonglong, QString> valueLabels;
    // Zero: numbers right, everything else left.
    Qt::Alignment alignment = {};

    QString headerText() const { return caption.isEmpty() ? field : caption; }
    // The shared format of a money or quantity column, else nullptr.
    NumberFormat *numberFormat() const;
    Qt::Alignment effectiveAlignment() const;
    bool isNumeric() const;
    // The text a cell shows for value (empty for NULL).
    QString displayText(const QVariant &value) const;
};

// True when v holds no value (invalid or SQL NULL).
bool isNullValue(const QVariant &v);
