// Four-frame sprites of the skinned controls. Buttons: normal, pointer over
// it, pressed, disabled. Tabs, radio buttons and check boxes: not checked,
// pointer over it, checked, disabled.
#include <QJsonArray>
#include <QPainter>

#include "Icons.h"
#include "Styles.h"

namespace {

constexpr int kFrames = 4;

QColor mixed(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() * (1 - t) + b.redF() * t, a.greenF() * (1 - t) + b.greenF() * t,
                            a.blueF() * (1 - t) + b.blueF() * t);
}

// The face of a button in frame `index`; returns the colour for its content.
// A primary button (the main action) wears the accent at rest already.
QColor buttonFace(QPainter& p, const QRectF& band, int index, qreal radius, const QColor& hoverFill, bool primary)
{
    const QRectF face = band.adjusted(1, 1, -1, -1);
    const QPainterPath shape = RoundedRect(face, radius);
    QColor content = Palette::text;
    switch (index) {
    case 0:
        if (primary) {
            p.fillPath(shape, AccentGradient(face.topLeft(), face.bottomLeft()));
            p.setPen(QPen(QColor(150, 92, 170), 1));
        } else {
            p.fillPath(shape, RaisedGradient(face));
            p.setPen(QPen(QColor(74, 74, 86), 1));
        }
        break;
    case 1: {
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        if (primary) {
            fill.setColorAt(0, QColor(150, 80, 160));
            fill.setColorAt(1, QColor(104, 62, 118));
        } else {
            fill.setColorAt(0, hoverFill.isValid() ? hoverFill.lighter(115) : QColor(70, 60, 80));
            fill.setColorAt(1, hoverFill.isValid() ? hoverFill : QColor(46, 40, 54));
        }
        p.fillPath(shape, fill);
        p.setPen(QPen(Palette::accentGlow, 1));
        break;
    }
    case 2:
        if (primary) {
            p.fillPath(shape, AccentGradient(face.bottomLeft(), face.topLeft()));
            p.setPen(QPen(QColor(120, 76, 136), 1));
        } else {
            p.fillPath(shape, AccentGradient(face.topLeft(), face.bottomLeft()));
            p.setPen(QPen(QColor(160, 100, 180), 1));
        }
        break;
    default:
        p.fillPath(shape, QColor(30, 30, 35));
        p.setPen(QPen(QColor(46, 46, 54), 1));
        content = Palette::faint;
        break;
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    if (index < 3) {
        p.setPen(QPen(QColor(255, 255, 255, index == 2 || primary ? 50 : 22), 1));
        p.drawLine(QPointF(face.left() + radius, face.top() + 1.5), QPointF(face.right() - radius, face.top() + 1.5));
    }
    return content;
}

// Text, icon, or an icon followed by text, centred in the band.
void buttonContent(QPainter& p, const StyleInput& in, QRectF band, int index, const QColor& color)
{
    if (index == 2)
        band.translate(0, 1);
    const QString text = in.textParam(QStringLiteral("text"));
    const QString icon = in.param(QStringLiteral("icon")).toString();
    const qreal iconSize = in.param(QStringLiteral("iconSize")).toDouble(band.height() * 0.55);
    const int px = in.param(QStringLiteral("px")).toInt(13);
    const QColor iconColor = index == 3 ? color : ColorValue(in.param(QStringLiteral("iconColor")), color);
    if (!icon.isEmpty() && text.isEmpty()) {
        DrawIcon(p, QRectF(band.center().x() - iconSize / 2, band.center().y() - iconSize / 2, iconSize, iconSize),
                 icon, iconColor);
        return;
    }
    // Text keeps 6 pixels from the face on both sides.
    QRectF textBox = band.adjusted(7, 0, -7, 0);
    if (!icon.isEmpty()) {
        DrawIcon(p, QRectF(band.left() + 8, band.center().y() - iconSize / 2, iconSize, iconSize), icon, iconColor);
        textBox.setLeft(band.left() + 12 + iconSize);
    }
    TextStyle style;
    style.px = px;
    style.bold = true;
    style.color = color;
    style.align = Qt::AlignCenter;
    DrawText(p, textBox, text, in.language, style);
}

void button(QPainter& p, const StyleInput& in)
{
    const qreal radius = in.param(QStringLiteral("radius")).toDouble(5);
    const QColor hoverFill = ColorValue(in.param(QStringLiteral("hoverFill")), QColor());
    const bool primary = in.param(QStringLiteral("primary")).toBool();
    // "inset": [left, top, right, bottom] moves the face inside its frame,
    // to line it up with its neighbours.
    const QJsonArray inset = in.param(QStringLiteral("inset")).toArray();
    ForEachFrame(p, in.size, kFrames, [&](QRectF band, int index) {
        if (inset.size() == 4)
            band.adjust(inset[0].toDouble(), inset[1].toDouble(), -inset[2].toDouble(), -inset[3].toDouble());
        buttonContent(p, in, band, index, buttonFace(p, band, index, radius, hoverFill, primary));
    });
}

void tab(QPainter& p, const StyleInput& in)
{
    ForEachFrame(p, in.size, kFrames, [&](const QRectF& band, int index) {
        const QRectF face = band.adjusted(1, 1, -1, 0);
        const QPainterPath shape = RoundedRect(face.adjusted(0, 0, 0, 6), 5);
        TextStyle style;
        style.px = in.param(QStringLiteral("px")).toInt(14);
        style.bold = true;
        style.align = Qt::AlignCenter;
        switch (index) {
        case 0:
            p.fillPath(shape, QColor(30, 30, 36));
            p.setPen(QPen(QColor(48, 48, 56), 1));
            style.color = Palette::muted;
            break;
        case 1:
            p.fillPath(shape, QColor(46, 40, 54));
            p.setPen(QPen(QColor(120, 84, 136), 1));
            break;
        case 2:
            p.fillPath(shape, AccentGradient(face.topLeft(), face.bottomLeft()));
            p.setPen(QPen(QColor(168, 108, 188), 1));
            break;
        default:
            p.fillPath(shape, QColor(24, 24, 28));
            p.setPen(QPen(QColor(36, 36, 42), 1));
            style.color = Palette::faint;
            break;
        }
        p.setBrush(Qt::NoBrush);
        p.drawPath(RoundedRect(face.adjusted(0.5, 0.5, -0.5, 6), 5));
        if (index == 2)
            p.fillRect(QRectF(face.left() + 6, face.bottom() - 2, face.width() - 12, 2), Palette::accentGlow);
        DrawText(p, face.adjusted(6, 0, -6, 0), in.textParam(QStringLiteral("text")), in.language, style);
    });
}

// Frame 1 (pointer over it) differs from frame 0 only in the highlighted
// ring and halo, so that the skin can lay the same highlight over the
// checked frame: a hovered control keeps showing its state. The checked
// look, a filled disc with a check mark, reads right both for a choice
// among several and for an option of its own.
void radio(QPainter& p, const StyleInput& in)
{
    ForEachFrame(p, in.size, kFrames, [&](const QRectF& band, int index) {
        const QPointF centre = band.center();
        const qreal radius = qMin(band.width(), band.height()) / 2 - 2.5;
        const bool checked = index == 2;
        // The halo's place is in every frame, barely visible but for the
        // pointer, so that the outline cut from frame 0 holds it.
        p.setPen(QPen(index == 1 ? QColor(186, 128, 204, 110) : QColor(36, 36, 42), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, radius + 1.6, radius + 1.6);
        static const QColor rings[] = {QColor(128, 128, 140), Palette::accentGlow, Palette::accentGlow, QColor(60, 60, 68)};
        p.setPen(Qt::NoPen);
        if (checked) {
            QRadialGradient fill(centre - QPointF(1.5, 2), radius * 1.4);
            fill.setColorAt(0, QColor(168, 96, 184));
            fill.setColorAt(1, Palette::accentDark);
            p.setBrush(fill);
        } else {
            p.setBrush(index == 3 ? QColor(24, 24, 28) : QColor(16, 16, 20));
        }
        p.drawEllipse(centre, radius, radius);
        p.setPen(QPen(rings[index], 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, radius, radius);
        if (checked)
            DrawIcon(p, QRectF(centre.x() - radius * 0.8, centre.y() - radius * 0.8, radius * 1.6, radius * 1.6),
                     QStringLiteral("check"), Palette::text);
    });
}

// Frame 1 is frame 0 with a highlighted edge only (see radio).
void lockBox(QPainter& p, const StyleInput& in)
{
    ForEachFrame(p, in.size, kFrames, [&](const QRectF& band, int index) {
        const QRectF tileRect = band.adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(RoundedRect(tileRect, 3), index == 2 ? QColor(52, 36, 60) : QColor(34, 34, 40));
        if (index == 1) {
            p.setPen(QPen(Palette::accentGlow, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(RoundedRect(tileRect.adjusted(0.5, 0.5, -0.5, -0.5), 2.5));
        }
        static const QColor colors[] = {Palette::muted, Palette::muted, Palette::accentGlow, Palette::faint};
        DrawIcon(p, band.adjusted(2, 1, -2, -1), index == 2 ? QStringLiteral("lockClosed") : QStringLiteral("lockOpen"),
                 colors[index]);
    });
}

// Frame 1 is frame 0 with a white edge only (see radio): the check of a
// chosen colour stays while the pointer is over it.
void colourSwatch(QPainter& p, const StyleInput& in)
{
    const QColor colour = ColorValue(in.param(QStringLiteral("colour")), Qt::gray);
    const bool light = colour.lightnessF() > 0.6;
    ForEachFrame(p, in.size, kFrames, [&](const QRectF& band, int index) {
        const QRectF face = band.adjusted(2, 2, -2, -2);
        const QColor fill = index == 3 ? mixed(colour, Palette::panel, 0.65) : colour;
        QLinearGradient gradient(face.topLeft(), face.bottomLeft());
        gradient.setColorAt(0, fill.lighter(118));
        gradient.setColorAt(1, fill.darker(112));
        p.fillPath(RoundedRect(face, 4), gradient);
        p.setPen(QPen(index == 2 ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(RoundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), 3));
        // The edge is in every frame, so that the outline cut from frame 0
        // holds it: faint at rest, white under the pointer, accent when chosen.
        static const QColor edges[] = {QColor(40, 40, 47), Palette::text, Palette::accentGlow, QColor(36, 36, 42)};
        p.setPen(QPen(edges[index], 1));
        p.drawPath(RoundedRect(face.adjusted(-1.5, -1.5, 1.5, 1.5), 5));
        if (index == 2)
            DrawIcon(p, face.adjusted(3, 3, -3, -3), QStringLiteral("check"), light ? QColor(20, 20, 24) : Palette::text);
    });
}

}  // namespace

QHash<QString, StyleFunction> ControlStyles()
{
    return {{QStringLiteral("button"), button},
            {QStringLiteral("tab"), tab},
            {QStringLiteral("radio"), radio},
            {QStringLiteral("lock"), lockBox},
            {QStringLiteral("colour"), colourSwatch}};
}
