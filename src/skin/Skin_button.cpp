/*
 * Chooses a push button's frame from its enabled, pressed and hover state, and reports which
 * events can change it.
 */
#include "skin/Skin_button.h"

#include <QEvent>
#include <QPushButton>

TskinButton::TskinButton(QPushButton* control) : SkinControl(control) {}

int TskinButton::FrameIndex() const
{
    if (!control_->isEnabled())
        return 3;
    // Pressed outranks hover; down_ follows the button's pressed and released signals.
    if (down_)
        return 2;
    return hover_ ? 1 : 0;
}

bool TskinButton::Track(const QEvent* event)
{
    switch (event->type()) {
    // Hover starts on the first move over the button, because Enter is not handled here.
    case QEvent::MouseMove:
        hover_ = true;
        return true;
    case QEvent::Leave:
        hover_ = false;
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return IsLeftButtonEvent(event);
    default:
        return false;
    }
}
