#pragma once

#include "bandtemplate.h"
#include "datasetsnapshot.h"
#include "renderedreport.h"

#include <QHash>
#include <QString>

// Lays a band template out over the data set snapshots and returns its
// pages. The layout (which band goes where on which page) is done at once;
// each page is drawn only when it is painted, straight onto the painter of
// the printer, PDF writer, image or preview. Field tags are resolved to
// data set columns once per object, not per row.
namespace BandRenderer {

RenderedReport render(const BandTemplate &tpl, const QHash<QString, DatasetSnapshot> &datasets,
                      const QString &templatePath);

} // namespace BandRenderer
