// The animated double-click test area: a mouse whose left button flashes
// twice while two rings spread from it, then the resting picture again.
#include <QPainter>

#include "Icons.h"
#include "MouseDrawing.h"
#include "Styles.h"

namespace {

constexpr int kFrames = 14;

void restingArea(QPainter& p, const QSize& size, bool flash)
{
    // Insetting by half a pixel puts the one-pixel border on whole pixels. When flashing, the
    // two-pixel pen is inset another half pixel so it stays inside the picture.
    const QRectF field = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    // The whole picture is filled first because a new RGB32 image holds undefined pixels.
    p.fillRect(QRectF(QPointF(0, 0), size), Palette::panel);
    QLinearGradient fill(field.topLeft(), field.bottomLeft());
    fill.setColorAt(0, QColor(22, 22, 27));
    fill.setColorAt(1, QColor(12, 12, 15));
    p.setBrush(fill);
    p.setPen(QPen(flash ? Palette::accentGlow : QColor(62, 62, 72), flash ? 2 : 1));
    p.drawPath(RoundedRect(field.adjusted(flash ? 0.5 : 0, flash ? 0.5 : 0, flash ? -0.5 : 0, flash ? -0.5 : 0), 8));
}

void mouseGlyph(QPainter& p, const QPointF& centre, bool leftDown)
{
    DrawMouseSilhouette(p, QRectF(centre.x() - 24, centre.y() - 34, 48, 68), QColor(170, 170, 184), leftDown);
}

void ring(QPainter& p, const QPointF& centre, int age)
{
    // Each ring lives nine frames, ages 0 to 8. At age 8 it has alpha 22, is 0.9 wide and has
    // radii 102 and about 63.
    if (age < 0 || age > 8)
        return;
    QColor colour = Palette::accentGlow;
    colour.setAlpha(230 - age * 26);
    p.setPen(QPen(colour, 2.5 - age * 0.2));
    p.setBrush(Qt::NoBrush);
    const qreal radius = 30 + age * 9;
    p.drawEllipse(centre, radius, radius * 0.62);
}

}  // namespace

QList<QImage> DoubleClickAnimation(const QSize& size, int scale)
{
    QList<QImage> frames;
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    for (int frame = 0; frame < kFrames; ++frame) {
        // Drawing uses unscaled units; the painter's scale makes the image scale times larger.
        QImage image(size * scale, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        // The button shows pressed on frames 1 and 2, then 4 and 5. The first ring starts at frame
        // 1 and the second at frame 4, and the border glows on frames 4 to 9.
        const bool resting = frame == 0 || frame == kFrames - 1;
        restingArea(p, size, !resting && frame >= 4 && frame <= 9);
        if (!resting) {
            ring(p, centre, frame - 1);
            ring(p, centre, frame - 4);
        }
        mouseGlyph(p, centre, frame == 1 || frame == 2 || frame == 4 || frame == 5);
        frames.append(image);
    }
    return frames;
}
