#pragma once
// Small vector glyphs drawn in a box: record, stop, delete, up, down,
// minimize, close, restore, arrowLeft, arrowRight, warning, info, globe,
// mouse, usb, check, lockOpen, lockClosed, chevronDown, chevronRight.
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// False when the glyph is unknown.
bool DrawIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);
