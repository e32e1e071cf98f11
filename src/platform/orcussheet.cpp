/*
 * Reads an .xlsx or .ods workbook with liborcus into a SheetCells grid, keeping only the values of
 * the first worksheet. liborcus drives the import through the Factory: it takes the shared-string
 * table, the settings and the address resolver from it, then one Sheet per worksheet, and calls
 * that sheet's set_* methods for each cell. The Factory gives sheet 0 a Sheet bound to the
 * caller's grid and gives every other sheet one shared Sheet that drops its cells. Formatting and
 * formula text are ignored, and a formula cell stores the result the file carries. readOrcus runs
 * the whole read in a child process through readInChild.
 */
#include "sheetchild.h"
#include "spreadsheetreader.h"
#include "zipcheck.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace spreadsheet {

namespace {

namespace iface = orcus::spreadsheet::iface;
using orcus::spreadsheet::col_t;
using orcus::spreadsheet::row_t;

QString toQString(std::string_view s)
{
    // liborcus passes UTF-8 views; the size is given explicitly because the text need not end in a
    // zero.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The workbook's shared strings; formatting runs are joined into plain text.
class Strings : public iface::import_shared_strings
{
public:
    const std::string &at(size_t i) const
    {
        // An index past the table gives an empty string instead of throwing, so a cell that refers
        // to a missing entry reads as empty text.
        static const std::string none;
        return i < m_strings.size() ? m_strings[i] : none;
    }
    size_t append(std::string_view s) override
    {
        // append stores every text at the next index, repeats included, so the i-th text given
        // gets index i.
        m_strings.emplace_back(s);
        return m_strings.size() - 1;
    }
    size_t add(std::string_view s) override
    {
        const std::string key(s);
        // Only texts stored through add are in m_index; a text stored only by append is not found
        // here and gets a second copy.
        const auto found = m_index.find(key);
        if (found != m_index.end())
            return found->second;
        const size_t i = append(s);
        m_index.emplace(key, i);
        return i;
    }
    // Font and style calls for rich-text runs do nothing, so only the plain text of the runs is
    // kept.
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t) override
    {
    }
    // Runs are joined as they arrive: "ab" then "cd" commit as "abcd"; clearing the buffer starts
    // the next string empty.
    void append_segment(std::string_view s) override { m_segments.append(s); }
    size_t commit_segments() override
    {
        const size_t i = append(m_segments);
        m_segments.clear();
        return i;
    }

private:
    std::vector<std::string> m_strings;
    std::unordered_map<std::string, size_t> m_index;
    std::string m_segments;
};

class Sheet;

// A formula cell gives the result the file carries for it.
class Formula : public iface::import_formula
{
public:
    explicit Formula(Sheet &sheet) : m_sheet(sheet) {}
    void set_position(row_t row, col_t col) override
    {
        m_row = row;
        m_col = col;
        // The result is reset for each new formula cell, so a formula with no stored result
        // commits an empty value rather than the previous cell's.
        m_result = QVariant();
    }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override { m_result = toQString(value); }
    void set_result_value(double value) override { m_result = value; }
    void set_result_bool(bool value) override { m_result = value; }
    void set_result_empty() override { m_result = QVariant(); }
    // commit goes through Sheet::put, so formula results on sheets other than the first are
    // dropped as well.
    void commit() override;

private:
    Sheet &m_sheet;
    row_t m_row = 0;
    col_t m_col = 0;
    QVariant m_result;
};

// One worksheet; only the first keeps its cells (cells == nullptr drops them).
class Sheet : public iface::import_sheet
{
public:
    Sheet(SheetCells *cells, const Strings &strings)
        : m_cells(cells), m_strings(strings), m_formula(*this)
    {
    }
    iface::import_formula *get_formula() override { return &m_formula; }
    void put(row_t row, col_t col, const QVariant &v)
    {
        // A null grid means any sheet after the first: every cell it receives is discarded.
        if (m_cells)
            m_cells->set(row, col, v);
    }
    void set_auto(row_t row, col_t col, std::string_view s) override
    {
        put(row, col, toQString(s));
    }
    void set_string(row_t row, col_t col, orcus::spreadsheet::string_id_t id) override
    {
        put(row, col, toQString(m_strings.at(id)));
    }
    void set_value(row_t row, col_t col, double value) override { put(row, col, value); }
    void set_bool(row_t row, col_t col, bool value) override { put(row, col, value); }
    void set_date_time(row_t row, col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        const QDate date(year, month, day);
        // A date-time of exactly midnight is stored as a QDate; any other time gives a QDateTime.
        if (hour == 0 && minute == 0 && second == 0) {
            put(row, col, date);
            return;
        }
        // Whole seconds are taken by truncation and milliseconds from the rounded fraction: a
        // second of 12.3456 gives 12 s and 346 ms.
        const QTime time(hour, minute, int(second), int(std::lround(std::fmod(second, 1) * 1000)));
        put(row, col, QDateTime(date, time));
    }
    void set_format(row_t, col_t, size_t) override {}
    void set_format(row_t, col_t, row_t, col_t, size_t) override {}
    // Copies the value at (row, col) into the size rows below it: row 5 with size 3 fills rows 6,
    // 7 and 8.
    void fill_down_cells(row_t row, col_t col, row_t size) override
    {
        if (!m_cells)
            return;
        const QVariant v = m_cells->at(row, col);
        for (row_t i = 1; i <= size; ++i)
            m_cells->set(row + i, col, v);
    }
    // A fixed size of 1048576 rows by 16384 columns is reported whatever the workbook holds.
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    SheetCells *m_cells;
    const Strings &m_strings;
    Formula m_formula;
};

void Formula::commit()
{
    m_sheet.put(m_row, m_col, m_result);
}

class Settings : public iface::import_global_settings
{
public:
    void set_origin_date(int, int, int) override {}
    void set_default_formula_grammar(orcus::spreadsheet::formula_grammar_t g) override
    {
        // The grammar is only stored, so get_default_formula_grammar returns whatever was last
        // set, unknown before that.
        m_grammar = g;
    }
    orcus::spreadsheet::formula_grammar_t get_default_formula_grammar() const override
    {
        return m_grammar;
    }
    void set_character_set(orcus::character_set_t) override {}

private:
    orcus::spreadsheet::formula_grammar_t m_grammar =
        orcus::spreadsheet::formula_grammar_t::unknown;
};

// Cell addresses such as "B12" (the workbook names its cells so).
class References : public iface::import_reference_resolver
{
public:
    // Drops any sheet prefix up to the last "!", then reads letters as a base-26 column with A = 1
    // and digits as the row, skipping "$", and returns zero-based numbers with sheet 0. Example:
    // "Sheet1!$B$12" becomes "$B$12", column 2 and row 12, giving row 11 and column 1; "AA1" gives
    // column 1*26+1 = 27, that is column 26, row 0. Any other character, or a missing column or
    // row, throws std::invalid_argument.
    orcus::spreadsheet::src_address_t resolve_address(std::string_view address) override
    {
        const size_t bang = address.rfind('!');
        if (bang != std::string_view::npos)
            address.remove_prefix(bang + 1);
        orcus::spreadsheet::src_address_t a{0, 0, 0};
        size_t i = 0;
        int column = 0, row = 0;
        for (; i < address.size(); ++i) {
            const char c = address[i];
            if (c == '$')
                continue;
            if (c >= 'A' && c <= 'Z')
                column = column * 26 + (c - 'A' + 1);
            else if (c >= 'a' && c <= 'z')
                column = column * 26 + (c - 'a' + 1);
            else
                break;
        }
        for (; i < address.size(); ++i) {
            const char c = address[i];
            if (c >= '0' && c <= '9')
                row = row * 10 + (c - '0');
            else if (c != '$')
                throw std::invalid_argument("address");
        }
        if (column == 0 || row == 0)
            throw std::invalid_argument("address");
        a.row = row - 1;
        a.column = column - 1;
        return a;
    }
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const auto a = resolve_address(range);
            // A single address gives a range that starts and ends at that cell.
            return {a, a};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

class Factory : public iface::import_factory
{
public:
    // m_strings is declared before both sheets, which keep a reference to it and resolve string
    // ids through it as cells arrive.
    explicit Factory(SheetCells &cells) : m_first(&cells, m_strings), m_rest(nullptr, m_strings) {}
    iface::import_global_settings *get_global_settings() override { return &m_settings; }
    iface::import_shared_strings *get_shared_strings() override { return &m_strings; }
    iface::import_reference_resolver *
    get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override
    {
        return &m_references;
    }
    iface::import_sheet *append_sheet(orcus::spreadsheet::sheet_t index,
                                      std::string_view name) override
    {
        // The first sheet's name is remembered so that a lookup by that name reaches m_first; any
        // other name or index gets m_rest.
        if (index == 0)
            m_firstName = name;
        return get_sheet(index);
    }
    iface::import_sheet *get_sheet(std::string_view name) override
    {
        return name == m_firstName ? &m_first : &m_rest;
    }
    iface::import_sheet *get_sheet(orcus::spreadsheet::sheet_t index) override
    {
        return index == 0 ? &m_first : &m_rest;
    }
    void finalize() override {}

private:
    Settings m_settings;
    References m_references;
    Strings m_strings;
    Sheet m_first;
    Sheet m_rest;
    std::string m_firstName;
};

} // namespace

bool readOrcusHere(const QString &path, bool ods, SheetCells &cells, QString *error)
{
    // When ZipCheck::sizesFit refuses the file, liborcus never opens it.
    if (!ZipCheck::sizesFit(path, error))
        return false;
    Factory factory(cells);
    try {
        // encodeName gives the path in the file system's 8-bit encoding for the std::string
        // interface.
        const std::string file = QFile::encodeName(path).toStdString();
        if (ods) {
            orcus::orcus_ods filter(&factory);
            filter.read_file(file);
        } else {
            orcus::orcus_xlsx filter(&factory);
            filter.read_file(file);
        }
    } catch (const std::exception &) {
        *error = ods ? QStringLiteral("OpenDocument çalışma kitabı okunamadı.")
                     : QStringLiteral("Excel çalışma kitabı okunamadı.");
        return false;
    }
    return true;
}

// liborcus stops the process with an assertion on some damaged files: the
// workbook is read in a child process, as .xls files are.
bool readOrcus(const QString &path, bool ods, SheetCells &cells, QString *error)
{
    const QString damaged = ods
        ? QStringLiteral("Dosya bozuk ya da bir OpenDocument hesap tablosu değil.")
        : QStringLiteral("Dosya bozuk ya da bir Excel çalışma kitabı değil.");
    // readInChild receives the reading step as a lambda and the text above. path is captured by
    // reference and lives for the whole call.
    return readInChild(
        [&path, ods](SheetCells &c, QString *e) { return readOrcusHere(path, ods, c, e); }, cells,
        error, damaged);
}

} // namespace spreadsheet
