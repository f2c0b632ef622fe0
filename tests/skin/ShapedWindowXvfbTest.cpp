// Shaped windows on a real X server (Xvfb, no window manager): the cut
// outline shows what lies behind, clicks in a hole go through, and the drag
// by background moves the window. The pointer is driven with xdotool by
// screen coordinates. With KORVO_SCREENSHOT set, the skinned main-window
// test saves a screenshot there. The tests run at the screen's scale too
// (QT_SCALE_FACTOR=2): places are logical, the screen's pixels are not.
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "SkinFixtures.h"
#include "skin/Picturestrip.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_button.h"
#include "skin/Skin_radiobutton.h"
#include "skin/Skin_windowshape.h"
#include "skin/Windowdrag.h"

namespace {

// The colour the tests look for on screen to tell that a place is cut out of a test window.
const QColor kBackdrop(0, 128, 128);

// Processes events until `done` holds; false when it still does not after
// a few seconds (the X server answers within milliseconds).
bool waitUntil(const std::function<bool()>& done)
{
    // Polling every 10 ms with qWait keeps the event loop running, so exposure, repaints and the
    // pointer events xdotool causes are delivered between checks; after 5000 ms it gives up.
    const QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool xdotool(const QStringList& arguments)
{
    // QProcess::execute blocks until xdotool exits; only an exit code of 0 counts as success, so a
    // failure to start or a crash also gives false.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

qreal scale()
{
    // The primary screen's device pixel ratio, 2 when the tests run with QT_SCALE_FACTOR=2.
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The screen's pixels, and the colour at a logical place on it.
class Shot {
public:
    // grabWindow(0) takes the whole screen at construction, so a Shot is a fixed snapshot;
    // converting to RGB32 drops alpha so colours compare as they show.
    Shot() : image_(QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32)) {}
    // Logical places are scaled to device pixels and rounded: (120,80) at scale 2 reads device
    // pixel (240,160).
    QColor pixelColor(QPoint logical) const { return image_.pixelColor((QPointF(logical) * scale()).toPoint()); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

// Each call takes a new snapshot, which is what lets the waitUntil lambdas see the screen change.
Shot screen()
{
    return Shot();
}

// xdotool's arguments for a logical place on the screen.
QStringList at(QPoint logical)
{
    // xdotool works in device pixels, so logical places are scaled the same way as in Shot.
    const QPoint device = (QPointF(logical) * scale()).toPoint();
    return {QString::number(device.x()), QString::number(device.y())};
}

// Counts presses on the watched object; returning false lets each event go on to the object as
// usual.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// A full-screen window of one colour behind the test windows, so that what
// is cut out of them shows that colour.
class ShapedWindow : public ::testing::Test {
protected:
    QWidget backdrop;
    PressCounter backdropPresses;

    void SetUp() override
    {
        // Shaping and xdotool need an X server; an ASSERT in SetUp stops the test before its body
        // runs.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        backdrop.setWindowFlag(Qt::FramelessWindowHint);
        // Covers the whole primary screen, so any place a test window leaves uncovered shows
        // kBackdrop.
        backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
        // With an automatic background fill, the palette's Window colour is what the backdrop
        // paints.
        backdrop.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, kBackdrop);
        backdrop.setPalette(palette);
        // Counts the clicks that pass through a hole in a test window.
        backdrop.installEventFilter(&backdropPresses);
        backdrop.show();
        // The backdrop is exposed before any test window is shown, so the test windows come above
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    }

    void showOnTop(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Raised after it is exposed, so it ends up above the backdrop.
        window.raise();
    }
};

TEST_F(ShapedWindow, HoleShowsWhatLiesBehindAndLetsClicksThrough)
{
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(200, 150, 240, 160);
    auto* background = new QLabel(&window);
    const QColor body(121, 58, 130);
    // The test expects the rectangle at (90,55) of size 60 × 50 and the top-left corner pixel to
    // be cut out, and the rest to show in the body colour.
    background->setPixmap(QPixmap::fromImage(PictureWithHole(QSize(240, 160), QRect(90, 55, 60, 50), body)));
    background->setGeometry(0, 0, 240, 160);
    PressCounter presses;
    background->installEventFilter(&presses);
    // The shape is set before showing, so the window is mapped already cut.
    SetWindowShapeFromImage(&window, background);
    showOnTop(window);

    const QPoint origin = window.geometry().topLeft();
    // Once the body colour shows at (30,30) the window is on screen; all three checks then read
    // one snapshot so they see the same frame.
    ASSERT_TRUE(waitUntil([&] { return screen().pixelColor(origin + QPoint(30, 30)) == body; }));
    const Shot shot = screen();
    // (120,80) is the middle of the hole: 90 + 30 and 55 + 25.
    EXPECT_EQ(shot.pixelColor(origin + QPoint(120, 80)), kBackdrop) << "the hole";
    EXPECT_EQ(shot.pixelColor(origin), kBackdrop) << "the key-coloured corner";
    // Five pixels left of the hole's edge at x = 90, still picture.
    EXPECT_EQ(shot.pixelColor(origin + QPoint(85, 80)), body);

    const QPoint hole = origin + QPoint(120, 80);
    const QPoint solid = origin + QPoint(40, 40);
    // The hole is clicked first and the picture second; --sync makes xdotool wait until the
    // pointer has reached each place before clicking.
    ASSERT_TRUE(xdotool(QStringList{"mousemove", "--sync"} + at(hole) + QStringList{"click", "1"}));
    ASSERT_TRUE(xdotool(QStringList{"mousemove", "--sync"} + at(solid) + QStringList{"click", "1"}));
    // Once the window has its press, the test expects exactly one press each on the window and on
    // the backdrop.
    ASSERT_TRUE(waitUntil([&] { return presses.presses > 0; }));
    EXPECT_EQ(presses.presses, 1) << "only the click on the picture reaches the window";
    EXPECT_EQ(backdropPresses.presses, 1) << "the click in the hole reaches the window behind";
}

TEST_F(ShapedWindow, LeftButtonDragMovesTheWindowOtherButtonsDoNot)
{
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(300, 300, 200, 120);
    auto* background = new QLabel(&window);
    // The small hole at (150,80) is used after the drag to find where the shape went: its middle
    // is (155,85).
    background->setPixmap(QPixmap::fromImage(PictureWithHole(QSize(200, 120), QRect(150, 80, 10, 10), QColor(40, 40, 48))));
    background->setGeometry(0, 0, 200, 120);
    InstallBackgroundDrag(background);
    SetWindowShapeFromImage(&window, background);
    showOnTop(window);

    const QPoint start = window.pos();
    // (60,50) lies on the picture, well away from the hole.
    const QPoint grab = start + QPoint(60, 50);
    // Presses at grab, moves to half the offset and then the full offset, and releases; the
    // halfway step gives the drag more than one motion event.
    auto drag = [&](const char* button, QPoint by) {
        return xdotool(QStringList{"mousemove", "--sync"} + at(grab) + QStringList{"mousedown", button} +
                       QStringList{"mousemove", "--sync"} + at(grab + by / 2) + QStringList{"mousemove", "--sync"} +
                       at(grab + by) + QStringList{"mouseup", button});
    };
    // Button 3 is the right button; the pointer is then parked at device (5,5), and a short wait
    // with processEvents gives any wrong move time to show before the position is checked.
    ASSERT_TRUE(drag("3", QPoint(80, 40)));
    ASSERT_TRUE(xdotool({"mousemove", "--sync", "5", "5"}));
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.pos(), start) << "right button";

    // Button 1 is the left button; the window is expected to move by exactly the pointer's offset,
    // (80,40).
    ASSERT_TRUE(drag("1", QPoint(80, 40)));
    EXPECT_TRUE(waitUntil([&] { return window.pos() == start + QPoint(80, 40); }))
        << "window at " << window.pos().x() << "," << window.pos().y();
    // The shape travels with the window.
    const QPoint moved = window.geometry().topLeft();
    // The hole's middle at the new place shows the backdrop and (100,60) shows the picture, so the
    // shape moved along.
    ASSERT_TRUE(waitUntil([&] { return screen().pixelColor(moved + QPoint(155, 85)) == kBackdrop; }));
    EXPECT_NE(screen().pixelColor(moved + QPoint(100, 60)), kBackdrop);
}

// A window built the way the pages build theirs: the main background cut to
// its outline, the page panel, skinned tabs and buttons.
TEST_F(ShapedWindow, SkinnedMainWindowShowsItsOutline)
{
    // KORVO_SCREENSHOT_LANGUAGE picks the language of the pictures; without it English is used.
    const QString language = qEnvironmentVariable("KORVO_SCREENSHOT_LANGUAGE", QStringLiteral("English"));
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    auto* background = new QLabel(&window);
    ASSERT_TRUE(LoadLocalizedPicture(background, QStringLiteral("MainFormBackground"), language));
    // adjustSize sizes the label to its picture, and the window takes that size.
    background->adjustSize();
    window.setGeometry(100, 60, background->width(), background->height());
    auto* panel = new QLabel(&window);
    ASSERT_TRUE(LoadLocalizedPicture(panel, QStringLiteral("MainBackground"), language));
    // By the layout rule checked in PicturestripTest this gives a 779 × 376 panel at (7,144).
    PlaceControl(panel, QStringLiteral("rectWH,7,144,780,377"));
    // Seven (x, y) places of the 31 × 31 markers, one per mouse button row.
    const int markers[7][2] = {{178, 178}, {232, 178}, {232, 221}, {114, 288}, {114, 324}, {232, 276}, {232, 310}};
    for (int n = 0; n < 7; ++n) {
        auto* marker = new QLabel(&window);
        LoadLocalizedPicture(marker, QStringLiteral("MouseIcon%1_1").arg(n + 1), language);
        marker->setGeometry(markers[n][0], markers[n][1], 31, 31);
        auto* icon = new QLabel(&window);
        LoadLocalizedPicture(icon, QStringLiteral("MouseIcon%1").arg(n + 1), language);
        icon->setGeometry(424, 201 + 36 * n, 31, 31);
        auto* row = new QLabel(&window);
        QImage strip;
        QImage shown;
        LoadLocalizedPng(strip, QStringLiteral("MouseButton"), language);
        // The MouseButton strip has two frames; row 2 shows frame 1 and the others frame 0. strip
        // and shown are local to each pass, so only the label keeps the result.
        ShowStripFrame(strip, shown, row, 2, n == 2 ? 1 : 0);
        row->setGeometry(459, 207 + 36 * n, 214, 20);
    }
    auto* tabBar = new QWidget(&window);
    tabBar->setGeometry(6, 104, 786, 41);
    // The skins are owned here while the widgets belong to the window; declared after window, the
    // skins are destroyed first.
    std::vector<std::unique_ptr<TskinRadioButton>> tabs;
    // Left edges of the six tabs inside the tab bar, each placed at y = 6.
    const std::pair<const char*, int> tabPlaces[] = {{"Main", 4}, {"Advanced", 90}, {"Macro", 211},
                                                     {"Profiles", 463}, {"Library", 574}, {"Support", 675}};
    QRadioButton* advanced = nullptr;
    for (const auto& [name, x] : tabPlaces) {
        auto* tab = new QRadioButton(tabBar);
        tab->move(x, 6);
        tabs.push_back(std::make_unique<TskinRadioButton>(tab));
        ASSERT_TRUE(tabs.back()->SetSkin(QLatin1String(name), language));
        // The first tab starts checked; the second is kept to be clicked later, and since the tabs
        // share a parent, checking it is expected to uncheck the first.
        tab->setChecked(tabs.size() == 1);
        if (tabs.size() == 2)
            advanced = tab;
    }
    std::vector<std::unique_ptr<TskinButton>> buttons;
    const std::tuple<const char*, int, int> buttonPlaces[] = {
        {"WindowMinimize", 727, 9}, {"WindowClose", 757, 8}, {"Apply", 702, 568}, {"Default", 702, 532}};
    for (const auto& [name, x, y] : buttonPlaces) {
        auto* button = new QPushButton(&window);
        button->move(x, y);
        buttons.push_back(std::make_unique<TskinButton>(button));
        ASSERT_TRUE(buttons.back()->SetSkin(QLatin1String(name), language));
    }
    for (int k = 0; k < 4; ++k) {
        auto* tile = new QLabel(&window);
        LoadLocalizedPicture(tile, k == 0 ? QStringLiteral("NoPictureEnable") : QStringLiteral("NoPictureDisable"), language);
        // Four tiles 172 apart, the third one pixel further right: x = 22, 194, 367, 538; the
        // first shows the enabled picture.
        tile->setGeometry(22 + 172 * k + (k == 2 ? 1 : 0), 522, 162, 84);
    }
    // The drag and the shape are set only after every child exists.
    InstallBackgroundDrag(background);
    SetWindowShapeFromImage(&window, background);
    showOnTop(window);

    const QPoint origin = window.geometry().topLeft();
    // Waits until the middle of the window no longer shows the backdrop, meaning it is painted.
    ASSERT_TRUE(waitUntil([&] { return screen().pixelColor(origin + QPoint(400, 300)) != kBackdrop; }));
    const Shot shot = screen();
    // The top-left and bottom-right corner pixels are expected cut away, while (20,20) is inside
    // the outline.
    EXPECT_EQ(shot.pixelColor(origin), kBackdrop) << "rounded corner cut away";
    EXPECT_EQ(shot.pixelColor(origin + QPoint(window.width() - 1, window.height() - 1)), kBackdrop);
    EXPECT_NE(shot.pixelColor(origin + QPoint(20, 20)), kBackdrop);

    // On a high-density screen the pictures are the ones twice as large,
    // shown pixel for pixel: the brand in the corner is the larger
    // picture's own pixels, not the smaller one blown up.
    QImage picture;
    ASSERT_TRUE(LoadLocalizedPng(picture, QStringLiteral("MainFormBackground"), language));
    // The PNG is expected to come at the screen's ratio, meaning the loader picked the picture
    // made for that density.
    EXPECT_EQ(picture.devicePixelRatio(), scale());
    // The brand area in logical units; the loops below walk it in device pixels, comparing each
    // screen pixel at the window's device origin with the picture's pixel at the same device
    // offset.
    const QRect brand(QPoint(30, 24), QSize(200, 40));
    const QPoint deviceOrigin = (QPointF(origin) * scale()).toPoint();
    int differing = 0;
    for (int y = brand.top() * int(scale()); y < brand.bottom() * int(scale()); ++y)
        for (int x = brand.left() * int(scale()); x < brand.right() * int(scale()); ++x)
            differing += shot.image().pixel(deviceOrigin + QPoint(x, y)) != picture.pixel(x, y) ? 1 : 0;
    // Any differing pixel counts, so a scaled-up smaller picture would fail here.
    EXPECT_EQ(differing, 0);

    // The tab's hit area is where its picture is, at any scale.
    const QPoint tab = advanced->mapToGlobal(QPoint(advanced->width() / 2, advanced->height() / 2));
    ASSERT_TRUE(xdotool(QStringList{"mousemove", "--sync"} + at(tab) + QStringList{"click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return advanced->isChecked(); }));
    // Gives the repaint after the click time to reach the screen before an optional screenshot.
    QTest::qWait(100);
    if (const QString path = qEnvironmentVariable("KORVO_SCREENSHOT"); !path.isEmpty()) {
        // A 40-pixel logical margin on each side, scaled to device pixels for the copy from the
        // snapshot.
        const QRect area(origin - QPoint(40, 40), window.size() + QSize(80, 80));
        screen().image().copy(QRect((QPointF(area.topLeft()) * scale()).toPoint(), area.size() * scale())).save(path);
    }
}

}  // namespace
