#pragma once

#include "datasetsnapshot.h"
#include "renderedreport.h"

#include <QHash>
#include <QString>

class ReportTemplate;

// Turns a template and the data set snapshots into pages: a flowing report
// broken into pages, a receipt roll as long as its content, or labels laid
// out in the template's grid, each repeated by its copies field.
namespace ReportRenderer {

RenderedReport render(const ReportTemplate &tpl, const QHash<QString, DatasetSnapshot> &datasets,
                      const QString &templatePath);
// One A4 page with a heading and a text: what is shown instead of a report
// that cannot be made.
RenderedReport notice(const QString &heading, const QString &text);

// Labels of a data set row: its copies field read as a whole number,
// 1 when the field is missing or NULL, never below 0 or above 1000.
int copiesOf(const QVariant &value, bool fieldPresent);

} // namespace ReportRenderer
