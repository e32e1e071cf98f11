/*
 * Describes a template file by its page set-up. Band XML is parsed with BandTemplate and described
 * by its page kind, and any other content goes through ReportTemplate's setup. Sizes are given in
 * millimetres, width × height, with a decimal comma. A band file that fails to parse gives an
 * empty result.
 */
#include "templatekind.h"

#include "bandtemplate.h"
#include "reporttemplate.h"

#include <QFile>

namespace {

// Uses four significant digits with a comma as the decimal sign: 50.8 gives "50,8" and 58 gives
// "58".
QString mm(double v)
{
    return QString::number(v, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString size(const QSizeF &s)
{
    return mm(s.width()) + QStringLiteral("×") + mm(s.height());
}

} // namespace

QString templateKind(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString source = QString::fromUtf8(f.readAll());
    if (BandTemplate::isBandXml(source)) {
        BandTemplate t;
        if (!BandTemplate::fromXml(source, &t, nullptr))
            return {};
        const Band::PageSetup &p = t.page;
        const QString paper = p.paperName.isEmpty() ? size(p.paperMm) + QStringLiteral(" mm")
                                                    : p.paperName;
        switch (p.kind) {
        case Band::PageKind::RollLabel:
            return size(p.pageSizeMm()) + QStringLiteral(" mm etiket");
        case Band::PageKind::LabelSheet:
            // A 1×1 sheet is described as a single label of the cell size, not as a sheet grid.
            if (p.columns * p.rows == 1)
                return size(p.cellMm()) + QStringLiteral(" mm etiket");
            return QStringLiteral("%1 %2×%3 etiket").arg(paper).arg(p.columns).arg(p.rows);
        case Band::PageKind::ReceiptRoll:
            return mm(p.paperMm.width()) + QStringLiteral(" mm rulo");
        case Band::PageKind::Report:
            break;
        }
        // Report pages end here: the paper name, or its size in mm, with " yatay" added when
        // landscape.
        return p.landscape ? paper + QStringLiteral(" yatay") : paper;
    }
    const PageSetup s = ReportTemplate::parse(source).setup();
    // When a single label has no label size of its own, the page size is used.
    if (s.isLabels()) {
        // A roll label is its paper; a sheet tells its paper and grid.
        if (s.labelColumns * s.labelRows == 1)
            return size(s.labelSizeMm.isEmpty() ? s.pageSizeMm() : s.labelSizeMm)
                + QStringLiteral(" mm etiket");
        const QString paper = s.paperName.isEmpty() ? size(s.paperMm) + QStringLiteral(" mm")
                                                    : s.paperName;
        return QStringLiteral("%1 %2×%3 etiket").arg(paper).arg(s.labelColumns).arg(s.labelRows);
    }
    if (s.roll)
        return mm(s.paperMm.width()) + QStringLiteral(" mm rulo");
    const QString paper = s.paperName.isEmpty() ? size(s.paperMm) + QStringLiteral(" mm")
                                                : s.paperName;
    return s.landscape ? paper + QStringLiteral(" yatay") : paper;
}
