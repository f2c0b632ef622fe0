/*
 * Picks one of the four sprite frames from the enabled, checked and hover state, and Track keeps
 * the hover state from enter, move and leave events. For a checked control under the pointer,
 * ComposeFrame builds the frame itself from three sprite frames rather than showing one of them.
 */
#include "skin/Checkableskin.h"

#include <QAbstractButton>
#include <QEvent>
#include <QImage>

int CheckableSkin::FrameIndex() const
{
    if (!control_->isEnabled())
        return 3;
    // The pressed state is tracked but not shown: hover wins over checked.
    if (button()->isChecked() && !hover_)
        return 2;
    return hover_ ? 1 : 0;
}

void CheckableSkin::ComposeFrame(QImage& frame) const
{
    SkinControl::ComposeFrame(frame);
    // Only frame 1 with the control checked needs the overlay, which means the pointer is over a
    // checked control.
    if (FrameIndex() != 1 || !button()->isChecked())
        return;
    QImage rest;
    QImage checked;
    engine_.CopyFrame(rest, sprite_, 0, 4);
    engine_.CopyFrame(checked, sprite_, 2, 4);
    // If frame 1 and frame 0 differ in size, or the sprite is empty (the copied frame then has an
    // invalid format), plain frame 1 is shown.
    if (rest.size() != frame.size() || checked.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* highlight = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        const auto* plain = reinterpret_cast<const QRgb*>(rest.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(checked.scanLine(y));
        // Each pixel where the hover frame differs from the rest frame is copied onto the checked
        // frame, and every other pixel keeps its checked look.
        for (int x = 0; x < frame.width(); ++x)
            if (highlight[x] != plain[x])
                out[x] = highlight[x];
    }
    frame = checked;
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
        // Only the left button can change the picture; the pressed state itself comes from the
        // button's signals in SkinControl.
        return IsLeftButtonEvent(event);
    default:
        return false;
    }
}
