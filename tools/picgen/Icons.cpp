/*
 * Draws one of the named vector glyphs into a box in a single colour. DrawIcon fits the largest
 * centred square into the box and measures every glyph but the mouse in fractions of that square's
 * side. Those glyphs therefore keep their shape whatever the box's proportions. The helpers draw
 * shapes shared by paired names. The painter state is saved and restored around the whole call, so
 * the pens and brushes set here do not reach the caller.
 */
#include "Icons.h"

#include <QPainter>
#include <QPainterPath>

#include "Canvas.h"
#include "MouseDrawing.h"

namespace {

// Every stroked glyph uses round ends and corners, with the width given in the caller's units.
QPen strokePen(const QColor& color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void triangle(QPainter& p, const QRectF& b, const QColor& c, bool up)
{
    QPainterPath path;
    // An up triangle has its apex at the top centre; a down one has it at the bottom centre.
    if (up) {
        path.moveTo(b.center().x(), b.top());
        path.lineTo(b.right(), b.bottom());
        path.lineTo(b.left(), b.bottom());
    } else {
        path.moveTo(b.left(), b.top());
        path.lineTo(b.right(), b.top());
        path.lineTo(b.center().x(), b.bottom());
    }
    path.closeSubpath();
    p.fillPath(path, c);
}

void arrow(QPainter& p, const QRectF& b, const QColor& c, bool right)
{
    const qreal w = b.width(), h = b.height();
    const qreal sign = right ? 1 : -1;
    // The tip sits on the box's right or left edge, and sign mirrors every x offset. The head
    // takes 45 percent of the width, and the shaft takes the middle 40 percent of the height.
    const QPointF tip(b.center().x() + sign * w / 2, b.center().y());
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip.x() - sign * w * 0.45, b.top());
    path.lineTo(tip.x() - sign * w * 0.45, b.top() + h * 0.3);
    path.lineTo(tip.x() - sign * w, b.top() + h * 0.3);
    path.lineTo(tip.x() - sign * w, b.bottom() - h * 0.3);
    path.lineTo(tip.x() - sign * w * 0.45, b.bottom() - h * 0.3);
    path.lineTo(tip.x() - sign * w * 0.45, b.bottom());
    path.closeSubpath();
    p.fillPath(path, c);
}

void lock(QPainter& p, const QRectF& b, const QColor& c, bool closed)
{
    // The body fills the lower 55 percent of the box. The shackle is 62 percent of the width and
    // 80 percent of the height.
    const QRectF body(b.left(), b.top() + b.height() * 0.45, b.width(), b.height() * 0.55);
    p.fillPath(RoundedRect(body, 1.5), c);
    p.setPen(strokePen(c, qMax<qreal>(1.4, b.width() * 0.16)));
    p.setBrush(Qt::NoBrush);
    const qreal shackleWidth = b.width() * 0.62;
    // An open lock shifts the shackle right by 28 percent of the width. Its left leg is lifted 8
    // percent of the height above the body, so the lock reads as released.
    const QRectF shackle(b.center().x() - shackleWidth / 2 + (closed ? 0 : b.width() * 0.28), b.top(),
                         shackleWidth, b.height() * 0.8);
    QPainterPath path;
    path.moveTo(shackle.left(), body.top() + (closed ? 0 : -b.height() * 0.08));
    path.lineTo(shackle.left(), shackle.top() + shackleWidth / 2);
    // Starting at 9 o'clock and sweeping 180 degrees clockwise draws the arch over the top. It
    // ends at 3 o'clock, where the right leg goes down to the body.
    path.arcTo(QRectF(shackle.left(), shackle.top(), shackleWidth, shackleWidth), 180, -180);
    path.lineTo(shackle.right(), body.top());
    p.drawPath(path);
}

}  // namespace

bool DrawIcon(QPainter& p, const QRectF& b, const QString& name, const QColor& c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Example: a 32 by 20 box gives a 20-wide square starting 6 in from the box's left edge, so a
    // circle stays round.
    const qreal s = qMin(b.width(), b.height());
    const QRectF sq(b.center().x() - s / 2, b.center().y() - s / 2, s, s);
    // Any name not matched below draws nothing and returns false, and the painter is still
    // restored.
    bool known = true;
    if (name == QLatin1String("record")) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The disc is inset by 12 percent of the side on every edge.
        p.drawEllipse(sq.adjusted(s * 0.12, s * 0.12, -s * 0.12, -s * 0.12));
    } else if (name == QLatin1String("stop")) {
        p.fillPath(RoundedRect(sq.adjusted(s * 0.16, s * 0.16, -s * 0.16, -s * 0.16), s * 0.08), c);
    } else if (name == QLatin1String("delete")) {
        p.setPen(strokePen(c, s * 0.12));
        // The lid line sits at 22 percent and the shorter handle line at 8 percent. The can below
        // is an open trapezoid that narrows toward the bottom.
        p.drawLine(QPointF(sq.left() + s * 0.1, sq.top() + s * 0.22), QPointF(sq.right() - s * 0.1, sq.top() + s * 0.22));
        p.drawLine(QPointF(sq.center().x() - s * 0.14, sq.top() + s * 0.08), QPointF(sq.center().x() + s * 0.14, sq.top() + s * 0.08));
        QPainterPath can;
        can.moveTo(sq.left() + s * 0.2, sq.top() + s * 0.34);
        can.lineTo(sq.left() + s * 0.27, sq.bottom() - s * 0.04);
        can.lineTo(sq.right() - s * 0.27, sq.bottom() - s * 0.04);
        can.lineTo(sq.right() - s * 0.2, sq.top() + s * 0.34);
        // The brush is cleared so the open can path is only stroked, not filled.
        p.setBrush(Qt::NoBrush);
        p.drawPath(can);
    } else if (name == QLatin1String("up") || name == QLatin1String("down")) {
        triangle(p, sq.adjusted(s * 0.1, s * 0.18, -s * 0.1, -s * 0.18), c, name == QLatin1String("up"));
    } else if (name == QLatin1String("chevronDown") || name == QLatin1String("chevronRight")) {
        // The stroke never gets thinner than 1.3 units, even in tiny boxes.
        p.setPen(strokePen(c, qMax<qreal>(1.3, s * 0.16)));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        if (name == QLatin1String("chevronDown")) {
            path.moveTo(sq.left() + s * 0.15, sq.top() + s * 0.32);
            path.lineTo(sq.center().x(), sq.bottom() - s * 0.3);
            path.lineTo(sq.right() - s * 0.15, sq.top() + s * 0.32);
        } else {
            path.moveTo(sq.left() + s * 0.32, sq.top() + s * 0.15);
            path.lineTo(sq.right() - s * 0.3, sq.center().y());
            path.lineTo(sq.left() + s * 0.32, sq.bottom() - s * 0.15);
        }
        p.drawPath(path);
    } else if (name == QLatin1String("minimize")) {
        p.setPen(strokePen(c, s * 0.14));
        p.drawLine(QPointF(sq.left() + s * 0.2, sq.center().y() + s * 0.15), QPointF(sq.right() - s * 0.2, sq.center().y() + s * 0.15));
    } else if (name == QLatin1String("close")) {
        p.setPen(strokePen(c, s * 0.14));
        p.drawLine(sq.topLeft() + QPointF(s * 0.22, s * 0.22), sq.bottomRight() - QPointF(s * 0.22, s * 0.22));
        p.drawLine(sq.topRight() + QPointF(-s * 0.22, s * 0.22), sq.bottomLeft() + QPointF(s * 0.22, -s * 0.22));
    } else if (name == QLatin1String("restore")) {
        // Slider knobs back at their start, under an arrow turning back:
        // the settings return to where they began.
        p.setPen(strokePen(c, s * 0.1));
        p.setBrush(Qt::NoBrush);
        QPainterPath back;
        // The curve runs from the right side up over the top to the left, where the filled
        // arrowhead ends it.
        back.moveTo(sq.right() - s * 0.1, sq.top() + s * 0.42);
        back.cubicTo(sq.right() - s * 0.12, sq.top() + s * 0.08, sq.left() + s * 0.3, sq.top() + s * 0.02,
                     sq.left() + s * 0.2, sq.top() + s * 0.3);
        p.drawPath(back);
        QPainterPath head;
        head.moveTo(sq.left() + s * 0.04, sq.top() + s * 0.2);
        head.lineTo(sq.left() + s * 0.3, sq.top() + s * 0.42);
        head.lineTo(sq.left() + s * 0.06, sq.top() + s * 0.46);
        head.closeSubpath();
        p.fillPath(head, c);
        p.setPen(strokePen(c, s * 0.08));
        // Each slider is a line with a knob near its left end. The pen is dropped to fill the knob
        // and set again for the next line.
        for (qreal y : {0.66, 0.88}) {
            p.drawLine(QPointF(sq.left() + s * 0.1, sq.top() + s * y), QPointF(sq.right() - s * 0.08, sq.top() + s * y));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(sq.left() + s * 0.18, sq.top() + s * y), s * 0.09, s * 0.09);
            p.setPen(strokePen(c, s * 0.08));
        }
    } else if (name == QLatin1String("arrowLeft") || name == QLatin1String("arrowRight")) {
        // The arrow's box loses 10 percent of the side on the left and right and 20 percent at the
        // top and bottom.
        arrow(p, sq.adjusted(s * 0.1, s * 0.2, -s * 0.1, -s * 0.2), c, name == QLatin1String("arrowRight"));
    } else if (name == QLatin1String("warning")) {
        QPainterPath path;
        path.moveTo(sq.center().x(), sq.top() + s * 0.06);
        path.lineTo(sq.right() - s * 0.04, sq.bottom() - s * 0.08);
        path.lineTo(sq.left() + s * 0.04, sq.bottom() - s * 0.08);
        path.closeSubpath();
        p.setPen(strokePen(c, s * 0.08));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // The exclamation stem runs from 36 to 62 percent of the height, with its dot at 76
        // percent.
        p.drawLine(QPointF(sq.center().x(), sq.top() + s * 0.36), QPointF(sq.center().x(), sq.top() + s * 0.62));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(sq.center().x(), sq.top() + s * 0.76), s * 0.05, s * 0.05);
    } else if (name == QLatin1String("info")) {
        p.setPen(strokePen(c, s * 0.07));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(sq.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05));
        p.setPen(strokePen(c, s * 0.1));
        // For the letter i the dot sits above the stem, at 29 percent.
        p.drawLine(QPointF(sq.center().x(), sq.top() + s * 0.44), QPointF(sq.center().x(), sq.top() + s * 0.74));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(sq.center().x(), sq.top() + s * 0.29), s * 0.06, s * 0.06);
    } else if (name == QLatin1String("globe")) {
        p.setPen(strokePen(c, s * 0.06));
        p.setBrush(Qt::NoBrush);
        const QRectF ball = sq.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06);
        p.drawEllipse(ball);
        // The second ellipse is the meridian, narrowed by 28 percent of the ball's width on each
        // side.
        p.drawEllipse(ball.adjusted(ball.width() * 0.28, 0, -ball.width() * 0.28, 0));
        p.drawLine(QPointF(ball.left(), ball.center().y()), QPointF(ball.right(), ball.center().y()));
        p.drawLine(QPointF(ball.center().x(), ball.top()), QPointF(ball.center().x(), ball.bottom()));
        // Arc angles are in sixteenths of a degree. The first arc's rectangle is centred just
        // below the ball's top, and its 200-to-340 degree span is the lower part of that ellipse.
        // That span forms a latitude line bowing down in the upper half, and the second arc
        // mirrors it in the lower half.
        p.drawArc(ball.adjusted(s * 0.08, -ball.height() * 0.55, -s * 0.08, -ball.height() * 0.35), 200 * 16, 140 * 16);
        p.drawArc(ball.adjusted(s * 0.08, ball.height() * 0.35, -s * 0.08, ball.height() * 0.55), 20 * 16, 140 * 16);
    } else if (name == QLatin1String("mouse")) {
        // The silhouette gets the whole box because it fits itself to the box with its own aspect
        // ratio.
        DrawMouseSilhouette(p, b, c);
    } else if (name == QLatin1String("usb")) {
        p.setPen(strokePen(c, s * 0.07));
        p.setBrush(Qt::NoBrush);
        // The plug is an outline with two square contacts, followed by a rounded body below and
        // the cable running down to the bottom.
        const QRectF plug(sq.center().x() - s * 0.2, sq.top() + s * 0.05, s * 0.4, s * 0.3);
        p.drawRect(plug);
        p.fillRect(QRectF(plug.left() + s * 0.08, plug.top() + s * 0.08, s * 0.08, s * 0.08), c);
        p.fillRect(QRectF(plug.right() - s * 0.16, plug.top() + s * 0.08, s * 0.08, s * 0.08), c);
        p.drawRoundedRect(QRectF(sq.center().x() - s * 0.28, plug.bottom(), s * 0.56, s * 0.3), s * 0.06, s * 0.06);
        p.drawLine(QPointF(sq.center().x(), plug.bottom() + s * 0.3), QPointF(sq.center().x(), sq.bottom()));
    } else if (name == QLatin1String("check")) {
        p.setPen(strokePen(c, s * 0.16));
        QPainterPath path;
        path.moveTo(sq.left() + s * 0.18, sq.center().y());
        // The tick's low point lies left of centre, at 42 percent across and 22 percent above the
        // bottom.
        path.lineTo(sq.left() + s * 0.42, sq.bottom() - s * 0.22);
        path.lineTo(sq.right() - s * 0.16, sq.top() + s * 0.24);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else if (name == QLatin1String("lockOpen") || name == QLatin1String("lockClosed")) {
        // The lock's box is narrowed by 14 percent of the side at the left and right.
        lock(p, sq.adjusted(s * 0.14, s * 0.04, -s * 0.14, -s * 0.04), c, name == QLatin1String("lockClosed"));
    } else {
        known = false;
    }
    p.restore();
    return known;
}
