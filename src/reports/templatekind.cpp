#include "templatekind.h"

#include "reporttemplate.h"

#include <QFile>

namespace {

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
    const PageSetup s = ReportTemplate::parse(QString::fromUtf8(f.readAll())).setup();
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
