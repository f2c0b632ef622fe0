/*
 * Lets a left-button press on a widget drag that widget's whole top-level window. An event filter
 * parented to the widget handles press, move and release for that widget only. On a press it first
 * asks the platform window for a system move. If that fails, it sets the dragging flag and stores
 * the pointer's offset from the window's corner. Later moves then place the window, and a release
 * or a move without the left button clears the flag.
 */
#include "skin/Windowdrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

class BackgroundDrag : public QObject {
public:
    // The QObject parent makes the background widget own the filter, so the filter is deleted
    // along with the widget.
    explicit BackgroundDrag(QWidget* background) : QObject(background), background_(background) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events for any other object pass through untouched, so the filter never swallows input
        // it was not installed for.
        if (watched != background_)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return move(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            // A release is consumed only when it ends a manual drag with the left button. Any
            // other release reaches the widget as usual.
            if (!dragging_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            dragging_ = false;
            return true;
        default:
            return false;
        }
    }

private:
    bool press(const QMouseEvent* event)
    {
        if (event->button() != Qt::LeftButton)
            return false;
        // window() gives the top-level widget, so a background nested inside pages still moves the
        // whole window.
        QWidget* window = background_->window();
        // The window manager moves the window when it can; without one (or on
        // platforms that cannot) the window follows the pointer by hand.
        if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove())
            return true;
        dragging_ = true;
        // Worked example: a pointer at global (300,200) over a window at (250,180) gives an offset
        // of (50,20). A later move to (310,240) places the window at (260,220), keeping the
        // grabbed point under the pointer.
        grabOffset_ = event->globalPosition().toPoint() - window->pos();
        return true;
    }

    bool move(const QMouseEvent* event)
    {
        if (!dragging_)
            return false;
        // If the release was never seen here, the next move without the left button ends the drag
        // instead.
        if (!(event->buttons() & Qt::LeftButton)) {
            dragging_ = false;
            return false;
        }
        background_->window()->move(event->globalPosition().toPoint() - grabOffset_);
        return true;
    }

    QWidget* background_;
    bool dragging_ = false;
    QPoint grabOffset_;
};

}  // namespace

void InstallBackgroundDrag(QWidget* background)
{
    // Each call installs one more filter, so calling it twice on one widget sets up two drags.
    background->installEventFilter(new BackgroundDrag(background));
}
