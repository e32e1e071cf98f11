#pragma once

#include "bandtemplate.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class DesignDocument;

// The page or label at its true size (millimetres drawn at the screen's
// resolution times the zoom) with its bands stacked down, each under a
// title strip. Objects are chosen with the mouse (Ctrl adds to the choice),
// moved by dragging or with the arrow keys, resized by dragging the corner
// handle or with Shift and the arrow keys, and snapped to the grid; dragged
// over another band they move into it. A band's bottom edge is dragged to
// change its height. Fields
// dragged from the field list are dropped onto a band as text objects.
class DesignCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *fieldMimeType = "application/x-nolvar-field";

    explicit DesignCanvas(DesignDocument *doc, QWidget *parent = nullptr);

    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    void setGrid(double mm, bool snap);
    double gridMm() const { return m_gridMm; }
    bool snaps() const { return m_snap; }
    double pxPerMm() const;
    // Rounds to the grid when snapping, else to 0.1 mm.
    double snap(double mm) const;

    int currentSection() const { return m_section; }
    const QList<int> &selectedObjects() const { return m_selected; }
    void select(int section, QList<int> objects = {});

    // Where things are drawn, in widget pixels.
    QRectF bandRect(int section) const;
    QRectF objectRect(int section, int object) const;
    // The band under a widget point, -1 for none; the point in mm inside it.
    int bandAt(const QPointF &pos, QPointF *mm = nullptr) const;

    // Aligns the chosen objects to the first one chosen.
    enum class Align { Left, Right, Top, Bottom, HCenter, VCenter };
    void align(Align how);
    void removeSelected();
    // Ctrl+C, Ctrl+V; Ctrl+D copies and pastes at once.
    void copySelected();
    void paste();

    QSize sizeHint() const override;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    double bandWidthMm() const;
    double leftMm() const;
    QRectF handleRect(int section, int object) const;
    int objectAt(int section, const QPointF &pos) const;
    int bandEdgeAt(const QPointF &pos) const; // the band whose bottom edge is there
    void nudge(double dx, double dy, bool resize, bool fine);
    void moveToBandUnderneath();
    void documentChanged();

    DesignDocument *m_doc;
    double m_zoom = 1.0;
    double m_gridMm = 1.0;
    bool m_snap = true;
    int m_section = -1;
    QList<int> m_selected;
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    QList<QRectF> m_pressRects;
    QList<Band::Object> m_copied;
    int m_serial = 0; // separates undo steps of different drags and key runs
};
