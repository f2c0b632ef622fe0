// The picture-only track bar: thumb placement along the bar, dragging the
// thumb, page steps beside it, and the band that takes the pointer.
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "skin/Skin_trackbar.h"

namespace {

class TrackBarTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The bar is 513x18 at (10,20). The tests below rely on that geometry, on the range 1 to
        // 82, and on the 4-frame thumb picture.
        window_.resize(600, 100);
        bar_ = new TskinTrackBar(&window_);
        ASSERT_TRUE(bar_->SetThumb(QStringLiteral("DPIX"), 4));
        bar_->setGeometry(10, 20, 513, 18);
        bar_->setRange(1, 82);
        bar_->setValue(5);
    }

    QPoint thumbCentre() const { return bar_->ThumbRect().center(); }

    QWidget window_;
    TskinTrackBar* bar_ = nullptr;
};

TEST_F(TrackBarTest, ThumbRunsFromEndToEndOfTheBar)
{
    bar_->setValue(1);
    // At the minimum the thumb sits at the left end: 17 wide, 10 high, 4 pixels from the top.
    EXPECT_EQ(bar_->ThumbRect(), QRect(0, 4, 17, 10));
    bar_->setValue(82);
    // At the maximum the thumb's right edge is the bar's last column, 513 - 1.
    EXPECT_EQ(bar_->ThumbRect().right(), 512);
    for (int value : {1, 2, 16, 41, 81, 82}) {
        bar_->setValue(value);
        // Mapping the thumb centre back to a value must give the value that placed it.
        EXPECT_EQ(bar_->ValueAt(thumbCentre().x()), value) << value;
    }
    EXPECT_EQ(bar_->ValueAt(-50), 1);
    EXPECT_EQ(bar_->ValueAt(5000), 82);
}

TEST_F(TrackBarTest, DraggingTheThumbMovesItToThePointer)
{
    bar_->setValue(8);
    QTest::mousePress(bar_, Qt::LeftButton, {}, thumbCentre());
    // The travel is 513 - 17 = 496 pixels over 81 steps, so value 16 lies at 8 + 15 * 496 / 81 = 8
    // + 91 = 99.
    const int target = bar_->ThumbRect().width() / 2 + (16 - 1) * (513 - 17) / 81;
    // A hand-built move event that reports the left button as held during the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(target, 8), bar_->mapToGlobal(QPointF(target, 8)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(bar_, &move);
    QTest::mouseRelease(bar_, Qt::LeftButton, {}, QPoint(target, 8));
    EXPECT_EQ(bar_->value(), 16);
    EXPECT_FALSE(bar_->isSliderDown());
}

TEST_F(TrackBarTest, AClickBesideTheThumbMovesOnePageTowardsIt)
{
    bar_->setValue(20);
    // x 500 is right of the thumb at value 20; the expected result is one page step of 2 towards
    // the click.
    QTest::mouseClick(bar_, Qt::LeftButton, {}, QPoint(500, 8));
    EXPECT_EQ(bar_->value(), 22);
    QTest::mouseClick(bar_, Qt::LeftButton, {}, QPoint(2, 8));
    EXPECT_EQ(bar_->value(), 20);
}

TEST_F(TrackBarTest, OnlyTheThumbBandTakesThePointer)
{
    // The band is rows 4 to 13 of the bar, the thumb's 10 rows. Rows 1 and 15 fall outside it.
    EXPECT_EQ(window_.childAt(100, 20 + 4), bar_);
    EXPECT_EQ(window_.childAt(100, 20 + 13), bar_);
    EXPECT_EQ(window_.childAt(100, 20 + 15), nullptr) << "below the band the pointer reaches what lies under";
    EXPECT_EQ(window_.childAt(100, 20 + 1), nullptr);
}

}  // namespace
