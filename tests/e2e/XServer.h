#pragma once
// A private X server (Xvfb) for one test, and what a user sees and does on
// it: windows by title, their place on the screen, the screen's pixels, and
// pointer and keyboard input through the XTest extension.
#include <QColor>
#include <QImage>
#include <QList>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace e2e {

struct XWindow {
    unsigned long id = 0;
    unsigned long topLevel = 0;  // its ancestor among the root's children
    QString title;
    QString windowClass;  // WM_CLASS class part
    QRect geometry;       // on the screen
    QRect frame;          // the top-level ancestor's (a window manager's frame) on the screen
    bool viewable = false;
    bool overrideRedirect = false;
};

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb on a free display (1024x768, 24 bits) and connects to it;
    // its log goes to `logPath`. The root window is painted kRootColour.
    ::testing::AssertionResult start(const QString& logPath);
    void stop();
    QString display() const { return display_; }
    QString log() const;

    // Every window with a title or a class, parents before children.
    QList<XWindow> windows() const;
    // The viewable window with exactly this title, if any.
    std::optional<XWindow> findViewable(const QString& title) const;
    ::testing::AssertionResult waitForWindow(const QString& title, int timeoutMs, XWindow* found = nullptr) const;
    ::testing::AssertionResult waitForWindowGone(const QString& title, int timeoutMs) const;
    // Root children that are viewable, bottom to top.
    QList<unsigned long> stackingOrder() const;
    // True when both windows are viewable and the first is stacked above the
    // second (looked up afresh: a window manager may frame a window anew).
    bool stackedAbove(const QString& upperTitle, const QString& lowerTitle) const;
    QString describeWindows() const;

    QImage grab(const QRect& area = {}) const;
    QColor pixel(QPoint at) const;
    // Saves the screen, or part of it, as PNG (creating the folder).
    bool saveScreenshot(const QString& path, const QRect& area = {}) const;

    void movePointer(QPoint at) const;
    void pressButton(int button) const;
    void releaseButton(int button) const;
    void click(QPoint at, int button = 1) const;
    void doubleClick(QPoint at) const;
    // Press at `from`, move in steps, release at `to`.
    void drag(QPoint from, QPoint to, int button = 1) const;
    // A left drag that moves the window with this title, by hand or by a
    // window manager (which takes the move over some time after the press):
    // after the press the pointer nudges until the window follows, and only
    // then goes on to `to`.
    ::testing::AssertionResult dragWindow(const QString& title, QPoint from, QPoint to) const;
    // Types text or presses keys (xdotool key names) through xdotool.
    ::testing::AssertionResult type(const QString& text) const;
    ::testing::AssertionResult key(const QString& keys) const;

    // True while some client owns this selection (WM_S0, _NET_SYSTEM_TRAY_S0).
    bool selectionOwned(const QString& selection) const;
    // True when the root window carries this property.
    bool rootHasProperty(const QString& name) const;
    // True while another client holds the pointer grab.
    bool pointerGrabbedElsewhere() const;
    // A small window of our own that counts the button presses it gets; it
    // stays out of any window manager's hands.
    unsigned long createClickProbe(const QRect& area) const;
    int takeProbePresses(unsigned long probe) const;

    QProcessEnvironment environment(QProcessEnvironment base) const;

    static inline const QColor kRootColour{0, 128, 128};

private:
    int pid_ = 0;
    QString display_;
    QString logPath_;
    void* connection_ = nullptr;  // Display*
};

}  // namespace e2e
