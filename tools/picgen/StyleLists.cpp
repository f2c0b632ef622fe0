// Pop-up list pictures (one 20-pixel row per entry, Normal and Select
// variants of one layout), two-state strips, and the small parts: value
// box, track-bar thumbs, button badges and markers, scroll-bar parts and the
// progress bar.
#include <QJsonArray>
#include <QPainter>

#include "Icons.h"
#include "Styles.h"

namespace {

// Draws the whole list as one picture with the rows stacked. "rows" holds text specs and
// "submenus" holds the indices of rows that get a chevron. The "select" variant highlights every
// row in the same layout as the normal variant.
void list(QPainter& p, const StyleInput& in)
{
    const QJsonArray rows = in.param(QStringLiteral("rows")).toArray();
    const QJsonArray submenus = in.param(QStringLiteral("submenus")).toArray();
    const bool select = in.param(QStringLiteral("variant")).toString() == QLatin1String("select");
    const qreal width = in.size.width();
    // The picture height is split evenly among the rows: for example, 100 pixels and 5 rows give
    // 20 each. With no rows the loop draws nothing, and only the background and border remain.
    const qreal rowHeight = rows.isEmpty() ? in.size.height() : qreal(in.size.height() / rows.size());
    p.fillRect(QRectF(QPointF(0, 0), in.size), QColor(20, 20, 24));
    for (int row = 0; row < rows.size(); ++row) {
        const QRectF band(0, row * rowHeight, width, rowHeight);
        // The integer row is compared as a JSON number, so "submenus" must list plain numeric
        // indices.
        const bool opens = submenus.contains(row);
        if (select) {
            QLinearGradient fill(band.topLeft(), band.topRight());
            fill.setColorAt(0, Palette::accentLight);
            fill.setColorAt(1, Palette::accentDark);
            p.fillRect(band, fill);
            p.fillRect(QRectF(band.left(), band.top(), 3, band.height()), Palette::accentGlow);
        } else if (row > 0) {
            // In the normal variant each row except the first gets a faint one-pixel separator at
            // its top.
            p.fillRect(QRectF(band.left() + 6, band.top(), width - 12, 1), QColor(255, 255, 255, 14));
        }
        TextStyle style;
        style.px = 12;
        style.color = Palette::text;
        // A row that opens a submenu keeps 16 pixels free on the right for the chevron, instead of
        // 6.
        DrawText(p, band.adjusted(9, 0, opens ? -16 : -6, 0), in.text(rows.at(row).toString()), in.language, style);
        if (opens)
            DrawIcon(p, QRectF(width - 15, band.top() + 5, 10, 10), QStringLiteral("chevronRight"),
                     select ? Palette::text : Palette::muted);
    }
    // The border is drawn last, over the rows. Its half-pixel coordinates keep the one-pixel line
    // sharp.
    p.setPen(QPen(QColor(64, 64, 76), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, width - 1, in.size.height() - 1));
}

// Two frames: 0 at rest and 1 under the pointer. A vertical divider 18 pixels from the right edge
// sets the drop-down chevron apart.
void strip(QPainter& p, const StyleInput& in)
{
    ForEachFrame(p, in.size, 2, [&](const QRectF& band, int index) {
        const QRectF face = band.adjusted(0.5, 0.5, -0.5, -0.5);
        const bool hover = index == 1;
        p.setPen(QPen(hover ? Palette::accentGlow : QColor(66, 66, 78), 1));
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        fill.setColorAt(0, hover ? QColor(58, 46, 66) : QColor(40, 40, 47));
        fill.setColorAt(1, hover ? QColor(44, 34, 52) : QColor(28, 28, 33));
        p.setBrush(fill);
        p.drawPath(RoundedRect(face, 4));
        const qreal arrowLeft = face.right() - 18;
        p.setPen(QPen(hover ? Palette::accentLight : QColor(58, 58, 68), 1));
        p.drawLine(QPointF(arrowLeft, face.top() + 4), QPointF(arrowLeft, face.bottom() - 4));
        DrawIcon(p, QRectF(arrowLeft + 4, face.center().y() - 5, 10, 10), QStringLiteral("chevronDown"),
                 hover ? Palette::text : Palette::muted);
    });
}

void menuRow(QPainter& p, const StyleInput& in)
{
    const QRectF band(QPointF(0, 0), in.size);
    // The select variant uses the same highlight as a selected list row. Otherwise the row is dark
    // and gets a separator along its bottom pixel.
    if (in.param(QStringLiteral("variant")).toString() == QLatin1String("select")) {
        QLinearGradient fill(band.topLeft(), band.topRight());
        fill.setColorAt(0, Palette::accentLight);
        fill.setColorAt(1, Palette::accentDark);
        p.fillRect(band, fill);
        p.fillRect(QRectF(0, 0, 3, band.height()), Palette::accentGlow);
    } else {
        p.fillRect(band, QColor(20, 20, 24));
        p.fillRect(QRectF(6, band.height() - 1, band.width() - 12, 1), QColor(255, 255, 255, 14));
    }
}

// The box behind a DPI value the program prints: a dark well whose edge
// is a faint line at the bottom only, so that four digits have the whole
// width without touching a border.
void valueBox(QPainter& p, const StyleInput& in)
{
    const QRectF all(QPointF(0, 0), in.size);
    p.fillPath(RoundedRect(all, 3), QColor(10, 10, 12));
    // The bottom line is inset 3 pixels at each end so it clears the rounded corners.
    p.fillRect(QRectF(3, all.height() - 1, all.width() - 6, 1), QColor(96, 70, 110));
}

void thumb(QPainter& p, const StyleInput& in)
{
    // "pill" draws a rounded bar with grip lines and "down" draws a pointer whose tip faces down.
    // Any other value, or none, points the tip up.
    const QString shape = in.param(QStringLiteral("shape")).toString();
    // The 0.75 inset keeps the one-pixel outline inside the picture.
    const QRectF r = QRectF(QPointF(0, 0), in.size).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    if (shape == QLatin1String("pill")) {
        path = RoundedRect(r, 3);
    } else {
        const bool down = shape == QLatin1String("down");
        // The flat body takes 45% of the height and the rest tapers to the tip at the centre. For
        // example, with a 20-pixel shape pointing up, the shoulders sit 9 pixels above the base
        // and the tip is at the top.
        const qreal body = r.height() * 0.45;
        const qreal baseY = down ? r.top() : r.bottom();
        const qreal shoulderY = down ? r.top() + body : r.bottom() - body;
        const qreal tipY = down ? r.bottom() : r.top();
        path.moveTo(r.left(), baseY);
        path.lineTo(r.right(), baseY);
        path.lineTo(r.right(), shoulderY);
        path.lineTo(r.center().x(), tipY);
        path.lineTo(r.left(), shoulderY);
        path.closeSubpath();
    }
    p.fillPath(path, AccentGradient(r.topLeft(), r.bottomLeft()));
    p.setPen(QPen(QColor(214, 170, 228), 1));
    p.drawPath(path);
    if (shape == QLatin1String("pill")) {
        p.setPen(QPen(QColor(255, 255, 255, 120), 1));
        // Three grip lines, 3 pixels apart, centred vertically.
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(r.left() + 3, r.center().y() + 3 * i), QPointF(r.right() - 3, r.center().y() + 3 * i));
    }
}

void badge(QPainter& p, const StyleInput& in)
{
    // The 2.5 margin leaves room for the 1.5-pixel outline.
    const QRectF face(2.5, 2.5, in.size.width() - 5, in.size.height() - 5);
    p.setPen(QPen(Palette::accentLight, 1.5));
    p.setBrush(RaisedGradient(face));
    p.drawPath(RoundedRect(face, 6));
    // The accent bar sits 4 pixels above the bottom, so the text box below is raised to clear it.
    p.fillRect(QRectF(face.left() + 6, face.bottom() - 4, face.width() - 12, 2), Palette::accentGlow);
    TextStyle style;
    style.px = 16;
    style.bold = true;
    style.align = Qt::AlignCenter;
    // "number" is read with toString(), so it must be a JSON string; a JSON number would print
    // nothing.
    DrawText(p, face.adjusted(0, -1, 0, -3), in.param(QStringLiteral("number")).toString(), in.language, style);
}

void marker(QPainter& p, const StyleInput& in)
{
    // The 3.5 inset leaves room for the 1.6-pixel ring and for the shadow drawn below.
    const QRectF circle(3.5, 3.5, in.size.width() - 7, in.size.height() - 7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The shadow is drawn first, one pixel larger on every side and 1.5 pixels lower, so it shows
    // under the disc's bottom edge.
    p.drawEllipse(circle.translated(0, 1.5).adjusted(-1, -1, 1, 1));
    p.setBrush(AccentGradient(circle.topLeft(), circle.bottomLeft()));
    p.setPen(QPen(Palette::text, 1.6));
    p.drawEllipse(circle);
    TextStyle style;
    style.px = 15;
    style.bold = true;
    style.align = Qt::AlignCenter;
    DrawText(p, circle, in.param(QStringLiteral("number")).toString(), in.language, style);
}

void scrollTrack(QPainter& p, const StyleInput& in)
{
    const QRectF all(QPointF(0, 0), in.size);
    p.fillRect(all, QColor(12, 12, 15));
    // A 5-pixel groove centred horizontally, with 2 pixels free at the top and bottom.
    p.fillPath(RoundedRect(QRectF(all.center().x() - 2.5, 2, 5, all.height() - 4), 2.5), QColor(34, 34, 40));
}

void scrollThumb(QPainter& p, const StyleInput& in)
{
    const QRectF face = QRectF(QPointF(0, 0), in.size).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(face.topLeft(), face.topRight());
    fill.setColorAt(0, QColor(104, 70, 118));
    fill.setColorAt(1, Palette::accentDark);
    p.setPen(QPen(QColor(140, 96, 156), 1));
    p.setBrush(fill);
    p.drawPath(RoundedRect(face, 4));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // Three grip lines, 3 pixels apart, around the thumb's centre.
    for (int i = -1; i <= 1; ++i)
        p.drawLine(QPointF(face.left() + 3, face.center().y() + 3 * i), QPointF(face.right() - 3, face.center().y() + 3 * i));
}

void scrollArrow(QPainter& p, const StyleInput& in)
{
    const QRectF all(QPointF(0, 0), in.size);
    const int state = in.param(QStringLiteral("state")).toInt(1);  // 1 normal, 2 pressed, 3 pointer over it
    // A state other than 2 or 3 gets the rest background, but only state 1 gets the muted arrow;
    // for example, state 4 draws a text-coloured arrow on the rest background.
    p.fillRect(all, state == 2 ? Palette::accentDark : state == 3 ? QColor(44, 38, 52) : QColor(20, 20, 24));
    // "direction" is passed on unchanged as the icon name.
    DrawIcon(p, all.adjusted(2, 2, -2, -2), in.param(QStringLiteral("direction")).toString(),
             state == 1 ? Palette::muted : Palette::text);
}

void bar(QPainter& p, const StyleInput& in)
{
    const QRectF face = QRectF(QPointF(0, 0), in.size).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height gives fully round ends. "fill": "full" draws the filled bar; any
    // other value draws the empty trough.
    const QPainterPath shape = RoundedRect(face, face.height() / 2);
    if (in.param(QStringLiteral("fill")).toString() == QLatin1String("full")) {
        QLinearGradient fill(face.topLeft(), face.topRight());
        fill.setColorAt(0, Palette::accentDark);
        fill.setColorAt(0.7, Palette::accentLight);
        fill.setColorAt(1, Palette::accentGlow);
        p.fillPath(shape, fill);
        p.setPen(QPen(QColor(255, 255, 255, 70), 1));
        p.drawLine(QPointF(face.left() + 4, face.top() + 2), QPointF(face.right() - 4, face.top() + 2));
    } else {
        p.fillPath(shape, QColor(12, 12, 15));
        p.setPen(QPen(QColor(58, 58, 68), 1));
        p.drawPath(shape);
    }
}

}  // namespace

QHash<QString, StyleFunction> ListStyles()
{
    // Maps each style name to the function that draws it. A name absent here has no function.
    return {{QStringLiteral("list"), list},
            {QStringLiteral("strip"), strip},
            {QStringLiteral("menuRow"), menuRow},
            {QStringLiteral("valueBox"), valueBox},
            {QStringLiteral("thumb"), thumb},
            {QStringLiteral("badge"), badge},
            {QStringLiteral("marker"), marker},
            {QStringLiteral("scrollTrack"), scrollTrack},
            {QStringLiteral("scrollThumb"), scrollThumb},
            {QStringLiteral("scrollArrow"), scrollArrow},
            {QStringLiteral("bar"), bar}};
}
