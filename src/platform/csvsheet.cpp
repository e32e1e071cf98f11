/*
 * Reads a CSV file into sheet cells. The bytes are decoded, the separator is guessed from the
 * first line, and the text is split into rows and fields with double-quote quoting.
 */
#include "cp1254.h"
#include "spreadsheetreader.h"

#include <QFile>
#include <QStringDecoder>

namespace spreadsheet {

namespace {

QChar separatorOf(const QString &text)
{
    // Only the first line outside quotes is counted. Any semicolon wins, then any tab, otherwise a
    // comma: "a,b;c" splits on ';'.
    int semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tabs;
    }
    if (semicolons > 0)
        return QLatin1Char(';');
    if (tabs > 0)
        return QLatin1Char('\t');
    Q_UNUSED(commas);
    return QLatin1Char(',');
}

} // namespace

void parseCsv(const QString &text, SheetCells &cells)
{
    const QChar sep = separatorOf(text);
    int row = 0, column = 0;
    QString field;
    bool quoted = false;
    bool any = false; // the current line has something
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Inside quotes, every character goes into the field, separators and line breaks included.
        // A doubled quote adds one quote, and a single one ends quoting.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A quote also opens quoting in the middle of a field, so a"b"c becomes the single
            // field abc.
            quoted = true;
            any = true;
        } else if (c == sep) {
            cells.set(row, column++, field);
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CRLF counts as one break. Every break stores the current field, so an empty line
            // gives a row with one empty cell.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            cells.set(row, column, field);
            field.clear();
            column = 0;
            ++row;
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // A last line without a line break is stored only if it had content, so a trailing newline
    // adds no empty row.
    if (any)
        cells.set(row, column, field);
}

bool readCsv(const QString &path, SheetCells &cells, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // UTF-8 when the bytes are valid UTF-8, else the Turkish Windows code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // The decoder is stateless and sees the whole buffer, so one invalid sequence switches the
    // entire file to code page 1254.
    if (utf8.hasError())
        text = Cp1254::decode(bytes);
    // The byte-order mark is removed after decoding so it does not become part of the first cell.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    parseCsv(text, cells);
    return true;
}

} // namespace spreadsheet
