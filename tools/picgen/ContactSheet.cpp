/*
 * Lays out a list of named pictures on one fixed-width sheet and renders it. A first pass packs
 * the pictures into shelves to find each position and the sheet's height. A second pass paints a
 * title, then for each picture a checkerboard, the picture and a caption with its name and pixel
 * size.
 */
#include "ContactSheet.h"

#include <QPainter>

#include "Canvas.h"

namespace {

constexpr int kWidth = 1660;
constexpr int kGap = 14;
constexpr int kCaption = 16;

}  // namespace

QImage ContactSheet(const QString& language, const QList<SheetEntry>& entries)
{
    // Shelf packing in the order given: a picture that does not fit on the
    // current shelf starts the next one.
    QList<QPoint> places;
    int x = kGap;
    int y = 48;
    int shelf = 0;
    for (const SheetEntry& entry : entries) {
        // Pictures narrower than 120 still take 120 across, so their caption has room.
        const int width = qMax(entry.picture.width(), 120);
        // Example with widths 800, 800, 120: x goes 14, 828, 1642. The third picture would end at
        // 1776, past 1660, so it opens a new shelf.
        if (x + width + kGap > kWidth) {
            x = kGap;
            y += shelf + kCaption + kGap;
            shelf = 0;
        }
        places.append(QPoint(x, y));
        x += width + kGap;
        shelf = qMax(shelf, entry.picture.height());
    }
    // With no entries the sheet is 78 high and holds only the title.
    const int height = y + shelf + kCaption + kGap;

    QImage sheet(kWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(52, 52, 58));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    TextStyle title;
    title.px = 20;
    title.bold = true;
    DrawText(p, QRectF(kGap, 8, kWidth - 2 * kGap, 30),
             QStringLiteral("Korvo pictures — %1 — %2 pictures").arg(language).arg(entries.size()), QStringLiteral("English"), title);
    QImage checker(16, 16, QImage::Format_RGB32);
    checker.fill(QColor(96, 96, 104));
    // Each temporary painter finishes at the end of its statement. The two lighter squares on one
    // diagonal make the 16-pixel tile that the brush below repeats under every picture.
    QPainter(&checker).fillRect(0, 0, 8, 8, QColor(120, 120, 128));
    QPainter(&checker).fillRect(8, 8, 8, 8, QColor(120, 120, 128));
    TextStyle caption;
    caption.px = 11;
    caption.color = QColor(230, 230, 236);
    for (int i = 0; i < entries.size(); ++i) {
        const QImage& picture = entries[i].picture;
        const QRect area(places[i], picture.size());
        p.fillRect(area, QBrush(checker));
        p.drawImage(area.topLeft(), picture);
        DrawText(p, QRectF(area.left(), area.bottom() + 2, qMax(area.width(), 120) + kGap - 2, kCaption - 2),
                 QStringLiteral("%1 %2×%3").arg(entries[i].name).arg(picture.width()).arg(picture.height()),
                 QStringLiteral("English"), caption);
    }
    return sheet;
}
