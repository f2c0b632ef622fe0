// Shapes cut from pictures: key colour from the top-left pixel, row runs,
// holes, and frames copied out of sprites.
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include "SkinFixtures.h"
#include "skin/Skin_graphiceengine.h"
#include "skin/Skin_windowshape.h"

namespace {

// Rows of characters: '.' the key colour (taken from the top-left cell),
// '#' and '+' two other colours.
QImage picture(const QStringList& rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QChar c = rows[y][x];
            image.setPixelColor(x, y, c == QLatin1Char('.') ? QColor(10, 20, 30) : c == QLatin1Char('#') ? Qt::white : Qt::red);
        }
    return image;
}

QRegion rects(const QList<QRect>& list)
{
    QRegion region;
    for (const QRect& r : list)
        region += r;
    return region;
}

TEST(WindowShape, RowRunsOfNonKeyColour)
{
    const QImage image = picture({
        "..##+..",
        ".#...##",
        "+++++++",
        ".......",
    });
    const QRegion expected = rects({{2, 0, 3, 1}, {1, 1, 1, 1}, {5, 1, 2, 1}, {0, 2, 7, 1}});
    EXPECT_EQ(ShapeRegionFromImage(image), expected);
}

TEST(WindowShape, KeyIsTheTopLeftPixelWhateverItsColour)
{
    // Here the top-left pixel is white, so white is cut and the dark colour
    // stays: the reverse of the picture above.
    const QImage image = picture({
        "#..#",
        "#..#",
    });
    EXPECT_EQ(ShapeRegionFromImage(image), QRegion(1, 0, 2, 2));
}

TEST(WindowShape, WhiteHoleInAWhiteKeyedPictureIsCut)
{
    const QImage image = PictureWithHole(QSize(60, 40), QRect(20, 10, 15, 12), QColor(70, 40, 90));
    const QRegion shape = ShapeRegionFromImage(image);
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(25, 15)));
    EXPECT_TRUE(shape.contains(QPoint(19, 15)));
    EXPECT_TRUE(shape.contains(QPoint(59, 39)));
    EXPECT_EQ(shape, QRegion(0, 0, 60, 40).subtracted(QRegion(0, 0, 1, 1)).subtracted(QRegion(20, 10, 15, 12)));

    QWidget window;
    QLabel background(&window);
    background.setPixmap(QPixmap::fromImage(image));
    SetWindowShapeFromImage(&window, &background);
    EXPECT_EQ(window.mask(), shape);
}

TEST(WindowShape, EmptyPictureGivesNoShape)
{
    EXPECT_TRUE(ShapeRegionFromImage(QImage()).isEmpty());
    EXPECT_TRUE(ShapeRegionFromImage(picture({"...", "..."})).isEmpty());
}

TEST(GraphicEngine, CopyFrameTakesOneBand)
{
    TskinGraphiceEngine engine;
    const QImage sprite = FrameSprite(QSize(24, 24));
    ASSERT_EQ(sprite.size(), QSize(24, 96));
    QImage frame;
    for (int index = 0; index < 4; ++index) {
        engine.CopyFrame(frame, sprite, index, 4);
        EXPECT_EQ(frame.size(), QSize(24, 24));
        EXPECT_EQ(frame.pixelColor(12, 12), FrameColour(index));
        EXPECT_EQ(frame.pixelColor(0, 0), QColor(Qt::white));
    }
    // Integer division: a 10-pixel-high sprite in 4 bands gives 2-pixel frames.
    engine.CopyFrame(frame, sprite.copy(0, 0, 24, 10), 1, 4);
    EXPECT_EQ(frame.size(), QSize(24, 2));
    for (auto [index, count] : {std::pair{0, 0}, {4, 4}, {-1, 4}}) {
        engine.CopyFrame(frame, sprite, index, count);
        EXPECT_TRUE(frame.isNull()) << index << "/" << count;
    }
}

TEST(GraphicEngine, RegionFromCanvasBecomesTheMask)
{
    TskinGraphiceEngine engine;
    QWidget control;
    const QImage canvas = PictureWithHole(QSize(30, 30), QRect(10, 10, 5, 5), Qt::black);
    engine.SetRegionFromCanvas(&control, canvas);
    EXPECT_EQ(control.mask(), ShapeRegionFromImage(canvas));
    EXPECT_FALSE(control.mask().contains(QPoint(12, 12)));
}

}  // namespace
