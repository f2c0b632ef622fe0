/*
 * Gives the device commands their common steps: choosing the mouse and the exit code to return
 * when none is usable, turning --wait into a lock timeout, and reporting a failed step as one
 * "korvoctl:" line with ExitCode::Failure. PickMouse also prints the notice of an interrupted
 * write, so commands call it first. ProgressBar draws a transfer's progress on standard error and
 * closes its line when destroyed. TransferStats gathers exchange figures from its construction
 * until Print is called.
 */
#include "cli/DeviceSupport.h"

#include <unistd.h>

#include <cstdio>

#include "cli/Command.h"
#include "device/Io_hid.h"
#include "device/MouseAccess.h"
#include "device/SafeWrite.h"
#include "device/TarvoxProtocol.h"

using namespace tarvox;

const QCommandLineOption kDeviceOption(QStringLiteral("device"), QString(), QStringLiteral("PATH"));
const QCommandLineOption kStatsOption(QStringLiteral("stats"));
const QCommandLineOption kWaitOption(QStringLiteral("wait"), QString(), QStringLiteral("SECONDS"));

QString PickMouse(const CommandArguments& args, int* exitCode)
{
    // The notice of a cut-off write is printed on every call, before any mouse is looked for, so
    // it shows even when no mouse is found.
    const QString notice = InterruptedWriteNotice();
    if (!notice.isEmpty())
        PrintError(QStringLiteral("korvoctl: notice: %1").arg(notice));
    // NoDevice is stored up front, so every empty return below reports it unless it switches to
    // NoAccess.
    if (exitCode)
        *exitCode = ExitCode::NoDevice;
    if (args.isSet(kDeviceOption.names().first())) {
        const QString path = args.value(kDeviceOption.names().first());
        // A path given with --device is taken when its device info can be read. Otherwise it is
        // looked up among mice that exist but cannot be opened, which tells missing rights apart
        // from a wrong path.
        if (HidGetDeviceInfo(path, nullptr, nullptr, nullptr, nullptr))
            return path;
        if (FindUnopenableMice().contains(path)) {
            PrintError(QStringLiteral("korvoctl: %1").arg(CannotOpenMessage(path)));
            if (exitCode)
                *exitCode = ExitCode::NoAccess;
            return {};
        }
        PrintError(QStringLiteral("korvoctl: no mouse at %1").arg(path));
        return {};
    }
    // Without --device the first openable mouse wins. The unopenable list is consulted only when
    // there is none, and only its first entry is named.
    const QStringList mice = FindMice();
    if (!mice.isEmpty())
        return mice.first();
    const QStringList unopenable = FindUnopenableMice();
    if (!unopenable.isEmpty()) {
        PrintError(QStringLiteral("korvoctl: %1").arg(CannotOpenMessage(unopenable.first())));
        if (exitCode)
            *exitCode = ExitCode::NoAccess;
        return {};
    }
    PrintError(QStringLiteral("korvoctl: no mouse found"));
    return {};
}

int DeviceFailure(const QString& what, const QString& path, const QString& step)
{
    return ReportFailure(QStringLiteral("%1 failed: %2").arg(what, DeviceFailureText(path, step)));
}

int ReportFailure(const QString& message)
{
    PrintError(QStringLiteral("korvoctl: %1").arg(message));
    return ExitCode::Failure;
}

std::chrono::milliseconds LockWait(const CommandArguments& args)
{
    if (!args.isSet(kWaitOption.names().first()))
        return kDeviceLockWait;
    // Whole seconds bounded to 0..3600, converted to milliseconds on return: --wait 5 gives 5000
    // ms.
    return std::chrono::seconds(args.number(kWaitOption.names().first(), 0, 3600));
}

// terminal_ is fixed here: standard error must be a terminal and the global quiet option off, or
// Show and the destructor write nothing.
ProgressBar::ProgressBar(QString label) : label_(std::move(label)), terminal_(::isatty(STDERR_FILENO) == 1 && !GlobalToolOptions().quiet) { }

ProgressBar::~ProgressBar()
{
    // The newline is written only if a bar was drawn (shown_ starts at -1), so later output starts
    // on a fresh line.
    if (terminal_ && shown_ >= 0)
        std::fputs("\n", stderr);
}

void ProgressBar::Show(int percent)
{
    // Redraws only on a new percentage. The leading carriage return overwrites the previous bar in
    // place.
    if (!terminal_ || percent == shown_)
        return;
    shown_ = percent;
    constexpr int kWidth = 40;
    // Integer division floors: 57 % of 40 columns gives 57*40/100 = 22 '#' followed by 18 '.'.
    const int filled = percent * kWidth / 100;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kWidth - filled, QLatin1Char('.'));
    std::fprintf(stderr, "\r%s [%s] %3d%%", label_.toLocal8Bit().constData(), bar.toLatin1().constData(), percent);
    std::fflush(stderr);
}

void TransferStats::Print() const
{
    // The elapsed time counts from this object's construction, so the figures cover everything
    // since the command created it.
    PrintLine(StatsLine(FiguresOf(stats_.stats(), std::chrono::steady_clock::now() - start_)));
}
