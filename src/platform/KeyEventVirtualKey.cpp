#include "platform/KeyEventVirtualKey.h"

#include <QKeyEvent>

#include "platform/KeyCapture.h"

int VirtualKeyOfEvent(const QKeyEvent& event)
{
    return VirtualKeyFromKeyPress(TKeyPress{event.key(), event.nativeVirtualKey(), event.nativeScanCode()});
}
