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
QColor buttonFace(QPainter& p, const QRectF& band, int index, qreal radius, const QColor& hoverFill)
{
    const QRectF face = band.adjusted(1, 1, -1, -1);
    const QPainterPath shape = RoundedRect(face, radius);
    QColor content = Palette::text;
    switch (index) {
    case 0:
        p.fillPath(shape, RaisedGradient(face));
        p.setPen(QPen(QColor(74, 74, 86), 1));
        break;
    case 1: {
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        fill.setColorAt(0, hoverFill.isValid() ? hoverFill.lighter(115) : QColor(70, 60, 80));
        fill.setColorAt(1, hoverFill.isValid() ? hoverFill : QColor(46, 40, 54));
        p.fillPath(shape, fill);
        p.setPen(QPen(Palette::accentGlow, 1));
        break;
    }
    case 2:
        p.fillPath(shape, AccentGradient(face.topLeft(), face.bottomLeft()));
        p.setPen(QPen(QColor(160, 100, 180), 1));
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
        p.setPen(QPen(QColor(255, 255, 255, index == 2 ? 50 : 22), 1));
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
    QRectF textBox = band.adjusted(6, 0, -6, 0);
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
    ForEachFrame(p, in.size, kFrames, [&](const QRectF& band, int index) {
        buttonContent(p, in, band, index, buttonFace(p, band, index, radius, hoverFill));
    });
}

void tab(QPainter& p, const StyleInput& in)
{
    ForEachFrame(p, in.size, kFrames, [&](const QRectF& band, int index) {
        const QRectF face = band.adjusted(1, 1, -1, 0);
        const QPainterPath shape = RoundedRect(face.adjusted(0, 0, 0, 6), 5);
        TextStyle style;
        style.px = 14;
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

void radio(QPainter& p, const StyleInput& in)
{
    ForEachFrame(p, in.size, kFrames, [&](const QRectF& band, int index) {
        const QPointF centre = band.center();
        const qreal radius = qMin(band.width(), band.height()) / 2 - 2;
        static const QColor rings[] = {QColor(128, 128, 140), Palette::accentGlow, Palette::accentGlow, QColor(60, 60, 68)};
        static const QColor fills[] = {QColor(16, 16, 20), QColor(44, 34, 52), QColor(16, 16, 20), QColor(24, 24, 28)};
        p.setPen(QPen(rings[index], 1.6));
        p.setBrush(fills[index]);
        p.drawEllipse(centre, radius, radius);
        if (index == 2) {
            p.setPen(Qt::NoPen);
            QRadialGradient dot(centre - QPointF(1, 1), radius * 0.6);
            dot.setColorAt(0, QColor(230, 190, 240));
            dot.setColorAt(0.5, Palette::accentGlow);
            dot.setColorAt(1, Palette::accentLight);
            p.setBrush(dot);
            p.drawEllipse(centre, radius * 0.52, radius * 0.52);
        }
    });
}

void lockBox(QPainter& p, const StyleInput& in)
{
    ForEachFrame(p, in.size, kFrames, [&](const QRectF& band, int index) {
        p.fillPath(RoundedRect(band.adjusted(0.5, 0.5, -0.5, -0.5), 3), index == 1 ? QColor(50, 42, 58) : QColor(34, 34, 40));
        static const QColor colors[] = {Palette::muted, Palette::text, Palette::accentGlow, Palette::faint};
        DrawIcon(p, band.adjusted(2, 1, -2, -1), index == 2 ? QStringLiteral("lockClosed") : QStringLiteral("lockOpen"),
                 colors[index]);
    });
}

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
        const qreal width = index == 2 ? 2 : 1;
        const QColor edge = index == 1 || index == 2 ? Palette::text : QColor(0, 0, 0, 150);
        p.setPen(QPen(edge, width));
        p.setBrush(Qt::NoBrush);
        p.drawPath(RoundedRect(face.adjusted(width / 2, width / 2, -width / 2, -width / 2), 4));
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
