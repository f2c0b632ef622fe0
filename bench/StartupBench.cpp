// Start-up of the program against korvo-devsim at 1 ms per exchange: the
// time from starting korvo to its loading dialog being mapped, to its main
// window being mapped, and its peak resident memory. Each run has a fresh
// home (a first start) on a private Xvfb without a window manager; windows
// are seen the moment the X server maps them (MapNotify on the root).
//
//   korvo_startup_bench [--runs N] [--latency-us N] [--same-home]
//
// With --same-home every run after the first is a returning user's start
// (the profiles are on disk, nothing is rebuilt from the mouse).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Mapped windows are matched against these exact titles. Any other title is ignored.
const char* const kLoadingTitle = "Korvo Software - Loading";
const char* const kMainTitle = "Korvo Software (simulated mouse)";

// A value of -1 marks a window that was not seen or memory that could not be read.
struct Run {
    double loadingMs = -1;
    double mainMs = -1;
    long peakKb = -1;
};

// A window can be destroyed between its MapNotify and the name lookup. Returning 0 lets the
// program go on where Xlib's default handler would end it.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Xvfb picks a free display and writes its number on the descriptor given.
std::optional<QString> startXvfb(QProcess& xvfb)
{
    // The child process copies the pipe's write end to descriptor 3, which -displayfd names. The
    // parent closes its own copy so that read sees end of file if Xvfb exits. Bytes are read one
    // at a time, waiting up to 15 s for each, until a newline arrives. For example, "5\n" gives
    // ":5", and output with no newline gives nullopt.
    int ready[2];
    if (::pipe(ready) != 0)
        return std::nullopt;
    xvfb.setChildProcessModifier([ready] { ::dup2(ready[1], 3); });
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-noreset")});
    ::close(ready[1]);
    QByteArray number;
    pollfd fd{ready[0], POLLIN, 0};
    char c = 0;
    while (!number.endsWith('\n') && ::poll(&fd, 1, 15000) > 0 && ::read(ready[0], &c, 1) == 1)
        number.append(c);
    ::close(ready[0]);
    if (!number.endsWith('\n'))
        return std::nullopt;
    return QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

// Returns the window's WM_NAME, or an empty string when it has none. The Xlib copy is released
// with XFree.
QString windowName(Display* display, Window window)
{
    char* name = nullptr;
    QString text;
    if (XFetchName(display, window, &name) && name) {
        text = QString::fromLatin1(name);
        XFree(name);
    }
    return text;
}

// Reads the VmHWM line of the process's status file. "VmHWM:   51234 kB" gives 51234. The result
// is -1 if the file cannot be opened (for example, once the process has ended) or the line is
// missing.
long peakResidentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Each folder is created with owner-only permissions, so nothing the program writes reaches the
// user's real folders. Removing the session bus address keeps the program off the user's bus. The
// locale is fixed to C.UTF-8.
QProcessEnvironment sandboxEnvironment(const QTemporaryDir& dir, const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto folder = [&](const char* name) {
        const QString path = dir.filePath(QLatin1String(name));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    };
    environment.insert(QStringLiteral("HOME"), folder("home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder("data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
    environment.insert(QStringLiteral("KORVO_SIM_DIR"), folder("sim"));
    environment.insert(QStringLiteral("KORVO_SIM_ONLY"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return environment;
}

std::optional<Run> measure(Display* display, const QProcessEnvironment& environment, int latencyUs)
{
    QProcess devsim;
    devsim.setProcessEnvironment(environment);
    devsim.start(QStringLiteral(KORVO_DEVSIM_PATH),
                 {QStringLiteral("--name"), QStringLiteral("bench"), QStringLiteral("--latency-us"),
                  QString::number(latencyUs)});
    // The simulator must print its first line before the program starts, so that the program finds
    // a device.
    if (!devsim.waitForReadyRead(10000)) {
        std::fprintf(stderr, "korvo-devsim did not start\n");
        return std::nullopt;
    }

    // With no window manager, top-level windows are mapped directly, so SubstructureNotify on the
    // root reports each one. XSync with discard set empties the queue of events from earlier runs.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);  // drop what earlier runs left
    QProcess korvo;
    korvo.setProcessEnvironment(environment);
    korvo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    korvo.start(QStringLiteral(KORVO_PATH), {});
    Run run;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    // The loop ends when the main window maps or after 60 s. When no event is pending, it stops if
    // the program has exited, and otherwise waits up to 100 ms on the X connection. Only the first
    // loading-dialog map is kept.
    while (run.mainMs < 0 && clock.elapsed() < 60000) {
        if (!XPending(display)) {
            if (korvo.state() == QProcess::NotRunning)
                break;
            ::poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify)
            continue;
        const double at = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const QString name = windowName(display, event.xmap.window);
        if (name == QLatin1String(kLoadingTitle) && run.loadingMs < 0)
            run.loadingMs = at;
        else if (name == QLatin1String(kMainTitle))
            run.mainMs = at;
    }
    // Let the first paint and the idle state settle before taking the peak.
    if (run.mainMs >= 0)
        korvo.waitForFinished(1000);
    // Peak memory is read while the process still exists, before it is terminated.
    run.peakKb = peakResidentKb(korvo.processId());
    korvo.terminate();
    if (!korvo.waitForFinished(10000))
        korvo.kill();
    devsim.terminate();
    devsim.waitForFinished(5000);
    if (run.mainMs < 0) {
        std::fprintf(stderr, "the main window did not show (exit code %d)\n", korvo.exitCode());
        return std::nullopt;
    }
    return run;
}

// Sorts a copy and returns the element at size / 2. An even count gives the upper middle, so {3,
// 1, 4, 2} gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// Unknown arguments are ignored. A non-numeric --runs reads as 0 and is raised to 1, and the
// latency is kept at 0 or more.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    int latencyUs = 1000;
    bool sameHome = false;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--same-home"))
            sameHome = true;
        else if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--latency-us") && i + 1 < arguments.size())
            latencyUs = std::max(0, arguments[++i].toInt());
    }

    QProcess xvfb;
    const auto displayName = startXvfb(xvfb);
    if (!displayName) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    Display* display = XOpenDisplay(displayName->toLatin1().constData());
    if (!display) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(*displayName));
        return 1;
    }

    std::printf("korvo start-up against korvo-devsim at %d us per exchange (%d runs, %s)\n", latencyUs, runs,
                sameHome ? "one home: a first start, then returning starts" : "a first start each");
    std::printf("%-4s %14s %14s %12s\n", "run", "loading_ms", "main_ms", "peak_MB");
    std::vector<double> loading, mainWindow, peak;
    // emplace makes a fresh temporary home and removes the previous one. With --same-home, only
    // the first run creates a home and later runs reuse it.
    std::optional<QTemporaryDir> home;
    for (int n = 1; n <= runs; ++n) {
        if (!sameHome || !home)
            home.emplace();
        const auto run = measure(display, sandboxEnvironment(*home, *displayName), latencyUs);
        // A failed run ends the whole program with 1. Runs already printed are kept, but no median
        // is printed.
        if (!run) {
            XCloseDisplay(display);
            return 1;
        }
        std::printf("%-4d %14.1f %14.1f %12.1f\n", n, run->loadingMs, run->mainMs, run->peakKb / 1024.0);
        loading.push_back(run->loadingMs);
        mainWindow.push_back(run->mainMs);
        peak.push_back(run->peakKb / 1024.0);
    }
    std::printf("median: first window (loading dialog) %.1f ms, main window %.1f ms, peak memory %.1f MB\n",
                median(loading), median(mainWindow), median(peak));
    // The targets are printed for the reader. Nothing here compares the medians against them.
    std::printf("targets: first window < 100 ms, main window < 1610 ms (read floor ~1360 ms + 250 ms), peak < 60 MB\n");
    XCloseDisplay(display);
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return 0;
}
