#include "skin/Checkableskin.h"

#include <QAbstractButton>
#include <QEvent>

int CheckableSkin::FrameIndex() const
{
    if (!control_->isEnabled())
        return 3;
    // The pressed state is tracked but not shown: hover wins over checked.
    if (button()->isChecked() && !hover_)
        return 2;
    return hover_ ? 1 : 0;
}

bool CheckableSkin::Track(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
        hover_ = true;
        return true;
    case QEvent::Leave:
        hover_ = false;
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return IsLeftButtonEvent(event);
    default:
        return false;
    }
}
