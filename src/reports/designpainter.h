#pragma once

#include "bandtemplate.h"

#include <QRectF>
#include <QString>

class QPainter;

// Draws template objects in the designer and its plain preview: text with
// its font scaled to the drawing, barcodes, lines and boxes; images and
// barcodes without data as framed place holders.
namespace DesignPainter {

// text: what the object shows (its own text in the designer, the filled
// text in a preview).
void paintObject(QPainter &p, const Band::Object &o, const QRectF &box, double pxPerMm,
                 const QString &text);
QString bandTitle(const Band::Section &s);
QString objectKindTitle(Band::ObjectKind kind);

} // namespace DesignPainter
