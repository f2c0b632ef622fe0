/*
 * Draws a mouse in one fixed page coordinate system whose vertical axis is x = 214.
 * DrawSevenButtonMouse paints a detailed shaded drawing at page scale, and DrawMouseSilhouette
 * scales a thin-lined version into any box. Both take the body from outline(), which mirrors one
 * traced half about the axis. Both take the button areas from buttonHalf() and clip them to that
 * body. Each saves and restores the painter.
 */
#include "MouseDrawing.h"

#include <QPainter>
#include <QPainterPath>

#include "Canvas.h"

#include <QColor>
#include <QRectF>

namespace {

constexpr qreal kAxis = 214;

// One half of the outline, from the top centre to the bottom centre;
// `side` is +1 for the right half and -1 for the left one.
void halfOutline(QPainterPath& path, qreal side)
{
    // x() maps an offset from the axis to a page x, mirrored by side, so both halves share one set
    // of control points.
    auto x = [side](qreal dx) { return kAxis + side * dx; };
    path.cubicTo(x(48), 22, x(76), 34, x(78), 62);
    path.cubicTo(x(80), 92, x(84), 122, x(82), 150);
    path.cubicTo(x(80), 182, x(70), 206, x(72), 232);
    path.cubicTo(x(74), 262, x(80), 282, x(78), 302);
    path.cubicTo(x(76), 326, x(42), 338, x(0), 338);
}

QPainterPath outline()
{
    QPainterPath right;
    right.moveTo(kAxis, 24);
    halfOutline(right, 1);
    QPainterPath left;
    left.moveTo(kAxis, 24);
    halfOutline(left, -1);
    // The left half is reversed so its points run bottom to top. Uniting and simplifying the two
    // open halves gives one closed body shape.
    return right.united(left.toReversed()).simplified();
}

QPainterPath buttonHalf(qreal side)
{
    QPainterPath region;
    // Each button region is 120 wide and starts 1.5 from the axis, which leaves a 3-unit gap
    // between the two buttons.
    region.addRect(side > 0 ? QRectF(kAxis + 1.5, 0, 120, 200) : QRectF(kAxis - 121.5, 0, 120, 200));
    QPainterPath lower;
    // Cutting away everything below the curve from (0, 118) through control point (214, 150) to
    // (428, 118) gives the buttons their curved lower edge. The rectangle still reaches past the
    // outline, so callers intersect it with the body.
    lower.moveTo(0, 118);
    lower.quadTo(kAxis, 150, 428, 118);
    lower.lineTo(428, 400);
    lower.lineTo(0, 400);
    lower.closeSubpath();
    return region.subtracted(lower);
}

void pill(QPainter& p, const QRectF& r)
{
    QLinearGradient fill(r.topLeft(), r.topRight());
    fill.setColorAt(0, QColor(70, 70, 82));
    fill.setColorAt(1, QColor(36, 36, 42));
    p.setPen(QPen(Palette::accentLight, 1.2));
    p.setBrush(fill);
    // A corner radius of half the width rounds the short ends fully.
    p.drawRoundedRect(r, r.width() / 2, r.width() / 2);
}

void leader(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(Palette::accentGlow, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

}  // namespace

void DrawSevenButtonMouse(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath cable;
    cable.moveTo(kAxis, 26);
    // The cable leaves the body top and curls right up to the page edge at y 0.
    cable.cubicTo(kAxis, 12, kAxis + 18, 10, kAxis + 22, 0);
    p.setPen(QPen(QColor(60, 60, 70), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cable);

    const QPainterPath body = outline();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // A translucent copy under the shell, offset by (3, 5), gives the drop shadow.
    p.drawPath(body.translated(3, 5));
    QRadialGradient shell(QPointF(kAxis - 10, 170), 170);
    shell.setColorAt(0, QColor(52, 52, 62));
    shell.setColorAt(1, QColor(22, 22, 27));
    p.setBrush(shell);
    p.drawPath(body);

    for (qreal side : {-1.0, 1.0}) {
        const QPainterPath half = buttonHalf(side).intersected(body);
        QLinearGradient top(QPointF(0, 24), QPointF(0, 140));
        top.setColorAt(0, QColor(66, 66, 78));
        top.setColorAt(1, QColor(38, 38, 46));
        p.setBrush(top);
        p.drawPath(half);
    }

    QLinearGradient stripe(QPointF(0, 200), QPointF(0, 322));
    stripe.setColorAt(0, Palette::accentGlow);
    stripe.setColorAt(1, QColor(121, 58, 130, 0));
    p.setBrush(stripe);
    p.drawRoundedRect(QRectF(kAxis - 2, 204, 4, 116), 2, 2);
    p.setPen(QPen(QColor(186, 128, 204, 120), 1));
    p.setBrush(Qt::NoBrush);
    QPainterPath logo;
    logo.moveTo(kAxis - 9, 256);
    logo.lineTo(kAxis, 246);
    logo.lineTo(kAxis + 9, 256);
    logo.lineTo(kAxis, 266);
    logo.closeSubpath();
    p.drawPath(logo);

    // The outline is stroked after the fills so it lies over the edges of the button halves.
    p.setPen(QPen(QColor(104, 104, 120), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);

    const QRectF wheel(kAxis - 7, 56, 14, 42);
    p.setPen(QPen(Palette::accentLight, 1.2));
    p.setBrush(QColor(12, 12, 15));
    p.drawRoundedRect(wheel, 6, 6);
    p.setPen(QPen(QColor(90, 90, 104), 1));
    // The wheel has ridges every 5 units, kept clear of its rounded ends.
    for (qreal y = wheel.top() + 7; y < wheel.bottom() - 4; y += 5)
        p.drawLine(QPointF(wheel.left() + 3, y), QPointF(wheel.right() - 3, y));

    // Two small buttons sit on the axis under the wheel, and two narrow ones sit on the left
    // flank.
    pill(p, QRectF(kAxis - 8, 139, 16, 20));
    pill(p, QRectF(kAxis - 8, 173, 16, 20));
    pill(p, QRectF(137, 146, 8, 28));
    pill(p, QRectF(137, 182, 8, 28));

    // Short leader lines run from the wheel and the two centre buttons and end at x 226.
    leader(p, QPointF(kAxis + 8, 86), QPointF(226, 92));
    leader(p, QPointF(kAxis + 9, 149), QPointF(226, 148));
    leader(p, QPointF(kAxis + 9, 183), QPointF(226, 182));
    p.restore();
}

void DrawMouseSilhouette(QPainter& p, const QRectF& box, const QColor& color, bool leftDown)
{
    // The drawing spans x 130..298 and y 24..338 of the page.
    const QRectF source(128, 22, 172, 318);
    // The drawing is fitted with its aspect ratio kept, and the translations map the source centre
    // onto the box centre. Example: a 48 by 68 box gives min(0.279, 0.214) = 0.214.
    const qreal scale = qMin(box.width() / source.width(), box.height() / source.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-source.center());
    // Dividing by the scale keeps the stroke near 1.3 device pixels: at scale 0.214 it is about
    // 6.1 page units. The floor of 1 applies only above scale 1.3.
    const qreal line = qMax<qreal>(1.0, 1.3 / scale);
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QColor fill = color;
    fill.setAlphaF(0.12);
    const QPainterPath body = outline();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(body);
    // The pressed left button is filled at 75 percent opacity over the 12 percent body fill.
    if (leftDown) {
        QColor pressed = color;
        pressed.setAlphaF(0.75);
        p.setBrush(pressed);
        p.drawPath(buttonHalf(-1).intersected(body));
    }
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    // The line between the buttons and the seam under them.
    QPainterPath seam;
    // The axis line is broken between y 56 and 98, where the wheel is drawn.
    seam.moveTo(kAxis, 24);
    seam.lineTo(kAxis, 56);
    seam.moveTo(kAxis, 98);
    seam.lineTo(kAxis, 134);
    seam.moveTo(kAxis - 80, 118);
    seam.quadTo(kAxis, 150, kAxis + 80, 118);
    p.drawPath(seam);
    p.drawRoundedRect(QRectF(kAxis - 8, 56, 16, 42), 7, 7);
    p.drawRoundedRect(QRectF(kAxis - 7, 146, 14, 16), 5, 5);
    p.drawRoundedRect(QRectF(kAxis - 7, 174, 14, 16), 5, 5);
    p.drawRoundedRect(QRectF(137, 146, 9, 28), 4, 4);
    p.drawRoundedRect(QRectF(137, 182, 9, 28), 4, 4);
    p.restore();
}
