// Window and dialog backgrounds, page panels, profile tiles, list frames and
// the message picture. Their content is a list of elements (text, heading,
// box, line, track scale, icon, the mouse drawing...) at fixed places, so
// that captions and scales line up with the controls the pages put on top.
#include <QFontMetricsF>
#include <QJsonArray>
#include <QtMath>

#include <cmath>
#include <QPainter>

#include "Icons.h"
#include "MouseDrawing.h"
#include "Styles.h"

namespace {

Qt::Alignment alignment(const QJsonObject& element)
{
    // "right" and "center" are honoured and anything else aligns left. Vertically there is only
    // "top"; anything else centres.
    const QString horizontal = element.value(QStringLiteral("align")).toString();
    const QString vertical = element.value(QStringLiteral("valign")).toString();
    Qt::Alignment result = horizontal == QLatin1String("right")    ? Qt::AlignRight
                           : horizontal == QLatin1String("center") ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft;
    result |= vertical == QLatin1String("top") ? Qt::AlignTop : Qt::AlignVCenter;
    return result;
}

// Each key present in the element overrides the default passed in. Wrapping is off and minPx is 0
// unless the element sets them.
TextStyle textStyle(const QJsonObject& element, int px, bool bold, const QColor& color)
{
    TextStyle style;
    style.px = element.value(QStringLiteral("px")).toInt(px);
    style.bold = element.value(QStringLiteral("bold")).toBool(bold);
    style.color = ColorValue(element.value(QStringLiteral("color")), color);
    style.align = alignment(element);
    style.wrap = element.value(QStringLiteral("wrap")).toBool(false);
    style.minPx = element.value(QStringLiteral("minPx")).toInt(0);
    return style;
}

// A value of the element, or of the element's "name@Language" variant.
QJsonValue value(const QJsonObject& element, const StyleInput& in, const QString& key)
{
    // Example: for language "German", key "rect" reads "rect@German" first and falls back to
    // "rect", so one language can get its own place.
    const QJsonValue own = element.value(key + QLatin1Char('@') + in.language);
    return own.isUndefined() ? element.value(key) : own;
}

void heading(QPainter& p, const StyleInput& in, const QJsonObject& e)
{
    const QRectF r = RectValue(value(e, in, QStringLiteral("rect")));
    // An accent bar 3 pixels wide, inset 2 pixels at the top and bottom. The text starts 9 pixels
    // to the right of it, bold at 14 pixels by default.
    p.fillRect(QRectF(r.left(), r.top() + 2, 3, r.height() - 4), AccentGradient(r.topLeft(), r.bottomLeft()));
    DrawText(p, r.adjusted(9, 0, 0, 0), in.text(e.value(QStringLiteral("text")).toString()), in.language,
             textStyle(e, 14, true, Palette::text));
}

void box(QPainter& p, const StyleInput& in, const QJsonObject& e)
{
    // The half-pixel inset keeps the one-pixel border sharp. Border and fill fall back to palette
    // colours when not given.
    const QRectF r = RectValue(value(e, in, QStringLiteral("rect"))).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = e.value(QStringLiteral("radius")).toDouble(4);
    p.setPen(QPen(ColorValue(e.value(QStringLiteral("border")), Palette::border), 1));
    p.setBrush(ColorValue(e.value(QStringLiteral("fill")), Palette::inset));
    p.drawPath(RoundedRect(r, radius));
}

// A track-bar scale: a groove from `from` to `to` at height `y`, a tick per
// position, and labels under the positions (or only at both ends).
void track(QPainter& p, const StyleInput& in, const QJsonObject& e)
{
    const qreal from = e.value(QStringLiteral("from")).toDouble();
    const qreal to = e.value(QStringLiteral("to")).toDouble();
    const qreal y = e.value(QStringLiteral("y")).toDouble();
    const int positions = e.value(QStringLiteral("positions")).toInt(2);
    const QJsonArray labels = e.value(QStringLiteral("labels")).toArray();
    const QJsonArray labelAt = e.value(QStringLiteral("labelAt")).toArray();
    const QJsonArray ends = e.value(QStringLiteral("ends")).toArray();
    const qreal labelY = e.value(QStringLiteral("labelY")).toDouble(y + 8);
    const qreal labelHeight = e.value(QStringLiteral("labelHeight")).toDouble(14);
    // Example: from 100 to 400 with 4 positions gives a step of 100, so the positions are 100,
    // 200, 300 and 400. With one position or fewer the step is 0 and every label lands at `from`.
    const qreal step = positions > 1 ? (to - from) / (positions - 1) : 0;

    if (e.value(QStringLiteral("groove")).toBool(true)) {
        p.fillPath(RoundedRect(QRectF(from - 3, y - 1.5, to - from + 6, 3), 1.5), QColor(8, 8, 10));
        p.setPen(QPen(QColor(70, 70, 82), 1));
        p.drawLine(QPointF(from - 2, y + 2), QPointF(to + 2, y + 2));
    }
    if (e.value(QStringLiteral("ticks")).toBool(true)) {
        p.setPen(QPen(QColor(96, 96, 110), 1));
        for (int i = 0; i < positions; ++i) {
            // Rounding to a whole pixel and adding 0.5 keeps each one-pixel tick sharp.
            const qreal x = qRound(from + step * i) + 0.5;
            p.drawLine(QPointF(x, y + 3), QPointF(x, y + 5));
        }
    }
    TextStyle style = textStyle(e, 10, false, Palette::muted);
    // Labels sit centred under their positions.
    QList<QString> shown;
    QList<qreal> centres;
    QList<qreal> widths;
    for (int i = 0; i < labels.size(); ++i) {
        // "labelAt" gives the position index for label i; without it, label i goes under position
        // i.
        const int position = labelAt.isEmpty() ? i : labelAt.at(i).toInt();
        shown << in.text(labels.at(i).toString());
        centres << from + step * position;
        // The measuring font is the language's when MinimumTextPx of the label exceeds 10, and the
        // English one otherwise. Two pixels of slack are added to each width.
        const QFontMetricsF metrics(FontFor(MinimumTextPx(shown.last()) > 10 ? in.language : QStringLiteral("English"),
                                            style.px, style.bold));
        widths << metrics.horizontalAdvance(shown.last()) + 2;
    }
    // Neighbours that would come closer than the gap are pushed apart, half
    // each, until none does: crowded labels stay near their positions.
    constexpr qreal kGap = 4;
    // One pass can push a label into its other neighbour, so passes repeat until nothing moves, at
    // most 50 times. Example: two 40-pixel labels 30 apart overlap by 20 + 4 - 10 = 14, so each
    // moves 7 and they end 44 apart.
    for (int round = 0; round < 50; ++round) {
        bool moved = false;
        for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
            const qreal overlap = centres[i] + widths[i] / 2 + kGap - (centres[i + 1] - widths[i + 1] / 2);
            if (overlap > 0.01) {
                centres[i] -= overlap / 2;
                centres[i + 1] += overlap / 2;
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    style.align = Qt::AlignHCenter | Qt::AlignTop;
    for (qsizetype i = 0; i < shown.size(); ++i)
        DrawText(p, QRectF(centres[i] - widths[i] / 2, labelY, widths[i], labelHeight), shown[i], in.language, style);
    // End labels only appear when "ends" has exactly two texts. The left one starts 4 pixels
    // before `from` and the right one ends 4 pixels after `to`, each in a 110-pixel box.
    if (ends.size() == 2) {
        style.align = Qt::AlignLeft | Qt::AlignTop;
        DrawText(p, QRectF(from - 4, labelY, 110, labelHeight), in.text(ends.at(0).toString()), in.language, style);
        style.align = Qt::AlignRight | Qt::AlignTop;
        DrawText(p, QRectF(to - 106, labelY, 110, labelHeight), in.text(ends.at(1).toString()), in.language, style);
    }
}

// A caption strip: the menu's purple fading out, an accent mark, bold text.
void strip(QPainter& p, const StyleInput& in, const QJsonObject& e)
{
    // The rect may have a per-language variant. Corners default to a radius of 3, and the accent
    // mark is inset 5 pixels.
    const QRectF r = RectValue(value(e, in, QStringLiteral("rect")));
    QLinearGradient fill(r.topLeft(), r.topRight());
    fill.setColorAt(0, QColor(62, 42, 72));
    fill.setColorAt(1, QColor(30, 30, 36));
    p.fillPath(RoundedRect(r, e.value(QStringLiteral("radius")).toDouble(3)), fill);
    p.fillRect(QRectF(r.left() + 5, r.top() + 5, 3, r.height() - 10), Palette::accentGlow);
    TextStyle style = textStyle(e, 12, true, Palette::text);
    DrawText(p, r.adjusted(14, 0, -4, 0), in.text(e.value(QStringLiteral("text")).toString()), in.language, style);
}

void brand(QPainter& p, const StyleInput& in, const QJsonObject& e)
{
    // This rect is read without a language variant. The font size equals the rect height, with
    // letter spacing of 18% of it, and the baseline sits 16% of the height above the bottom.
    const QRectF r = RectValue(e.value(QStringLiteral("rect")));
    QFont font = FontFor(in.language, int(r.height()), true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, r.height() * 0.18);
    font.setItalic(true);
    // The fixed word becomes a path so that it can take the vertical gradient fill.
    QPainterPath word;
    word.addText(QPointF(r.left(), r.bottom() - r.height() * 0.16), font, QStringLiteral("KORVO"));
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, QColor(206, 190, 214));
    p.fillPath(word, fill);
    // The underline is an accent piece 62% of the word's width, then, 2 pixels further on, a glow
    // piece 8% wide.
    const qreal underline = word.boundingRect().width();
    p.fillRect(QRectF(r.left() + 2, r.bottom() + 3, underline * 0.62, 3), AccentGradient(r.bottomLeft(), r.bottomLeft() + QPointF(underline, 0)));
    p.fillRect(QRectF(r.left() + 4 + underline * 0.62, r.bottom() + 3, underline * 0.08, 3), Palette::accentGlow);
}

// A soft purple light fading out from its centre. A smooth gradient this
// faint would show rings, one per step of 8-bit colour: the light is
// computed per device pixel with a little fixed noise, which dithers the
// steps away.
void glow(QPainter& p, const StyleInput& in, const QJsonObject& e)
{
    const QPointF centre = PointValue(e.value(QStringLiteral("center")));
    const qreal radius = e.value(QStringLiteral("radius")).toDouble(120);
    const qreal alpha = e.value(QStringLiteral("alpha")).toInt(60);
    // The image is sized in device pixels. For example, a radius of 120 at scale 2 gives a 480 by
    // 480 image, drawn back into 240 by 240 logical pixels.
    const int side = qCeil(2 * radius * in.scale);
    QImage light(side, side, QImage::Format_ARGB32_Premultiplied);
    const QColor colour = Palette::accentLight;
    const qreal middle = side / 2.0;
    // A fixed seed makes the noise, and so the picture, the same on every run.
    quint32 seed = 0x9E3779B9u;
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(light.scanLine(y));
        for (int x = 0; x < side; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits of the generator give noise from -0.5 to 0.5, which moves a level by
            // at most half a step before rounding.
            const qreal noise = (seed >> 8) / qreal(1 << 24) - 0.5;
            const qreal distance = std::hypot(x + 0.5 - middle, y + 0.5 - middle) / middle;
            // Alpha falls linearly from `alpha` at the centre to 0 at the circle's edge.
            // Everything outside the circle is fully transparent.
            const qreal a = distance >= 1 ? 0 : qBound<qreal>(0, alpha * (1 - distance) + noise, 255);
            const int level = qRound(a);
            // The image is premultiplied, so each colour channel is scaled by level / 255.
            row[x] = qRgba(colour.red() * level / 255, colour.green() * level / 255, colour.blue() * level / 255, level);
        }
    }
    p.drawImage(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), light);
}

void elements(QPainter& p, const StyleInput& in, const QJsonArray& list)
{
    // Each element is drawn between save and restore, so the pen, brush or clip one sets does not
    // reach the next. An element of unknown type draws nothing.
    for (const QJsonValue& item : list) {
        const QJsonObject e = item.toObject();
        const QString type = e.value(QStringLiteral("type")).toString();
        p.save();
        if (type == QLatin1String("text")) {
            DrawText(p, RectValue(value(e, in, QStringLiteral("rect"))), in.text(e.value(QStringLiteral("text")).toString()),
                     in.language, textStyle(e, 12, false, Palette::text));
        } else if (type == QLatin1String("heading")) {
            heading(p, in, e);
        } else if (type == QLatin1String("strip")) {
            strip(p, in, e);
        } else if (type == QLatin1String("box")) {
            box(p, in, e);
        } else if (type == QLatin1String("line")) {
            // Both ends are given as points, with the pen width defaulting to 1.
            p.setPen(QPen(ColorValue(e.value(QStringLiteral("color")), Palette::border), e.value(QStringLiteral("width")).toDouble(1)));
            p.drawLine(PointValue(e.value(QStringLiteral("from"))), PointValue(e.value(QStringLiteral("to"))));
        } else if (type == QLatin1String("accent")) {
            // "fade": true fades out to the right, "both" to both ends (a
            // divider, which must not look like a bar that fills).
            const QRectF r = RectValue(e.value(QStringLiteral("rect")));
            const QJsonValue fade = e.value(QStringLiteral("fade"));
            QLinearGradient fill(r.topLeft(), r.topRight());
            if (fade.toString() == QLatin1String("both")) {
                fill.setColorAt(0, QColor(121, 58, 130, 0));
                fill.setColorAt(0.5, Palette::accentLight);
                fill.setColorAt(1, QColor(121, 58, 130, 0));
            } else {
                fill.setColorAt(0, Palette::accentLight);
                fill.setColorAt(1, QColor(81, 51, 93, fade.toBool() ? 0 : 255));
            }
            p.fillRect(r, fill);
        } else if (type == QLatin1String("track")) {
            track(p, in, e);
        } else if (type == QLatin1String("icon")) {
            DrawIcon(p, RectValue(value(e, in, QStringLiteral("rect"))), e.value(QStringLiteral("icon")).toString(),
                     ColorValue(e.value(QStringLiteral("color")), Palette::accentGlow));
        } else if (type == QLatin1String("mouse")) {
            // The mouse drawing uses its own fixed panel coordinates and ignores any rect in the
            // element.
            DrawSevenButtonMouse(p);
        } else if (type == QLatin1String("brand")) {
            brand(p, in, e);
        } else if (type == QLatin1String("glow")) {
            glow(p, in, e);
        }
        p.restore();
    }
}

void window(QPainter& p, const StyleInput& in)
{
    const QRectF all(QPointF(0, 0), in.size);
    const qreal radius = in.param(QStringLiteral("radius")).toDouble(10);
    const QRectF body = all.adjusted(0.5, 0.5, -0.5, -0.5);
    // The body is filled first. The title bar and elements are then clipped to its rounded shape,
    // and the border is drawn after restore, so the clip cannot cut it and it lies on top of the
    // content.
    p.fillPath(RoundedRect(body, radius), ColorValue(in.param(QStringLiteral("fill")), Palette::window));
    p.save();
    p.setClipPath(RoundedRect(body, radius));
    const QJsonObject title = in.param(QStringLiteral("titleBar")).toObject();
    if (!title.isEmpty()) {
        // The bar is 32 pixels high by default, and an accent line runs along its bottom pixel.
        const qreal height = title.value(QStringLiteral("height")).toDouble(32);
        QLinearGradient strip(all.topLeft(), all.topRight());
        strip.setColorAt(0, QColor(58, 40, 68));
        strip.setColorAt(0.6, QColor(34, 30, 40));
        strip.setColorAt(1, QColor(30, 30, 36));
        p.fillRect(QRectF(0, 0, all.width(), height), strip);
        p.fillRect(QRectF(0, height - 1, all.width(), 1), AccentGradient(QPointF(0, 0), QPointF(all.width(), 0)));
        qreal textLeft = 14;
        if (const QString icon = title.value(QStringLiteral("icon")).toString(); !icon.isEmpty()) {
            DrawIcon(p, QRectF(12, height / 2 - 9, 18, 18), icon, Palette::accentGlow);
            // An icon pushes the title text from 14 to 38 pixels. The right 44 pixels of the bar
            // are kept free of text.
            textLeft = 38;
        }
        TextStyle style;
        style.px = 14;
        style.bold = true;
        DrawText(p, QRectF(textLeft, 0, all.width() - textLeft - 44, height), in.textParam(QStringLiteral("title")),
                 in.language, style);
    }
    elements(p, in, in.param(QStringLiteral("elements")).toArray());
    p.restore();
    p.setPen(QPen(QColor(70, 58, 80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundedRect(body, radius));
}

void panel(QPainter& p, const StyleInput& in)
{
    const QRectF all(QPointF(0, 0), in.size);
    const QRectF body = all.adjusted(0.5, 0.5, -0.5, -0.5);
    // The fill darkens the top 30% and holds the panel colour for the rest.
    QLinearGradient fill(all.topLeft(), all.bottomLeft());
    fill.setColorAt(0, QColor(31, 31, 37));
    fill.setColorAt(0.3, Palette::panel);
    fill.setColorAt(1, Palette::panel);
    p.fillPath(RoundedRect(body, 6), fill);
    p.save();
    p.setClipPath(RoundedRect(body, 6));
    elements(p, in, in.param(QStringLiteral("elements")).toArray());
    p.restore();
    p.setPen(QPen(QColor(50, 50, 58), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundedRect(body, 6));
}

// The inner positions are fixed (for example, a 146 by 45 picture area at 7, 8), so the tile must
// be sized to match them. "active" switches every colour and the border.
void tile(QPainter& p, const StyleInput& in)
{
    const bool active = in.param(QStringLiteral("active")).toBool();
    const QRectF card = QRectF(QPointF(0, 0), in.size).adjusted(1, 1, -1, -1);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, active ? QColor(48, 38, 56) : QColor(34, 34, 40));
    fill.setColorAt(1, active ? QColor(34, 28, 40) : QColor(26, 26, 31));
    p.fillPath(RoundedRect(card, 7), fill);
    const QRectF picture(7, 8, 146, 45);
    p.fillPath(RoundedRect(picture, 4), QColor(14, 14, 17));
    p.setPen(QPen(active ? QColor(110, 76, 126) : QColor(48, 48, 56), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundedRect(picture.adjusted(0.5, 0.5, -0.5, -0.5), 4));
    DrawIcon(p, QRectF(14, 18, 20, 24), QStringLiteral("mouse"), active ? Palette::accentGlow : Palette::faint);
    TextStyle hint;
    hint.px = 11;
    hint.color = active ? Palette::muted : Palette::faint;
    hint.align = Qt::AlignCenter;
    hint.wrap = true;
    DrawText(p, picture.adjusted(30, 2, -4, -2), in.textParam(QStringLiteral("hint")), in.language, hint);
    // An active tile fills the small square with the accent. An inactive one fills it with an
    // empty gradient, then with grey on top.
    p.fillPath(RoundedRect(QRectF(8, 60, 16, 17), 3), active ? AccentGradient(QPointF(0, 60), QPointF(0, 77)) : QLinearGradient());
    if (!active)
        p.fillPath(RoundedRect(QRectF(8, 60, 16, 17), 3), QColor(52, 52, 60));
    p.fillRect(QRectF(30, 76, 122, 1), active ? Palette::accentLight : QColor(52, 52, 60));
    if (active) {
        // The active border is 2 pixels wide, with the accent running from corner to corner.
        QPen edge(QBrush(AccentGradient(card.topLeft(), card.bottomRight())), 2);
        p.setPen(edge);
    } else {
        p.setPen(QPen(QColor(58, 58, 68), 1));
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 7));
}

// A frame around a list grid, with its caption on a strip above the grid.
void listFrame(QPainter& p, const StyleInput& in)
{
    const QRectF all = QRectF(QPointF(0, 0), in.size).adjusted(0.5, 0.5, -0.5, -0.5);
    // The caption strip fills the space above "grid": its height is grid.top() - 2. For example,
    // with the grid top at 30 the strip is 28 high and the accent mark runs from 5 to 23.
    const QRectF grid = RectValue(in.param(QStringLiteral("grid")));
    p.setPen(QPen(QColor(56, 56, 66), 1));
    p.setBrush(QColor(22, 22, 26));
    p.drawPath(RoundedRect(all, 6));
    QLinearGradient strip(QPointF(0, 0), QPointF(all.width(), 0));
    strip.setColorAt(0, QColor(62, 42, 72));
    strip.setColorAt(1, QColor(30, 30, 36));
    p.save();
    p.setClipPath(RoundedRect(all, 6));
    // The strip is clipped to the frame's rounded corners, and the clip is dropped again before
    // the caption is drawn.
    p.fillRect(QRectF(0, 0, all.width() + 1, grid.top() - 2), strip);
    p.restore();
    p.fillRect(QRectF(6, 5, 3, grid.top() - 12), Palette::accentGlow);
    TextStyle style;
    style.px = 13;
    style.bold = true;
    DrawText(p, QRectF(15, 0, all.width() - 22, grid.top() - 2), in.textParam(QStringLiteral("caption")), in.language, style);
    // The grid is filled black and framed half a pixel outside its rect.
    p.fillRect(grid, QColor(0, 0, 0));
    p.setPen(QPen(QColor(44, 44, 52), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(grid.adjusted(-0.5, -0.5, 0.5, 0.5));
}

void message(QPainter& p, const StyleInput& in)
{
    // Everything is placed from "rect": a 34-pixel warning icon, the title in a 36-pixel row 46
    // pixels to its right, and the wrapped body from 40 pixels down.
    const QRectF r = RectValue(in.param(QStringLiteral("rect")));
    DrawIcon(p, QRectF(r.left(), r.top() + 2, 34, 34), QStringLiteral("warning"), QColor(240, 190, 90));
    TextStyle title;
    title.px = 16;
    title.bold = true;
    DrawText(p, QRectF(r.left() + 46, r.top(), r.width() - 46, 36), in.textParam(QStringLiteral("title")), in.language, title);
    TextStyle body;
    body.px = 13;
    body.wrap = true;
    body.align = Qt::AlignLeft | Qt::AlignTop;
    body.color = QColor(222, 222, 230);
    DrawText(p, QRectF(r.left() + 46, r.top() + 40, r.width() - 46, r.height() - 40), in.textParam(QStringLiteral("message")),
             in.language, body);
}

}  // namespace

QHash<QString, StyleFunction> PanelStyles()
{
    // Maps each panel style name to its drawing function. A name absent here has no function.
    return {{QStringLiteral("window"), window},
            {QStringLiteral("panel"), panel},
            {QStringLiteral("tile"), tile},
            {QStringLiteral("listFrame"), listFrame},
            {QStringLiteral("message"), message}};
}
