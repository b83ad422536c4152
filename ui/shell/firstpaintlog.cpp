/*
 * Logs a widget's first paint through an event filter that takes itself off again.
 */
#include "ui/shell/firstpaintlog.h"

#include "platform/phaselog.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vexalo {
namespace {

class FirstPaintLog : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            phaseLog("first paint");
            watched->removeEventFilter(this);
            // Deleted later, because this object's own method is still running.
            deleteLater();
        }
        // False lets the paint event go on to the widget.
        return false;
    }
};

} // namespace

void logFirstPaint(QWidget* widget)
{
    widget->installEventFilter(new FirstPaintLog(widget));
}

} // namespace vexalo
