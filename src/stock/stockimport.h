#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

class SpreadsheetReader;
class Transaction;

// The work behind the spreadsheet import, apart from its dialog: which
// worksheet column feeds which product field, the conversion of every cell in
// the range before anything is written, and the insert of the products in one
// transaction that is committed whole or not at all.
class StockImport
{
public:
    // The product fields in the order of the dialog's editors.
    enum Field { Barkod, StokAdi, Birim, Kdv, AlisFiyat, SatisFiyat };
    static constexpr int FieldCount = 6;

    struct Settings
    {
        // Worksheet column per field, from 1; -1 leaves the field out.
        std::array<int, FieldCount> columns{-1, -1, -1, -1, -1, -1};
        int firstRow = 1;
        int lastRow = 1;
    };

    // One worksheet row as it will be written: a null QVariant leaves a column
    // empty; texts are QString, numbers double.
    struct Row
    {
        int sheetRow = 0;
        std::array<QVariant, FieldCount> values;
    };

    struct Result
    {
        int created = 0;
        // Created products whose barcode STOK already held (before or earlier
        // in the same import).
        int existingBarcodes = 0;
        bool cancelled = false;
    };

    // The editor label of a field without its colon, e.g. "Barkod Kolon No".
    static QString fieldLabel(Field field);
    static QString columnName(Field field); // STOK column
    static bool isNumeric(Field field);

    // Empty when the settings can be used, else the message to show (a
    // column number of 0 or below -1).
    static QString checkSettings(const Settings &settings);

    // A cell converted for a field: *ok false and *error set when it cannot be.
    static QVariant convert(Field field, const QVariant &cell, QString *error);

    // Converts every row of the range the sheet holds; rows whose mapped cells
    // are all empty are left out. Stops at the first cell that cannot be
    // converted: false, with "Satır r, Kolon c: ..." in *error.
    static bool collect(const SpreadsheetReader &sheet, const Settings &settings,
                        QList<Row> *rows, QString *error);

    // Inserts the rows as new products of category (null: none) in tr and
    // commits it retaining. progress(done, total) is asked between rows; when
    // it returns false the transaction is rolled back and nothing is written.
    // Database errors roll back too and are thrown on.
    static Result write(Transaction *tr, const QList<Row> &rows, const QVariant &category,
                        const std::function<bool(int, int)> &progress = {});

    // The statement write() uses for each product.
    static QString insertSql();
    // The completion message with its counts.
    static QString completionText(const Result &result);
};
