#pragma once
// The seven-button mouse of the Button page, seen from above, in the page
// panel's coordinates: left and right buttons under markers 1 and 2, the
// wheel beside marker 3, the side buttons on the left flank beside markers
// 4 and 5, the two buttons behind the wheel beside markers 6 and 7.
class QPainter;

void DrawSevenButtonMouse(QPainter& painter);

class QColor;
class QRectF;

// A small line drawing of the same mouse, fitted into `box`: the outline,
// the split of the two main buttons, the wheel, the two buttons behind it
// and the two side buttons. `leftDown` fills the left button, as pressed.
void DrawMouseSilhouette(QPainter& painter, const QRectF& box, const QColor& color, bool leftDown = false);
