#include "opaquepaint.h"

#include <QEvent>
#include <QWidget>

namespace {

class Keeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Polishing happens before a widget is shown and before it hears of a
        // new style, so the mark set here stands until the next polish.
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::StyleChange:
        case QEvent::Polish:
            static_cast<QWidget *>(watched)->setAttribute(Qt::WA_OpaquePaintEvent);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

namespace OpaquePaint {

void keep(QWidget *widget)
{
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->installEventFilter(new Keeper(widget));
}

} // namespace OpaquePaint
