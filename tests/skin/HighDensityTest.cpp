// On a high-density screen (this program scales its screens by 2) the
// pictures are the ones twice as large, while sizes, outlines and bands
// stay what they are on a normal screen.
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "skin/Picturestrip.h"
#include "skin/Skin_button.h"
#include "skin/Skin_graphiceengine.h"
#include "skin/Skin_radiobutton.h"
#include "skin/Skin_windowshape.h"

namespace {

// Before the application (made when the tests start) reads it.
const bool scaled = qputenv("QT_SCALE_FACTOR", "2");

// Loads the normal-density file straight from its resource path, outside the scale-aware loaders,
// to serve as the reference for sizes and shapes.
QImage normalPicture(const char* name, const QString& language)
{
    return QImage(LocalizedPictureResource(QLatin1String(name), language));
}

TEST(HighDensity, PicturesComeTwiceAsLargeWithTheirLogicalSize)
{
    // The rest only means something if the variable was set and the application actually picked up
    // a ratio of 2.
    ASSERT_TRUE(scaled);
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    QImage apply;
    ASSERT_TRUE(LoadLocalizedPng(apply, QStringLiteral("Apply"), QStringLiteral("German")));
    // The loaded image holds the @2x pixels, 158 by 224. Its logical size is half that, 79 by 112,
    // the size of the normal sprite.
    EXPECT_EQ(apply.size(), QSize(158, 224));
    EXPECT_EQ(apply.deviceIndependentSize(), QSizeF(79, 112));

    QLabel background;
    ASSERT_TRUE(LoadLocalizedPicture(&background, QStringLiteral("MainFormBackground"), QStringLiteral("Japanese")));
    EXPECT_EQ(background.pixmap().devicePixelRatio(), 2.0);
    // A size hint is in logical pixels, so it matches the normal background's 792 by 622.
    EXPECT_EQ(background.sizeHint(), QSize(792, 622));

    QLabel area;
    QMovie* movie = LoadLocalizedGif(&area, QStringLiteral("Double_Click_Text_Area"), QStringLiteral("Russian"));
    ASSERT_NE(movie, nullptr);
    // The frames are 402 by 208 pixels at ratio 2, twice the 201 by 104 that the normal animation
    // shows.
    EXPECT_EQ(movie->currentImage().size(), QSize(402, 208));
    EXPECT_EQ(movie->currentImage().devicePixelRatio(), 2.0);
}

TEST(HighDensity, WindowShapeIsTheNormalPicturesShape)
{
    QWidget window;
    QLabel background(&window);
    ASSERT_TRUE(LoadLocalizedPicture(&background, QStringLiteral("LoadingBackground"), QStringLiteral("Russian")));
    SetWindowShapeFromImage(&window, &background);
    // The mask is cut from the normal picture, so the window's logical outline is exactly what it
    // is on a normal screen. Its bounds are the background's 422 by 303.
    EXPECT_EQ(window.mask(), ShapeRegionFromImage(normalPicture("LoadingBackground", QStringLiteral("Russian"))));
    EXPECT_EQ(window.mask().boundingRect(), QRect(0, 0, 422, 303));
}

// Skinned controls keep the size and hit area of the normal sprite.
TEST(HighDensity, SkinnedControlsKeepTheirSizeAndOutline)
{
    TskinGraphiceEngine engine;
    QWidget window;
    // Expected logical sizes are the sprite's width by a quarter of its height, one of four
    // stacked frames. Apply 79×112 gives 79×28, WindowClose 28×88 gives 28×22, and Main is 117×108
    // in German, giving 117×27.
    const std::pair<const char*, QSize> sprites[] = {
        {"Apply", QSize(79, 28)}, {"WindowClose", QSize(28, 22)}, {"Main", QSize(117, 27)}};
    for (const auto& [name, size] : sprites) {
        QPushButton button(&window);
        TskinButton skin(&button);
        ASSERT_TRUE(skin.SetSkin(QLatin1String(name), QStringLiteral("German")));
        EXPECT_EQ(button.size(), size) << name;
        QImage frame;
        // The expected mask is cut from frame 0 of the four frames of the normal sprite.
        engine.CopyFrame(frame, normalPicture(name, QStringLiteral("German")), 0, 4);
        EXPECT_EQ(button.mask(), ShapeRegionFromImage(frame)) << name;
    }
    QRadioButton radio(&window);
    TskinRadioButton radioSkin(&radio);
    ASSERT_TRUE(radioSkin.SetSkin(QStringLiteral("RadioButton"), QStringLiteral("English")));
    // The normal RadioButton sprite is 20 by 76, four frames of 19 rows each.
    EXPECT_EQ(radio.size(), QSize(20, 19));
    // grab renders at the device ratio of 2.
    const QImage shown = radio.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(40, 38)) << "painted with the larger sprite's pixels";
}

// The list highlight copies the same band at either density: row 2 of 13.
TEST(HighDensity, BandsAreTheSameRowsAtEitherDensity)
{
    QImage normal;
    QImage select;
    ASSERT_TRUE(LoadLocalizedPng(normal, QStringLiteral("Button_Normal"), QStringLiteral("English")));
    ASSERT_TRUE(LoadLocalizedPng(select, QStringLiteral("Button_Select"), QStringLiteral("English")));
    QImage work = normal;
    // 260 logical rows over 13 bands is 20 rows per band. At ratio 2, band 2 covers pixel rows 80
    // to 119, and the rows above and below keep the normal picture.
    HighlightBand(select, work, nullptr, 13, 2);
    EXPECT_EQ(work.devicePixelRatio(), 2.0);
    const QRect band(0, 80, normal.width(), 40);  // rows 40..60 of the logical list
    EXPECT_EQ(work.copy(band), select.copy(band));
    EXPECT_EQ(work.copy(0, 0, normal.width(), 80), normal.copy(0, 0, normal.width(), 80));
    EXPECT_EQ(work.copy(0, 120, normal.width(), normal.height() - 120),
              normal.copy(0, 120, normal.width(), normal.height() - 120));

    QImage full;
    QImage empty;
    ASSERT_TRUE(LoadLocalizedPng(full, QStringLiteral("Loading_FullBar"), QStringLiteral("English")));
    ASSERT_TRUE(LoadLocalizedPng(empty, QStringLiteral("Loading_EmptyBar"), QStringLiteral("English")));
    const QImage before = empty;
    // The bar images are 804 by 20 pixels at ratio 2. The left 402 pixels must match the full bar,
    // and the right 402 must match the empty bar as it was.
    FillProgress(full, empty, nullptr, 4, 1);  // half of the bar
    EXPECT_EQ(empty.copy(0, 0, 402, 20), full.copy(0, 0, 402, 20));
    EXPECT_EQ(empty.copy(402, 0, 402, 20), before.copy(402, 0, 402, 20));

    QImage strip;
    QImage shownRow;
    ASSERT_TRUE(LoadLocalizedPng(strip, QStringLiteral("MouseButton"), QStringLiteral("English")));
    // MouseButton is 214 by 40, two frames of 20 rows. The frame shown keeps the logical size 214
    // by 20.
    ShowStripFrame(strip, shownRow, nullptr, 2, 1);
    EXPECT_EQ(shownRow.deviceIndependentSize(), QSizeF(214, 20));
}

}  // namespace
