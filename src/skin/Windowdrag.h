#pragma once
// Drag by background: a left-button press on a background picture moves its
// window with the pointer; other buttons do nothing.
class QWidget;

// Installs the drag on `background` (an event filter owned by it). A page
// that also reacts to presses installs its own filter afterwards, so that it
// sees the press first.
void InstallBackgroundDrag(QWidget* background);
