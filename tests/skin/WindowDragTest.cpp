// Drag by background under the offscreen platform, where the window system
// cannot move windows and the window follows the pointer by hand.
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "skin/Windowdrag.h"

namespace {

// Delivers the event at once. `button` is the button that changed and `held` the buttons down
// after the event; the local position is worked out from the global one.
void send(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint global)
{
    QMouseEvent event(type, target->mapFromGlobal(QPointF(global)), QPointF(global), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

class WindowDrag : public ::testing::Test {
protected:
    QWidget window;
    QLabel* background = new QLabel(&window);

    void SetUp() override
    {
        // Frameless, so the window's position is the client position that the drag changes.
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 300, 200);
        background->setGeometry(0, 0, 300, 200);
        InstallBackgroundDrag(background);
        window.show();
        // A failed assertion here stops each test before it runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(WindowDrag, LeftButtonMovesTheWindow)
{
    const QPoint start = window.pos();
    const QPoint grab = background->mapToGlobal(QPoint(50, 40));
    send(background, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grab);
    send(background, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grab + QPoint(30, 20));
    // The second move counts from the press point, not from the first move, so the window ends at
    // the last offset.
    send(background, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grab + QPoint(70, -15));
    EXPECT_EQ(window.pos(), start + QPoint(70, -15));
    send(background, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, grab + QPoint(70, -15));
    // After the release no button is held, so this move must leave the window where it is.
    send(background, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, grab + QPoint(200, 200));
    EXPECT_EQ(window.pos(), start + QPoint(70, -15)) << "moving after the release does nothing";
}

TEST_F(WindowDrag, OtherButtonsDoNothing)
{
    const QPoint start = window.pos();
    const QPoint grab = background->mapToGlobal(QPoint(50, 40));
    // Each button is pressed, dragged and released in turn; neither may move the window.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        send(background, QEvent::MouseButtonPress, button, button, grab);
        send(background, QEvent::MouseMove, Qt::NoButton, button, grab + QPoint(40, 40));
        send(background, QEvent::MouseButtonRelease, button, Qt::NoButton, grab + QPoint(40, 40));
    }
    EXPECT_EQ(window.pos(), start);
}

}  // namespace
