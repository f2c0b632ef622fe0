/*
 * Cuts horizontal bands out of vertically stacked picture strips into a buffer, then shows the
 * buffer in a label or draws it with a painter. ShowStripFrame replaces the whole buffer.
 * HighlightBand, DrawBand and FillProgress overwrite only the area they copy, so the caller's
 * buffer keeps its other pixels from one call to the next.
 */
#include "skin/Picturestrip.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// Copies `area` (in pixels of `source`) of `source` onto the same place of
// `target`, pixels and transparency alike. A painter on a high-density
// picture works in logical pixels, hence the division.
void copyArea(const QImage& source, QImage& target, const QRect& area)
{
    // A null target, or an empty area such as the one band gives for a count below 1, copies
    // nothing.
    if (target.isNull() || area.isEmpty())
        return;
    QPainter painter(&target);
    // Source mode makes transparent source pixels replace the target's pixels instead of blending
    // over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = source.devicePixelRatio();
    painter.drawImage(QRectF(QPointF(area.topLeft()) / ratio, QSizeF(area.size()) / ratio), source, area);
}

QRect band(const QImage& source, int count, int index)
{
    if (count < 1)
        return {};
    // Example: a 60-row source in 3 bands gives 20-row bands, so band 1 covers rows 20 to 39.
    const int height = source.height() / count;
    return QRect(0, height * index, source.width(), height);
}

void show(QLabel* target, const QImage& picture)
{
    // A null label is allowed: the buffer is still updated, just not shown.
    if (target)
        target->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace

void ShowStripFrame(const QImage& source, QImage& buffer, QLabel* target, int frameCount, int index)
{
    const QRect frame = band(source, frameCount, index);
    if (frame.isEmpty())
        return;
    // Unlike the band helpers, this replaces the buffer with a new image the size of one frame.
    buffer = source.copy(frame);
    show(target, buffer);
}

void HighlightBand(const QImage& source, QImage& buffer, QLabel* target, int bandCount, int index)
{
    copyArea(source, buffer, band(source, bandCount, index));
    show(target, buffer);
}

void DrawBand(const QImage& source, QImage& buffer, QPainter& surface, int bandCount, int index)
{
    copyArea(source, buffer, band(source, bandCount, index));
    surface.drawImage(0, 0, buffer);
}

void FillProgress(const QImage& full, QImage& empty, QLabel* target, int steps, int step)
{
    // Example: a 100-pixel-wide picture with 4 steps copies 25 * (step + 1) columns, so step 1
    // copies 50; with fewer than 1 step nothing is copied, but the label still shows `empty`.
    if (steps >= 1)
        copyArea(full, empty, QRect(0, 0, full.width() / steps * (step + 1), full.height()));
    show(target, empty);
}
