/*
 * Presents the chosen import range of a worksheet as a table. setSource fixes the reader, the
 * mapped fields and the row window, and data converts each cell on demand through
 * StockImport::convert, so nothing converted is kept between calls. Column 0 holds the worksheet
 * row number, and column c shows field m_fields[c-1]. A cell whose conversion gives a reason is
 * shown red, with the reason as its tooltip.
 */
#include "importpreview.h"

#include "formats.h"
#include "spreadsheetreader.h"

#include <QBrush>
#include <QColor>
#include <cmath>

namespace {

// A number with as many decimals as it has (up to six), Turkish notation.
QString exactText(double v)
{
    // Tries 0 to 6 decimals until the scaled value is whole within a relative tolerance: 2.5 stops
    // at 1 (25), 3.125 at 3, and 1/3 runs out at 6.
    int decimals = 0;
    while (decimals < 6) {
        const double scaled = v * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, std::fabs(scaled)))
            break;
        ++decimals;
    }
    return NumberFormat::formatNumber(v, decimals);
}

QString captionOf(StockImport::Field f)
{
    static const char *const captions[StockImport::FieldCount] = {
        "Barkod", "Ürün Adı", "Birim", "Kdv", "Alış Fiyatı", "Satış Fiyatı"};
    return QString::fromUtf8(captions[f]);
}

} // namespace

ImportPreview::ImportPreview(QObject *parent) : QAbstractTableModel(parent) {}

void ImportPreview::setSource(const SpreadsheetReader *reader,
                              const StockImport::Settings &settings)
{
    beginResetModel();
    m_reader = reader;
    m_settings = settings;
    m_fields.clear();
    for (int f = 0; f < StockImport::FieldCount; ++f) {
        // A column number below 1 means the field is not mapped, so it gets no preview column.
        if (settings.columns.at(f) >= 1)
            m_fields.append(StockImport::Field(f));
    }
    m_first = qMax(1, settings.firstRow);
    // The window is firstRow to min(lastRow, sheet rows). For example, firstRow 2 and lastRow 100
    // on a 40-row sheet give 39 rows, and a firstRow past the end gives 0 rather than a negative
    // count.
    const int last = reader ? qMin(settings.lastRow, reader->rowCount()) : 0;
    m_rows = qMax(0, last - m_first + 1);
    endResetModel();
}

int ImportPreview::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ImportPreview::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size()) + 1;
}

bool ImportPreview::rowIsEmpty(int sheetRow) const
{
    for (StockImport::Field f : m_fields) {
        QString why;
        const QVariant v =
            StockImport::convert(f, m_reader->cell(sheetRow, m_settings.columns.at(f)), &why);
        // A cell with a value or with a conversion reason keeps the row; the row counts as empty
        // only when every mapped cell converts to nothing without a reason.
        if (v.isValid() || !why.isEmpty())
            return false;
    }
    return true;
}

QVariant ImportPreview::data(const QModelIndex &index, int role) const
{
    if (!m_reader || !index.isValid() || index.row() >= m_rows)
        return {};
    const int r = sheetRow(index.row());
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return r;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ForegroundRole && rowIsEmpty(r))
            return QBrush(Qt::gray);
        if (role == Qt::ToolTipRole && rowIsEmpty(r))
            return QStringLiteral("Boş satır: aktarılmaz.");
        return {};
    }
    const StockImport::Field f = m_fields.at(index.column() - 1);
    const QVariant cell = m_reader->cell(r, m_settings.columns.at(f));
    QString why;
    const QVariant v = StockImport::convert(f, cell, &why);
    switch (role) {
    case Qt::DisplayRole:
        // An unconvertible cell shows its raw text, so the user sees what the sheet holds.
        if (!why.isEmpty())
            return cell.toString();
        if (v.typeId() == QMetaType::Double)
            return exactText(v.toDouble());
        return v;
    case Qt::ForegroundRole:
        return why.isEmpty() ? QVariant() : QVariant(QBrush(Qt::red));
    case Qt::ToolTipRole:
        return why.isEmpty() ? QVariant() : QVariant(why);
    case Qt::TextAlignmentRole:
        return StockImport::isNumeric(f) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ImportPreview::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (section == 0)
        return QStringLiteral("Satır");
    if (section - 1 < m_fields.size()) {
        const StockImport::Field f = m_fields.at(section - 1);
        // Names the field and the worksheet column it reads, e.g. "Kdv (4)".
        return QStringLiteral("%1 (%2)").arg(captionOf(f)).arg(m_settings.columns.at(f));
    }
    return {};
}
