// Skinned buttons, check boxes and radio buttons: size and outline from the
// sprite, the frame each state shows, and lifetimes.
#include <QCheckBox>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "SkinFixtures.h"
#include "skin/Skin_button.h"
#include "skin/Skin_checkbox.h"
#include "skin/Skin_radiobutton.h"

namespace {

class SkinControls : public ::testing::Test {
protected:
    // The test expects SetSkin to find these pictures by name and language; Sprite has 24 × 24
    // frames and Tall 30 × 10.
    FixturePictures pictures{{{QStringLiteral("Sprite_English.png"), FrameSprite(QSize(24, 24))},
                              {QStringLiteral("Tall_English.png"), FrameSprite(QSize(30, 10))}}};
    QWidget window;

    void SetUp() override
    {
        // Away from the pointer, so that no control starts under it.
        QCursor::setPos(0, 0);
        // The window is placed well away from the pointer at (0,0).
        window.setGeometry(300, 300, 200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

void enter(QWidget* control)
{
    // Sent straight to the control, so the enter state changes without a real pointer; the three
    // points are local, window and global positions.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(control, &event);
}

void leave(QWidget* control)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(control, &event);
}

void moveOver(QWidget* control)
{
    // A move with no button held; the test expects a move alone, without an enter event, to show
    // the hover frame.
    QMouseEvent event(QEvent::MouseMove, QPointF(6, 6), control->mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

TEST_F(SkinControls, SizeComesFromTheSpriteAndTheOutlineFromFrameZero)
{
    QPushButton button(&window);
    button.setGeometry(10, 10, 80, 40);
    TskinButton skin(&button);
    ASSERT_TRUE(skin.SetSkin(QStringLiteral("sprite"), QStringLiteral("German")));
    // The sprite's frame size replaces the 80 × 40 set before, while the position (10,10) is kept.
    EXPECT_EQ(button.size(), QSize(24, 24));
    EXPECT_EQ(button.pos(), QPoint(10, 10));
    EXPECT_FALSE(button.mask().contains(QPoint(0, 0)));
    // The expected mask is the whole frame less its top-left pixel; the test also expects the
    // lowercase name with German to find the English sprite.
    EXPECT_EQ(button.mask(), QRegion(0, 0, 24, 24).subtracted(QRegion(0, 0, 1, 1)));

    QCheckBox box(&window);
    TskinCheckBox boxSkin(&box);
    ASSERT_TRUE(boxSkin.SetSkin(QStringLiteral("Tall"), QStringLiteral("English")));
    EXPECT_EQ(box.size(), QSize(30, 10));
}

TEST_F(SkinControls, MissingSpriteLeavesTheControlAlone)
{
    QPushButton button(&window);
    button.resize(50, 20);
    TskinButton skin(&button);
    // When no picture is found SetSkin returns false, and size and mask stay as they were.
    EXPECT_FALSE(skin.SetSkin(QStringLiteral("NoSuchSprite"), QStringLiteral("English")));
    EXPECT_EQ(button.size(), QSize(50, 20));
    EXPECT_TRUE(button.mask().isEmpty());
}

TEST_F(SkinControls, ButtonFramesFollowPointerPressAndEnabledState)
{
    QPushButton button(&window);
    TskinButton skin(&button);
    ASSERT_TRUE(skin.SetSkin(QStringLiteral("Sprite"), QStringLiteral("English")));
    button.show();
    // As the asserts show, frame 0 is at rest, 1 under the pointer, 2 pressed and 3 disabled.
    EXPECT_EQ(ShownFrame(&button), 0);
    moveOver(&button);
    EXPECT_EQ(ShownFrame(&button), 1);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(skin.down());
    EXPECT_EQ(ShownFrame(&button), 2);
    button.setEnabled(false);
    EXPECT_EQ(ShownFrame(&button), 3) << "disabled wins over pressed and hover";
    button.setEnabled(true);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(skin.down());
    // After release the pointer is still over the button, so hover (1) shows rather than rest.
    EXPECT_EQ(ShownFrame(&button), 1);
    leave(&button);
    EXPECT_EQ(ShownFrame(&button), 0);
    // A right-button press does not push the button in.
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(8, 8));
    EXPECT_EQ(ShownFrame(&button), 0);
    QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(8, 8));
}

// Check boxes and radio buttons share one behaviour.
template <typename Control, typename Skin>
void checkableFrames(QWidget* window)
{
    Control control(window);
    // The skin is built after the control, so it is destroyed first at the end.
    Skin skin(&control);
    ASSERT_TRUE(skin.SetSkin(QStringLiteral("Sprite"), QStringLiteral("English")));
    control.show();
    EXPECT_EQ(ShownFrame(&control), 0);
    control.setChecked(true);
    // Checked with no pointer over it shows frame 2; under the pointer the hover frame is laid
    // over it.
    EXPECT_EQ(ShownFrame(&control), 2);
    enter(&control);
    EXPECT_EQ(ShownFrame(&control), 1) << "checked under the pointer shows the highlight (here the whole frame)";
    control.setEnabled(false);
    EXPECT_EQ(ShownFrame(&control), 3);
    control.setEnabled(true);
    leave(&control);
    EXPECT_EQ(ShownFrame(&control), 2);
    control.setChecked(false);
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(skin.down());
    // A left press sets down(), but a checkable control keeps showing frame 0.
    EXPECT_EQ(ShownFrame(&control), 0) << "the pressed state is not shown";
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(skin.down());
}

TEST_F(SkinControls, CheckBoxFrames)
{
    checkableFrames<QCheckBox, TskinCheckBox>(&window);
}

TEST_F(SkinControls, RadioButtonFrames)
{
    checkableFrames<QRadioButton, TskinRadioButton>(&window);
}

// A hover frame that differs from the resting one only in its edge: over a
// checked control that edge is laid on the checked frame, so the control
// shows both that it is checked and that the pointer is over it.
TEST_F(SkinControls, CheckedControlUnderThePointerStillShowsItIsChecked)
{
    const QSize frame(16, 16);
    // Four 16 × 16 frames stacked down a 16 × 64 sprite; each has a white outer row and column, an
    // edge ring at 1 and 14, and its own inside. Frames 0 and 1 differ only in the edge.
    QImage sprite(16, 64, QImage::Format_RGB32);
    sprite.fill(Qt::white);
    const QColor inside[] = {QColor(40, 40, 40), QColor(40, 40, 40), QColor(150, 60, 160), QColor(90, 90, 90)};
    const QColor edge[] = {QColor(60, 60, 60), QColor(230, 200, 240), QColor(60, 60, 60), QColor(60, 60, 60)};
    for (int i = 0; i < 4; ++i) {
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 15; ++x)
                sprite.setPixelColor(x, 16 * i + y, (x == 1 || y == 1 || x == 14 || y == 14) ? edge[i] : inside[i]);
    }
    FixturePictures edged{{{QStringLiteral("Edged_English.png"), sprite}}};
    QRadioButton radio(&window);
    TskinRadioButton skin(&radio);
    ASSERT_TRUE(skin.SetSkin(QStringLiteral("Edged"), QStringLiteral("English")));
    EXPECT_EQ(radio.size(), frame);
    radio.show();
    // Renders the control off screen; (8,8) samples the inside and (1,8) the edge.
    auto shown = [&](QPoint at) { return radio.grab().toImage().pixelColor(at); };
    enter(&radio);
    EXPECT_EQ(shown(QPoint(8, 8)), inside[1]) << "not checked: the hover frame";
    EXPECT_EQ(shown(QPoint(1, 8)), edge[1]);
    radio.setChecked(true);
    // Checked and under the pointer: inside from frame 2, edge from frame 1.
    EXPECT_EQ(shown(QPoint(8, 8)), inside[2]) << "checked under the pointer stays checked";
    EXPECT_EQ(shown(QPoint(1, 8)), edge[1]) << "with the pointer's highlight";
    leave(&radio);
    EXPECT_EQ(shown(QPoint(8, 8)), inside[2]);
    // Once the pointer leaves, the edge goes back to frame 2's own.
    EXPECT_EQ(shown(QPoint(1, 8)), edge[2]);
}

// The whole picture is the control: a click far from where Qt would draw
// the indicator still toggles it.
TEST_F(SkinControls, ClickAnywhereOnTheSkinToggles)
{
    // A 100 × 20 frame, so (90,10) is far right of where Qt draws its indicator.
    FixturePictures wide{{{QStringLiteral("Wide_English.png"), FrameSprite(QSize(100, 20))}}};
    QCheckBox box(&window);
    TskinCheckBox skin(&box);
    ASSERT_TRUE(skin.SetSkin(QStringLiteral("Wide"), QStringLiteral("English")));
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_TRUE(box.isChecked());

    QRadioButton first(&window);
    QRadioButton second(&window);
    TskinRadioButton firstSkin(&first);
    TskinRadioButton secondSkin(&second);
    ASSERT_TRUE(firstSkin.SetSkin(QStringLiteral("Wide"), QStringLiteral("English")));
    ASSERT_TRUE(secondSkin.SetSkin(QStringLiteral("Wide"), QStringLiteral("English")));
    // Moved below the first so the two do not overlap; sharing a parent, they are exclusive.
    second.move(0, 40);
    first.show();
    second.show();
    first.setChecked(true);
    QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(80, 12));
    EXPECT_TRUE(second.isChecked());
    EXPECT_FALSE(first.isChecked());
    // The first, now unchecked and not under the pointer, shows frame 0.
    EXPECT_EQ(ShownFrame(&first), 0);
}

TEST_F(SkinControls, HoleInTheSpriteIsCutOutOfTheControl)
{
    // Four 40 × 40 frames, each copied from the picture with a hole at (15,15) of size 10 × 10.
    QImage sprite(40, 160, QImage::Format_RGB32);
    sprite.fill(Qt::white);
    const QImage frame = PictureWithHole(QSize(40, 40), QRect(15, 15, 10, 10), QColor(30, 30, 30));
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                sprite.setPixel(x, 40 * i + y, frame.pixel(x, y));
    FixturePictures holed{{{QStringLiteral("Holed_English.png"), sprite}}};
    QPushButton button(&window);
    TskinButton skin(&button);
    ASSERT_TRUE(skin.SetSkin(QStringLiteral("Holed"), QStringLiteral("English")));
    // (20,20) lies in the hole and (10,20) on the picture.
    EXPECT_FALSE(button.mask().contains(QPoint(20, 20)));
    EXPECT_TRUE(button.mask().contains(QPoint(10, 20)));
    // Clicks in the hole reach what lies behind the button.
    button.show();
    // childAt finds no child in the hole, so the mask also governs where clicks land.
    EXPECT_EQ(window.childAt(button.pos() + QPoint(20, 20)), nullptr);
    EXPECT_EQ(window.childAt(button.pos() + QPoint(10, 20)), &button);
}

TEST_F(SkinControls, EitherSideMayGoFirst)
{
    // Held by unique_ptr so each can be destroyed at a chosen moment.
    auto button = std::make_unique<QPushButton>(&window);
    auto skin = std::make_unique<TskinButton>(button.get());
    ASSERT_TRUE(skin->SetSkin(QStringLiteral("Sprite"), QStringLiteral("English")));
    // With the skin gone first, ShownFrame gives -1, meaning no skin frame is drawn.
    skin.reset();
    button->show();
    button->update();
    EXPECT_EQ(ShownFrame(button.get()), -1) << "the control paints itself again";
    skin = std::make_unique<TskinButton>(button.get());
    ASSERT_TRUE(skin->SetSkin(QStringLiteral("Sprite"), QStringLiteral("English")));
    // The button goes first this time; resetting the skin afterwards must not crash.
    button.reset();
    skin.reset();
}

TEST_F(SkinControls, SettingTheSkinAgainKeepsOneFilter)
{
    QPushButton button(&window);
    TskinButton skin(&button);
    ASSERT_TRUE(skin.SetSkin(QStringLiteral("Sprite"), QStringLiteral("English")));
    // Setting a skin again takes the new size, 30 × 10.
    ASSERT_TRUE(skin.SetSkin(QStringLiteral("Tall"), QStringLiteral("English")));
    EXPECT_EQ(button.size(), QSize(30, 10));
    int pressed = 0;
    QObject::connect(&button, &QPushButton::pressed, [&] { ++pressed; });
    button.show();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // One press gives exactly one pressed signal and the pressed frame after two SetSkin calls.
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(ShownFrame(&button), 2);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
}

}  // namespace
