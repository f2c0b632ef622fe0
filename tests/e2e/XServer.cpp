/*
 * Runs a private Xvfb for end-to-end tests and acts on it through Xlib: reading the window tree,
 * grabbing pixels and faking pointer input with XTest, with xdotool for keys and text. start forks
 * the server, learns its display number through a pipe, opens the one connection kept in
 * connection_ and paints the root in kRootColour; every other method uses that connection, so each
 * assumes a successful start and no stop since. environment hands the display to child processes.
 * Waits poll the window list through WaitUntil and print describeWindows on timeout.
 */
#include "XServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "Processes.h"
#include "Wait.h"

namespace e2e {

namespace {

// Windows come and go while we look at them; a vanished one is skipped.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

Display* dpy(void* connection)
{
    return static_cast<Display*>(connection);
}

QString windowTitle(Display* display, Window window)
{
    // Prefers the UTF-8 _NET_WM_NAME property, reading up to 1024 32-bit units, and falls back to
    // WM_NAME through XFetchName when that is absent or empty.
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data) {
        // For this 8-bit property count is the number of bytes, which is the UTF-8 text's length.
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
        XFree(data);
        if (!title.isEmpty())
            return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = QString::fromLocal8Bit(name);
        XFree(name);
    }
    return title;
}

QString windowClass(Display* display, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return {};
    const QString name = QString::fromLocal8Bit(hint.res_class ? hint.res_class : "");
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return name;
}

std::vector<Window> children(Display* display, Window window)
{
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    // XQueryTree lists children from bottom to top of the stack, which stackingOrder relies on.
    if (XQueryTree(display, window, &root, &parent, &list, &count) && list) {
        result.assign(list, list + count);
        XFree(list);
    }
    return result;
}

}  // namespace

XServer::~XServer()
{
    stop();
}

::testing::AssertionResult XServer::start(const QString& logPath)
{
    logPath_ = logPath;
    int ready[2];
    // The pipe carries the display number; O_CLOEXEC keeps both ends out of other children, and
    // dup2 below clears it on the copy at descriptor 3, so only that one survives exec.
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return ::testing::AssertionFailure() << "pipe failed";
    // A log that cannot be opened leaves Xvfb writing to the test's own output.
    const int log = ::open(QFile::encodeName(logPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // -displayfd 3 makes Xvfb pick a free display and write its number to descriptor 3; -noreset
    // keeps it from resetting when the last client disconnects. The argument vector is built
    // before fork so the child only needs prctl, dup2 and exec.
    std::vector<std::string> words = {"Xvfb",   "-displayfd", "3",           "-screen", "0",
                                      "1024x768x24", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(ready[1], 3);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        ::execvp("Xvfb", argv.data());
        ::_exit(127);
    }
    ::close(ready[1]);
    if (log >= 0)
        ::close(log);
    if (pid < 0) {
        ::close(ready[0]);
        return ::testing::AssertionFailure() << "fork failed";
    }
    pid_ = pid;

    // Xvfb writes its display number once it accepts connections.
    QByteArray number;
    // Reads until a newline; each poll waits up to 15 seconds, and end of file, an error or
    // silence ends the loop. With the parent's write end closed above, only Xvfb holds one, so a
    // failed exec or early exit ends the read at once.
    pollfd fd{ready[0], POLLIN, 0};
    while (!number.endsWith('\n') && ::poll(&fd, 1, 15000) > 0) {
        char buffer[16];
        const ssize_t got = ::read(ready[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, got);
    }
    ::close(ready[0]);
    if (!number.endsWith('\n'))
        return ::testing::AssertionFailure() << "Xvfb did not report its display\n" << this->log().toStdString();
    // A report of "1\n" becomes the display name ":1".
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    // The handler is process-wide and set before any request, so errors from windows that vanish
    // mid-query do not end the test process.
    XSetErrorHandler(ignoreXErrors);
    Display* display = XOpenDisplay(display_.toLatin1().constData());
    if (!display)
        return ::testing::AssertionFailure() << "cannot connect to " << display_.toStdString();
    connection_ = display;
    int event = 0, error = 0, major = 0, minor = 0;
    // XTest is needed for every faked pointer event below.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        return ::testing::AssertionFailure() << "the X server has no XTest";
    XColor colour{};
    // Scales 8-bit channels to X's 16-bit range: 255 * 257 = 65535, and 0 stays 0.
    colour.red = static_cast<unsigned short>(kRootColour.red() * 257);
    colour.green = static_cast<unsigned short>(kRootColour.green() * 257);
    colour.blue = static_cast<unsigned short>(kRootColour.blue() * 257);
    XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
    XSetWindowBackground(display, DefaultRootWindow(display), colour.pixel);
    XClearWindow(display, DefaultRootWindow(display));
    XSync(display, False);
    return ::testing::AssertionSuccess();
}

void XServer::stop()
{
    if (connection_) {
        XCloseDisplay(dpy(connection_));
        connection_ = nullptr;
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        // Gives Xvfb up to 500 checks 10 ms apart, about five seconds, to exit after SIGTERM, then
        // kills it and reaps it with a blocking wait.
        for (int tries = 0; tries < 500 && ::waitpid(pid_, &status, WNOHANG) == 0; ++tries)
            QThread::msleep(10);
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        // Resetting pid_ makes a second stop, as from the destructor, do nothing.
        pid_ = 0;
    }
}

QString XServer::log() const
{
    QFile file(logPath_);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QList<XWindow> XServer::windows() const
{
    QList<XWindow> result;
    Display* display = dpy(connection_);
    const Window root = DefaultRootWindow(display);
    // Recursive walk from each top-level child of the root. frame is set from the top-level
    // window's rectangle and passed down unchanged, so each descendant reports the frame it sits
    // in. Windows with neither title nor class are left out of the list, but their children are
    // still visited.
    std::function<void(Window, Window, QRect)> visit = [&](Window window, Window topLevel, QRect frame) {
        XWindowAttributes attributes{};
        // A window destroyed since its parent was listed fails here and is skipped with its
        // subtree.
        if (!XGetWindowAttributes(display, window, &attributes))
            return;
        XWindow info;
        info.id = window;
        info.topLevel = topLevel;
        info.title = windowTitle(display, window);
        info.windowClass = windowClass(display, window);
        info.viewable = attributes.map_state == IsViewable;
        info.overrideRedirect = attributes.override_redirect;
        int x = 0, y = 0;
        Window child = 0;
        // Translating the window's origin to root coordinates gives its absolute position whatever
        // its nesting.
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        info.geometry = QRect(x, y, attributes.width, attributes.height);
        if (window == topLevel)
            frame = info.geometry;
        info.frame = frame;
        if (!info.title.isEmpty() || !info.windowClass.isEmpty())
            result.append(info);
        for (Window inner : children(display, window))
            visit(inner, topLevel, frame);
    };
    for (Window top : children(display, root))
        visit(top, top, QRect());
    return result;
}

// The first mapped window with exactly this title, in tree order.
std::optional<XWindow> XServer::findViewable(const QString& title) const
{
    for (const XWindow& window : windows())
        if (window.viewable && window.title == title)
            return window;
    return std::nullopt;
}

::testing::AssertionResult XServer::waitForWindow(const QString& title, int timeoutMs, XWindow* found) const
{
    std::optional<XWindow> window;
    // The condition stores each match, so found gets the window seen by the poll that succeeded.
    auto shown = WaitUntil(QStringLiteral("the window \"%1\" to be mapped").arg(title), timeoutMs,
                           [&] { return (window = findViewable(title)).has_value(); },
                           [&] { return describeWindows(); });
    if (shown && found)
        *found = *window;
    return shown;
}

::testing::AssertionResult XServer::waitForWindowGone(const QString& title, int timeoutMs) const
{
    return WaitUntil(QStringLiteral("the window \"%1\" to be unmapped").arg(title), timeoutMs,
                     [&] { return !findViewable(title); }, [&] { return describeWindows(); });
}

QList<unsigned long> XServer::stackingOrder() const
{
    Display* display = dpy(connection_);
    QList<unsigned long> order;
    // Only mapped top-level windows, bottom first, as XQueryTree lists them.
    for (Window top : children(display, DefaultRootWindow(display))) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, top, &attributes) && attributes.map_state == IsViewable)
            order.append(top);
    }
    return order;
}

bool XServer::stackedAbove(const QString& upperTitle, const QString& lowerTitle) const
{
    const auto upper = findViewable(upperTitle);
    const auto lower = findViewable(lowerTitle);
    const QList<unsigned long> order = stackingOrder();
    // Compares top-level ancestors, since stacking is kept among the root's children; a higher
    // index is higher on screen. Either window missing gives false.
    return upper && lower && order.indexOf(upper->topLevel) > order.indexOf(lower->topLevel);
}

QString XServer::describeWindows() const
{
    QString text = QStringLiteral("windows on %1:\n").arg(display_);
    for (const XWindow& window : windows()) {
        const QRect& g = window.geometry;
        text += QStringLiteral("  0x%1 \"%2\" class \"%3\" %4x%5+%6+%7 %8\n")
                    .arg(QString::number(window.id, 16), window.title, window.windowClass)
                    .arg(g.width())
                    .arg(g.height())
                    .arg(g.x())
                    .arg(g.y())
                    .arg(window.viewable ? QStringLiteral("viewable") : QStringLiteral("unmapped"));
    }
    return text;
}

QImage XServer::grab(const QRect& area) const
{
    Display* display = dpy(connection_);
    const int screen = DefaultScreen(display);
    const QRect whole(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
    // A null area means the whole screen; otherwise it is clipped, e.g. QRect(1000,700,100,100) on
    // 1024x768 becomes 24x68 at (1000,700).
    const QRect rect = area.isNull() ? whole : area.intersected(whole);
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.x(), rect.y(),
                              static_cast<unsigned>(rect.width()), static_cast<unsigned>(rect.height()), AllPlanes,
                              ZPixmap);
    if (!image)
        return {};
    QImage result(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // Sets the alpha byte to opaque over the low 24 bits as XGetPixel returns them, which
        // Format_RGB32 reads as red, green, blue.
        for (int x = 0; x < rect.width(); ++x)
            line[x] = 0xff000000u | static_cast<QRgb>(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return result;
}

QColor XServer::pixel(QPoint at) const
{
    const QImage image = grab(QRect(at, QSize(1, 1)));
    // A point off the screen leaves an empty area, so the result is an invalid QColor.
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

bool XServer::saveScreenshot(const QString& path, const QRect& area) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return grab(area).save(path);
}

void XServer::movePointer(QPoint at) const
{
    // Screen -1 means the pointer's current screen; XSync makes the server handle the event before
    // the call returns.
    XTestFakeMotionEvent(dpy(connection_), -1, at.x(), at.y(), CurrentTime);
    XSync(dpy(connection_), False);
}

void XServer::pressButton(int button) const
{
    XTestFakeButtonEvent(dpy(connection_), static_cast<unsigned>(button), True, CurrentTime);
    XSync(dpy(connection_), False);
}

void XServer::releaseButton(int button) const
{
    XTestFakeButtonEvent(dpy(connection_), static_cast<unsigned>(button), False, CurrentTime);
    XSync(dpy(connection_), False);
}

void XServer::click(QPoint at, int button) const
{
    movePointer(at);
    pressButton(button);
    releaseButton(button);
}

void XServer::doubleClick(QPoint at) const
{
    // Sent as one batch: the server stamps the four button events within
    // the same moment, so a loaded machine cannot stretch the pause between
    // the clicks beyond the double-click time.
    movePointer(at);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(dpy(connection_), 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy(connection_), 1, False, CurrentTime);
    }
    XSync(dpy(connection_), False);
}

void XServer::drag(QPoint from, QPoint to, int button) const
{
    movePointer(from);
    pressButton(button);
    constexpr int kSteps = 8;
    // Moves in eight equal steps so drag-aware code sees intermediate motion; from (0,0) to
    // (80,40), step 3 lands at (30,15).
    for (int step = 1; step <= kSteps; ++step)
        movePointer(from + (to - from) * step / kSteps);
    releaseButton(button);
}

::testing::AssertionResult XServer::dragWindow(const QString& title, QPoint from, QPoint to) const
{
    const auto window = findViewable(title);
    if (!window)
        return ::testing::AssertionFailure() << "no viewable window \"" << title.toStdString() << "\"";
    // start is the window's position before the drag; success is its reaching start plus (to -
    // from).
    const QPoint start = window->geometry.topLeft();
    auto position = [&]() -> std::optional<QPoint> {
        const auto now = findViewable(title);
        return now ? std::optional<QPoint>(now->geometry.topLeft()) : std::nullopt;
    };
    movePointer(from);
    pressButton(1);
    // The move starts where the pointer is when the window (or its manager)
    // takes it up, which can be a nudge later than the press.
    const QDeadlineTimer deadline(10000);
    std::optional<QPoint> anchor;
    for (int nudge = 1; !anchor && !deadline.hasExpired(); ++nudge) {
        // nudge % 3 cycles the offset through (2,2), (3,3), (1,1), so each nudge is a real move
        // even while the window stays put.
        const QPoint pointer = from + QPoint(1 + nudge % 3, 1 + nudge % 3);
        movePointer(pointer);
        // Waits 100 ms per nudge; once the window moves, anchor is the pointer minus the distance
        // moved, where the grab effectively began. Pointer (102,12) with the window moved by (1,1)
        // gives anchor (101,11).
        if (WaitUntil(QStringLiteral("the window to follow"), 100, [&] { return position().value_or(start) != start; }))
            anchor = pointer - (*position() - start);
    }
    constexpr int kSteps = 8;
    // The pointer ends at anchor + (to - from), so the window, moving with the pointer from
    // anchor, ends at start + (to - from).
    const QPoint end = anchor.value_or(from) + (to - from);
    const QPoint at = from + QPoint(2, 2);
    for (int step = 1; step <= kSteps; ++step)
        movePointer(at + (end - at) * step / kSteps);
    releaseButton(1);
    // The button is released before this check so a failed drag leaves no button held.
    if (!anchor)
        return ::testing::AssertionFailure() << "the window \"" << title.toStdString()
                                             << "\" did not follow the pointer after the press\n"
                                             << describeWindows().toStdString();
    return WaitUntil(QStringLiteral("the window \"%1\" to move by the drag").arg(title), 10000,
                     [&] { return position() == start + (to - from); }, [&] { return describeWindows(); });
}

::testing::AssertionResult XServer::type(const QString& text) const
{
    // Types with 20 ms between keys; -- ends option parsing so text starting with a dash is typed
    // as text.
    const ToolResult result = RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                                  QStringLiteral("20"), QStringLiteral("--"), text},
                                      environment(QProcessEnvironment::systemEnvironment()));
    return result.exitCode == 0 ? ::testing::AssertionSuccess()
                                : ::testing::AssertionFailure() << "xdotool type: " << result.output.toStdString();
}

::testing::AssertionResult XServer::key(const QString& keys) const
{
    const ToolResult result = RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--"), keys},
                                      environment(QProcessEnvironment::systemEnvironment()));
    return result.exitCode == 0 ? ::testing::AssertionSuccess()
                                : ::testing::AssertionFailure() << "xdotool key: " << result.output.toStdString();
}

bool XServer::selectionOwned(const QString& selection) const
{
    Display* display = dpy(connection_);
    return XGetSelectionOwner(display, XInternAtom(display, selection.toLatin1().constData(), False)) != None;
}

bool XServer::rootHasProperty(const QString& name) const
{
    Display* display = dpy(connection_);
    int count = 0;
    Atom* atoms = XListProperties(display, DefaultRootWindow(display), &count);
    // With only_if_exists set, an atom no client has created yields None, and the property then
    // cannot be on the root.
    const Atom wanted = XInternAtom(display, name.toLatin1().constData(), True);
    const bool found = wanted != None && atoms && std::find(atoms, atoms + count, wanted) != atoms + count;
    if (atoms)
        XFree(atoms);
    return found;
}

bool XServer::pointerGrabbedElsewhere() const
{
    Display* display = dpy(connection_);
    // Tries the grab itself: success means no other client holds the pointer, so the grab is
    // dropped at once. AlreadyGrabbed means another client holds it; other failures, such as a
    // frozen pointer, also give false.
    const int status = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess) {
        XUngrabPointer(display, CurrentTime);
        XSync(display, False);
        return false;
    }
    return status == AlreadyGrabbed;
}

unsigned long XServer::createClickProbe(const QRect& area) const
{
    Display* display = dpy(connection_);
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    // override_redirect keeps a window manager from reparenting or moving the probe, so it stays
    // exactly at area and on top after XMapRaised.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, screen);
    // Selecting presses on this connection queues them here for takeProbePresses.
    attributes.event_mask = ButtonPressMask;
    const Window probe = XCreateWindow(display, DefaultRootWindow(display), area.x(), area.y(),
                                       static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), 0,
                                       CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display, probe);
    XSync(display, False);
    return probe;
}

int XServer::takeProbePresses(unsigned long probe) const
{
    Display* display = dpy(connection_);
    // Syncs first so presses the server has already sent are in the local queue, then removes and
    // counts only the probe's presses; each call starts the count anew.
    XSync(display, False);
    int presses = 0;
    XEvent event;
    while (XCheckWindowEvent(display, probe, ButtonPressMask, &event))
        ++presses;
    return presses;
}

QProcessEnvironment XServer::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), display_);
    // Xvfb is started without -auth, so no cookie is needed; WAYLAND_DISPLAY is removed so
    // toolkits use X11 on this display.
    base.remove(QStringLiteral("XAUTHORITY"));
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return base;
}

}  // namespace e2e
