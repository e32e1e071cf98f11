/*
 * Draws the template's bands stacked down the widget at the chosen zoom, together with their
 * objects, and turns mouse, key and drop input into edits. Every edit copies the document's
 * template, changes the copy and hands it back through setTemplate. A key built from m_serial lets
 * all the moves of one drag, or a run of nudges, form one undo step. m_serial is bumped on press,
 * release and each selection, so a new gesture gets a new key. The selection is one band plus
 * indices of its objects, and documentChanged prunes it when undo removes them.
 */
#include "designcanvas.h"

#include "designdocument.h"
#include "designpainter.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

namespace {
constexpr double outerPx = 16;   // dark border round the sheet
constexpr double captionPx = 18; // band title strip
constexpr double gapPx = 4;      // between a band and the next title
constexpr double handlePx = 7;   // resize handle at an object's bottom-right corner

// A line may have zero width or height, since a flat box is a horizontal line; other objects keep
// at least 1 mm each way.
double minSize(const Band::Object &o) { return o.kind == Band::ObjectKind::Line ? 0.0 : 1.0; }
} // namespace

DesignCanvas::DesignCanvas(DesignDocument *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true); // the cursor shows where a band's height is dragged
    connect(doc, &DesignDocument::changed, this, &DesignCanvas::documentChanged);
    documentChanged();
}

// Zoom is clamped to 0.25–8, and the widget is resized to its new size hint.
void DesignCanvas::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 8.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

void DesignCanvas::setGrid(double mm, bool snap)
{
    // A grid of zero or less becomes 1 mm, so snap() never divides by zero and the grid loops in
    // paintEvent always advance.
    m_gridMm = mm > 0 ? mm : 1.0;
    m_snap = snap;
    update();
}

// For example, 96 dpi at zoom 1 gives about 3.78 px per mm.
double DesignCanvas::pxPerMm() const { return logicalDpiX() / 25.4 * m_zoom; }

// Rounds to the grid when snapping, or to 0.1 mm otherwise, then to two decimals to drop
// floating-point noise. For example, with a 2.5 mm grid 6.3 becomes 7.5; unsnapped, 6.34 becomes
// 6.3.
double DesignCanvas::snap(double mm) const
{
    const double step = m_snap ? m_gridMm : 0.1;
    return std::round(std::round(mm / step) * step * 100.0) / 100.0;
}

double DesignCanvas::bandWidthMm() const { return m_doc->bands().page.cellMm().width(); }

// A report band starts at the page's left margin; a label band is the label itself and starts at
// its edge.
double DesignCanvas::leftMm() const
{
    const Band::PageSetup &page = m_doc->bands().page;
    return page.isLabels() ? 0.0 : page.marginsMm.left();
}

// Band positions are not stored. Each call adds up the caption, height and gap of every band
// above, so any height change moves all the bands below it.
QRectF DesignCanvas::bandRect(int section) const
{
    const auto &sections = m_doc->bands().sections;
    if (section < 0 || section >= sections.size())
        return {};
    const double ppm = pxPerMm();
    double y = outerPx;
    for (int i = 0; i < section; ++i)
        y += captionPx + sections.at(i).heightMm * ppm + gapPx;
    // The body starts under its caption strip. For example, band 1 below a 20 mm band at 3.78
    // px/mm starts at 16 + 18 + 75.6 + 4 + 18 = 131.6 px.
    return QRectF(outerPx + leftMm() * ppm, y + captionPx, bandWidthMm() * ppm,
                  sections.at(section).heightMm * ppm);
}

QRectF DesignCanvas::objectRect(int section, int object) const
{
    const Band::Object *o = m_doc->object(section, object);
    if (!o)
        return {};
    const double ppm = pxPerMm();
    const QRectF &r = o->rectMm;
    return QRectF(bandRect(section).topLeft() + QPointF(r.x() * ppm, r.y() * ppm),
                  QSizeF(r.width() * ppm, r.height() * ppm));
}

QRectF DesignCanvas::handleRect(int section, int object) const
{
    const QPointF corner = objectRect(section, object).bottomRight();
    return QRectF(corner - QPointF(handlePx / 2, handlePx / 2), QSizeF(handlePx, handlePx));
}

// A band's hit area spans its caption, its body and the gap under it, so a caption belongs to its
// own band and a gap to the band above. The millimetre point is relative to the band's top-left; y
// is held at 0 or more, x is not.
int DesignCanvas::bandAt(const QPointF &pos, QPointF *mm) const
{
    for (int s = 0; s < m_doc->bands().sections.size(); ++s) {
        const QRectF band = bandRect(s);
        const QRectF withCaption = band.adjusted(0, -captionPx, 0, 0);
        if (pos.y() >= withCaption.top() && pos.y() < band.bottom() + gapPx) {
            if (mm)
                *mm = QPointF((pos.x() - band.left()) / pxPerMm(),
                              qMax(0.0, pos.y() - band.top()) / pxPerMm());
            return s;
        }
    }
    return -1;
}

// Searches from the last object down, so among overlapping objects the one painted on top wins.
// Each rectangle is grown by 3 px so a flat line can still be clicked.
int DesignCanvas::objectAt(int section, const QPointF &pos) const
{
    const Band::Section *s = m_doc->section(section);
    if (!s)
        return -1;
    for (int o = int(s->objects.size()) - 1; o >= 0; --o)
        if (objectRect(section, o).normalized().adjusted(-3, -3, 3, 3).contains(pos))
            return o;
    return -1;
}

QSize DesignCanvas::sizeHint() const
{
    const Band::PageSetup &page = m_doc->bands().page;
    const double ppm = pxPerMm();
    // The canvas is one label wide for labels and the full paper wide for reports, plus the dark
    // border on each side.
    const double widthMm = page.isLabels() ? page.cellMm().width() : page.pageSizeMm().width();
    const int n = int(m_doc->bands().sections.size());
    const double bottom = n ? bandRect(n - 1).bottom() : outerPx;
    return QSize(qCeil(widthMm * ppm + 2 * outerPx), qCeil(bottom + outerPx));
}

// An unknown band gives -1, and objects that do not exist or are listed twice are dropped. Bumping
// the serial makes the next drag a new undo step.
void DesignCanvas::select(int section, QList<int> objects)
{
    m_section = m_doc->section(section) ? section : -1;
    m_selected.clear();
    for (int o : objects)
        if (m_doc->object(m_section, o) && !m_selected.contains(o))
            m_selected << o;
    ++m_serial;
    update();
    emit selectionChanged();
}

void DesignCanvas::documentChanged()
{
    // Undo may take away the band or objects chosen.
    if (!m_doc->section(m_section)) {
        // When the band is gone, the selection falls back to the first band, or to none when no
        // band is left.
        m_section = m_doc->bands().sections.isEmpty() ? -1 : 0;
        m_selected.clear();
        emit selectionChanged();
    } else {
        const auto before = m_selected.size();
        m_selected.removeIf([this](int o) { return !m_doc->object(m_section, o); });
        if (before != m_selected.size())
            emit selectionChanged();
    }
    updateGeometry();
    resize(sizeHint());
    update();
}

// Each band gets a caption strip (highlighted for the current band), a white body as wide as the
// sheet, a grid when its lines are at least 6 px apart, a dotted frame, and then its objects
// clipped to the band. Selection frames and the resize handle come last, over all the bands.
void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().dark());
    const BandTemplate &t = m_doc->bands();
    const double ppm = pxPerMm();
    const double sheetWidth = (t.page.isLabels() ? t.page.cellMm().width()
                                                 : t.page.pageSizeMm().width()) * ppm;
    for (int s = 0; s < t.sections.size(); ++s) {
        const Band::Section &sec = t.sections.at(s);
        const QRectF band = bandRect(s);
        const QRectF caption(outerPx, band.top() - captionPx, sheetWidth, captionPx);
        p.fillRect(caption, s == m_section ? QColor(150, 190, 240) : QColor(205, 220, 240));
        p.setPen(Qt::black);
        p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   DesignPainter::bandTitle(sec));
        p.fillRect(QRectF(outerPx, band.top(), sheetWidth, band.height()), Qt::white);
        if (m_gridMm * ppm >= 6) {
            p.setPen(QColor(225, 225, 225));
            for (double x = 0; x <= band.width(); x += m_gridMm * ppm)
                p.drawLine(QPointF(band.left() + x, band.top()),
                           QPointF(band.left() + x, band.bottom()));
            for (double y = 0; y <= band.height(); y += m_gridMm * ppm)
                p.drawLine(QPointF(band.left(), band.top() + y),
                           QPointF(band.right(), band.top() + y));
        }
        p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
        p.drawRect(band);
        p.save();
        p.setClipRect(band.adjusted(-1, -1, 1, 1));
        for (int o = 0; o < sec.objects.size(); ++o) {
            const Band::Object &obj = sec.objects.at(o);
            DesignPainter::paintObject(p, obj, objectRect(s, o), ppm,
                                       obj.kind == Band::ObjectKind::Image ? obj.field : obj.text);
            if (obj.kind == Band::ObjectKind::Text) {
                p.setPen(QPen(QColor(180, 180, 180), 0, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(objectRect(s, o));
            }
        }
        p.restore();
    }
    for (int o : m_selected) {
        p.setPen(QPen(QColor(0, 90, 200), 0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(objectRect(m_section, o).normalized().adjusted(-1, -1, 1, 1));
    }
    if (m_selected.size() == 1)
        p.fillRect(handleRect(m_section, m_selected.first()), QColor(0, 90, 200));
}

// The order of the tests decides what a press does. The single selection's resize handle wins
// first, then a band's bottom edge unless an object lies there, then an object (Ctrl toggles it
// within the current band); otherwise the band is just selected. A drag stores its start point and
// each chosen rectangle, so every move is computed from the press rather than added up step by
// step.
void DesignCanvas::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF pos = e->position();
    m_drag = Drag::None;
    const int edge = bandEdgeAt(pos);
    if (m_selected.size() == 1 && handleRect(m_section, m_selected.first()).contains(pos)) {
        m_drag = Drag::Resize;
    } else if (edge >= 0 && objectAt(edge, pos) < 0) {
        select(edge);
        m_drag = Drag::BandHeight;
    } else {
        const int s = bandAt(pos);
        const int o = objectAt(s, pos);
        if (o < 0) {
            select(s);
            return;
        }
        if (e->modifiers() & Qt::ControlModifier && s == m_section) {
            QList<int> objects = m_selected;
            if (objects.contains(o))
                objects.removeAll(o);
            else
                objects << o;
            select(s, objects);
            return;
        }
        if (s != m_section || !m_selected.contains(o))
            select(s, {o});
        m_drag = Drag::Move;
    }
    // A fresh serial keeps this drag's undo step separate from earlier ones.
    ++m_serial;
    m_pressPos = pos;
    m_pressRects.clear();
    for (int o : m_selected)
        m_pressRects << m_doc->object(m_section, o)->rectMm;
}

// The edge counts within 3 px above or below a band's bottom, and only across the band's width.
int DesignCanvas::bandEdgeAt(const QPointF &pos) const
{
    for (int s = 0; s < m_doc->bands().sections.size(); ++s) {
        const QRectF band = bandRect(s);
        if (pos.x() >= band.left() && pos.x() <= band.right()
            && qAbs(pos.y() - band.bottom()) <= 3)
            return s;
    }
    return -1;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *e)
{
    if (m_drag == Drag::None) {
        setCursor(bandEdgeAt(e->position()) >= 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    if (m_drag == Drag::BandHeight) {
        Band::Section band = *m_doc->section(m_section);
        // The new height is the cursor's distance below the band top, snapped and at least 0. Each
        // move replaces the whole template, and the drag key merges these into one undo step.
        band.heightMm = qMax(0.0, snap((e->position().y() - bandRect(m_section).top())
                                       / pxPerMm()));
        BandTemplate t = m_doc->bands();
        t.sections[m_section] = band;
        m_doc->setTemplate(t, QStringLiteral("Bant yüksekliği"),
                           QStringLiteral("drag%1").arg(m_serial));
        return;
    }
    if (m_selected.isEmpty())
        return;
    const QPointF d = (e->position() - m_pressPos) / pxPerMm();
    BandTemplate t = m_doc->bands();
    auto &objects = t.sections[m_section].objects;
    if (m_drag == Drag::Resize) {
        Band::Object &o = objects[m_selected.first()];
        const QRectF r = m_pressRects.first();
        // Only the bottom-right corner moves: the new right and bottom edges snap, and the size
        // stays at least minSize.
        o.rectMm.setWidth(qMax(minSize(o), snap(r.right() + d.x()) - r.x()));
        o.rectMm.setHeight(qMax(minSize(o), snap(r.bottom() + d.y()) - r.y()));
    } else {
        // The first chosen object snaps; the others keep their distance to it.
        const QRectF first = m_pressRects.first();
        // x is snapped and kept at 0 or more. y may go negative during the drag;
        // moveToBandUnderneath clamps it on release.
        const double dx = qMax(0.0, snap(first.x() + d.x())) - first.x();
        // Above the band is allowed while dragging, to reach the band above.
        const double dy = snap(first.y() + d.y()) - first.y();
        for (int i = 0; i < m_selected.size(); ++i)
            objects[m_selected.at(i)].rectMm.moveTopLeft(m_pressRects.at(i).topLeft()
                                                         + QPointF(dx, dy));
    }
    m_doc->setTemplate(t, m_drag == Drag::Resize ? QStringLiteral("Boyutlandır")
                                                 : QStringLiteral("Taşı"),
                       QStringLiteral("drag%1").arg(m_serial));
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    // Only a move can change an object's band. The serial bump afterwards makes the next gesture
    // its own undo step.
    if (m_drag == Drag::Move && !m_selected.isEmpty())
        moveToBandUnderneath();
    m_drag = Drag::None;
    ++m_serial;
}

void DesignCanvas::moveToBandUnderneath()
{
    // Dropped with its centre over another band, the choice moves into it,
    // staying where it was let go; still one step with the drag.
    const QRectF first = objectRect(m_section, m_selected.first()).normalized();
    const int target = bandAt(first.center());
    // When the objects stay in their band, every chosen object's negative top from the drag is
    // clamped to 0.
    if (target < 0 || target == m_section) {
        BandTemplate t = m_doc->bands();
        for (int o : m_selected) {
            QRectF &r = t.sections[m_section].objects[o].rectMm;
            r.moveTop(qMax(0.0, r.y()));
        }
        m_doc->setTemplate(t, QStringLiteral("Taşı"), QStringLiteral("drag%1").arg(m_serial));
        return;
    }
    const double ppm = pxPerMm();
    // dy places the first object's top, measured in the target band and snapped, where it was
    // dropped. The same shift applies to every chosen object, so their spacing is kept.
    const double dy = snap((first.top() - bandRect(target).top()) / ppm)
                      - m_doc->object(m_section, m_selected.first())->rectMm.y();
    BandTemplate t = m_doc->bands();
    QList<int> chosen = m_selected;
    // Objects are taken from the highest index down, so each removal leaves the indices still to
    // take unchanged; prepending restores their original order.
    std::sort(chosen.begin(), chosen.end(), std::greater<int>());
    QList<Band::Object> moved;
    for (int o : chosen) {
        Band::Object obj = t.sections[m_section].objects.takeAt(o);
        obj.rectMm.moveTop(qMax(0.0, obj.rectMm.y() + dy));
        moved.prepend(obj);
    }
    QList<int> added;
    for (const Band::Object &obj : moved) {
        // Moved objects are appended to the target band, so their new indices follow its existing
        // objects.
        added << int(t.sections[target].objects.size());
        t.sections[target].objects << obj;
    }
    m_doc->setTemplate(t, QStringLiteral("Taşı"), QStringLiteral("drag%1").arg(m_serial));
    select(target, added);
}

void DesignCanvas::copySelected()
{
    m_copied.clear();
    for (int o : m_selected)
        m_copied << *m_doc->object(m_section, o);
}

void DesignCanvas::paste()
{
    // Pastes into the current band, whichever band the copies came from.
    if (m_copied.isEmpty() || !m_doc->section(m_section))
        return;
    // Pasted a grid step lower and to the right, so the copy is seen apart.
    const double step = m_snap ? m_gridMm : 1.0;
    BandTemplate t = m_doc->bands();
    QList<int> added;
    for (Band::Object o : std::as_const(m_copied)) {
        o.rectMm.translate(step, step);
        added << int(t.sections[m_section].objects.size());
        t.sections[m_section].objects << o;
    }
    m_doc->setTemplate(t, QStringLiteral("Yapıştır"));
    select(m_section, added);
    copySelected(); // a second paste goes one more step further
}

void DesignCanvas::nudge(double dx, double dy, bool resize, bool fine)
{
    if (m_selected.isEmpty())
        return;
    // A step goes to the next grid line that way, so a value off the grid
    // lands on it; only the side that moves is touched, a fine step is free.
    const double grid = m_gridMm;
    const bool snapping = m_snap && !fine;
    auto step = [grid, snapping](double v, double d) {
        if (d == 0)
            return v;
        if (!snapping)
            return std::round((v + d) * 100.0) / 100.0;
        const double lines = v / grid;
        // When snapping, the value moves to the next grid line in the step's direction, whatever
        // the step's size. For example, on a 2 mm grid 3.1 goes to 4 rightward and to 2 leftward,
        // and 4 goes to 6 or 2. The 1e-6 keeps a value lying on a line from counting as between
        // lines.
        const double next = d > 0 ? std::floor(lines + 1e-6) + 1 : std::ceil(lines - 1e-6) - 1;
        return std::round(next * grid * 100.0) / 100.0;
    };
    BandTemplate t = m_doc->bands();
    for (int o : m_selected) {
        Band::Object &obj = t.sections[m_section].objects[o];
        QRectF &r = obj.rectMm;
        if (resize) {
            r.setWidth(qMax(minSize(obj), step(r.width(), dx)));
            r.setHeight(qMax(minSize(obj), step(r.height(), dy)));
        } else {
            // A move keeps x and y at 0 or more; a resize keeps at least minSize.
            r.moveTopLeft(QPointF(qMax(0.0, step(r.x(), dx)), qMax(0.0, step(r.y(), dy))));
        }
    }
    // The key joins the kind of nudge with the serial, so repeated arrow presses build one undo
    // step until the serial changes.
    m_doc->setTemplate(t, resize ? QStringLiteral("Boyutlandır") : QStringLiteral("Taşı"),
                       QStringLiteral("%1%2").arg(resize ? "size" : "move").arg(m_serial));
}

void DesignCanvas::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste)) {
        if (e->matches(QKeySequence::Copy))
            copySelected();
        else
            paste();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_D && e->modifiers() == Qt::ControlModifier) {
        copySelected();
        paste();
        e->accept();
        return;
    }
    const bool fine = e->modifiers() & Qt::ControlModifier;
    // Ctrl steps 0.1 mm without snapping. Otherwise the step is the grid when snapping, or 0.5 mm.
    // Shift resizes instead of moving.
    const double step = fine ? 0.1 : (m_snap ? m_gridMm : 0.5);
    const bool resize = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
    case Qt::Key_Left: nudge(-step, 0, resize, fine); break;
    case Qt::Key_Right: nudge(step, 0, resize, fine); break;
    case Qt::Key_Up: nudge(0, -step, resize, fine); break;
    case Qt::Key_Down: nudge(0, step, resize, fine); break;
    case Qt::Key_Delete: removeSelected(); break;
    case Qt::Key_Escape:
        // Escape with nothing selected goes to the parent widget; otherwise it clears the objects
        // but keeps the band.
        if (m_selected.isEmpty()) {
            QWidget::keyPressEvent(e);
            return;
        }
        select(m_section);
        break;
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void DesignCanvas::removeSelected()
{
    if (m_selected.isEmpty())
        return;
    // The selection is cleared before removing, so documentChanged, if the removal triggers it,
    // finds no stale indices.
    const QList<int> gone = m_selected;
    m_selected.clear();
    m_doc->removeObjects(m_section, gone);
    emit selectionChanged();
}

void DesignCanvas::align(Align how)
{
    // The first object chosen is the reference and stays put; with fewer than two objects chosen,
    // nothing happens.
    if (m_selected.size() < 2)
        return;
    BandTemplate t = m_doc->bands();
    auto &objects = t.sections[m_section].objects;
    const QRectF ref = objects.at(m_selected.first()).rectMm;
    for (int o : m_selected.mid(1)) {
        QRectF &r = objects[o].rectMm;
        switch (how) {
        case Align::Left: r.moveLeft(ref.left()); break;
        case Align::Right: r.moveRight(ref.right()); break;
        case Align::Top: r.moveTop(ref.top()); break;
        case Align::Bottom: r.moveBottom(ref.bottom()); break;
        // Centring keeps each object's own size and moves its centre onto the reference's centre.
        case Align::HCenter: r.moveLeft(ref.center().x() - r.width() / 2); break;
        case Align::VCenter: r.moveTop(ref.center().y() - r.height() / 2); break;
        }
    }
    m_doc->setTemplate(t, QStringLiteral("Hizala"));
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasFormat(fieldMimeType))
        e->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent *e)
{
    if (e->mimeData()->hasFormat(fieldMimeType) && bandAt(e->position()) >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

void DesignCanvas::dropEvent(QDropEvent *e)
{
    QPointF mm;
    const int s = bandAt(e->position(), &mm);
    if (s < 0 || !e->mimeData()->hasFormat(fieldMimeType))
        return;
    // "DATASET.FIELD"; inside the band's own data set the field is written bare.
    const QString full = QString::fromUtf8(e->mimeData()->data(fieldMimeType));
    // The text before the first dot is the data set, and the rest is the field.
    const QString dataset = full.section(QLatin1Char('.'), 0, 0);
    const QString field = full.section(QLatin1Char('.'), 1);
    const Band::Section &band = *m_doc->section(s);
    const bool own = band.dataset.compare(dataset, Qt::CaseInsensitive) == 0;
    Band::Object o;
    o.name = field;
    o.text = QStringLiteral("{{%1}}").arg(own ? field : full);
    o.fit = Band::TextFit::Clip;
    // The new text object is 30 x 5 mm at the drop point, snapped, never left of or above the
    // band, and it clips rather than wraps.
    o.rectMm = QRectF(qMax(0.0, snap(mm.x())), qMax(0.0, snap(mm.y())), 30, 5);
    const int added = m_doc->addObject(s, o, QStringLiteral("Alan ekle"));
    select(s, {added});
    e->acceptProposedAction();
}
