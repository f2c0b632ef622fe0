// Picture strips: two-state frames, highlighted bands, the progress bar,
// and placing controls by layout texts.
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include "settings/Errors.h"
#include "skin/Picturestrip.h"
#include "skin/Placecontrol.h"

namespace {

// `bands` stacked bands of 10 × 5 pixels, band i filled with grey 10 * (i + 1).
QImage bandsOf(int bands, int base = 0)
{
    QImage image(10, 5 * bands, QImage::Format_ARGB32);
    for (int i = 0; i < bands; ++i)
        QPainter(&image).fillRect(0, 5 * i, 10, 5, QColor::fromRgb(base + 10 * (i + 1), 0, 0));
    return image;
}

int bandAt(const QImage& image, int y)
{
    // Reads the red channel in column 5; a row in band i is any of 5 * i to 5 * i + 4, so y = 12
    // falls in band 2.
    return image.pixelColor(5, y).red();
}

TEST(PictureStrip, ShowStripFrameShowsOneFrame)
{
    const QImage strip = bandsOf(2);
    QImage buffer;
    QLabel target;
    // Two frames and frame 1 asked for: the buffer is expected to become the 10 × 5 second band
    // (red 20), and the label is expected to show the same pixels.
    ShowStripFrame(strip, buffer, &target, 2, 1);
    EXPECT_EQ(buffer.size(), QSize(10, 5));
    EXPECT_EQ(bandAt(buffer, 0), 20);
    EXPECT_EQ(target.pixmap().toImage().pixelColor(5, 2).red(), 20);
    ShowStripFrame(strip, buffer, &target, 0, 0);  // nothing to cut: unchanged
    EXPECT_EQ(bandAt(buffer, 0), 20);
}

TEST(PictureStrip, HighlightAndDrawBandCopyOnlyThatBand)
{
    const QImage select = bandsOf(4, 100);
    QImage work = bandsOf(4);
    QLabel target;
    // Four bands, index 2: only rows 10 to 14 are expected to take the selected picture's band
    // (100 + 30 = 130), while bands 0, 1 and 3 keep 10, 20 and 40.
    HighlightBand(select, work, &target, 4, 2);
    EXPECT_EQ(bandAt(work, 2), 10);
    EXPECT_EQ(bandAt(work, 7), 20);
    EXPECT_EQ(bandAt(work, 12), 130);
    EXPECT_EQ(bandAt(work, 17), 40);
    EXPECT_EQ(target.pixmap().toImage().pixelColor(5, 12).red(), 130);

    QImage list = bandsOf(4);
    QImage surface(10, 20, QImage::Format_ARGB32);
    surface.fill(Qt::black);
    {
        QPainter painter(&surface);
        // The painter lives in its own scope so it has finished before the surface is read; band 0
        // of the list takes the selected red 110, and row 17 of the surface shows 40, so the whole
        // list is drawn, not just the band.
        DrawBand(select, list, painter, 4, 0);
    }
    EXPECT_EQ(bandAt(list, 2), 110);
    EXPECT_EQ(bandAt(surface, 2), 110);
    EXPECT_EQ(bandAt(surface, 17), 40);
}

TEST(PictureStrip, FillProgressGrowsFromTheLeft)
{
    QImage full(402, 10, QImage::Format_ARGB32);
    full.fill(Qt::white);
    QImage empty(402, 10, QImage::Format_ARGB32);
    empty.fill(Qt::black);
    QLabel bar;
    // The step is 402 / 100 = 4 pixels in integer division, and value v is expected to fill (v +
    // 1) * 4 columns: 0 fills columns 0 to 3, 49 fills 0 to 199, 99 fills 0 to 399.
    FillProgress(full, empty, &bar, 100, 0);  // 402 / 100 = 4 pixels a step
    EXPECT_EQ(empty.pixelColor(3, 5), QColor(Qt::white));
    EXPECT_EQ(empty.pixelColor(4, 5), QColor(Qt::black));
    FillProgress(full, empty, &bar, 100, 49);
    EXPECT_EQ(empty.pixelColor(199, 5), QColor(Qt::white));
    EXPECT_EQ(empty.pixelColor(200, 5), QColor(Qt::black));
    FillProgress(full, empty, &bar, 100, 10);  // what was filled stays filled
    EXPECT_EQ(empty.pixelColor(199, 5), QColor(Qt::white));
    FillProgress(full, empty, &bar, 100, 99);
    EXPECT_EQ(empty.pixelColor(399, 5), QColor(Qt::white));
    EXPECT_EQ(empty.pixelColor(400, 5), QColor(Qt::black)) << "the remainder of the division stays empty";
    // The label's pixmap is compared after converting the expected image to the pixmap's own
    // format, so only pixels count, not storage format.
    EXPECT_EQ(bar.pixmap().toImage(), empty.convertToFormat(bar.pixmap().toImage().format()));
    FillProgress(full, empty, &bar, 0, 5);  // no steps: nothing copied, no crash
}

TEST(PlaceControl, LayoutTextsGiveOnePixelLessThanTheirFields)
{
    QWidget control;
    // "rectWH,x,y,w,h" is expected to give 23 − 1 = 22 for each side; "rectP" with corners (1,2)
    // and (30,40) gives 30 − 1 = 29 wide and 40 − 2 = 38 high; an unknown kind gives an empty
    // rectangle at the origin; a field that is not a number throws ConversionError.
    PlaceControl(&control, QStringLiteral("rectWH,146,191,23,23"));
    EXPECT_EQ(control.geometry(), QRect(146, 191, 22, 22));
    PlaceControl(&control, QStringLiteral("rectP,1,2,30,40"));
    EXPECT_EQ(control.geometry(), QRect(1, 2, 29, 38));
    PlaceControl(&control, QStringLiteral("circle,1,2,3"));
    EXPECT_EQ(control.geometry(), QRect(0, 0, 0, 0));
    EXPECT_THROW(PlaceControl(&control, QStringLiteral("rectWH,1,x,3,4")), ConversionError);
}

}  // namespace
