#pragma once

class QWidget;

// Marks a widget whose painting covers every pixel it has (a style sheet with
// a background and a square border) as opaque, so a repaint of it does not
// repaint the widgets behind it first. Style sheets clear the mark when they
// polish the widget; it is set again each time.
namespace OpaquePaint {
void keep(QWidget *widget);
}
