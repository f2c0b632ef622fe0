#include "cli/DeviceSupport.h"

#include <unistd.h>

#include <cstdio>

#include "cli/Command.h"
#include "device/Io_hid.h"
#include "device/TarvoxProtocol.h"

using namespace tarvox;

const QCommandLineOption kDeviceOption(QStringLiteral("device"), QString(), QStringLiteral("PATH"));
const QCommandLineOption kStatsOption(QStringLiteral("stats"));

QStringList FindMice()
{
    QStringList mice;
    HidFindDevices(&mice, kMainVendorId, kMainProductId, kMainUsagePage, kMainUsage);
    HidFindDevices(&mice, kAltVendorId, kAltProductId, -1, -1);
    return mice;
}

QString PickMouse(const CommandArguments& args)
{
    if (args.isSet(kDeviceOption.names().first())) {
        const QString path = args.value(kDeviceOption.names().first());
        if (HidGetDeviceInfo(path, nullptr, nullptr, nullptr, nullptr))
            return path;
        PrintError(QStringLiteral("korvoctl: no mouse at %1").arg(path));
        return {};
    }
    const QStringList mice = FindMice();
    if (mice.isEmpty())
        PrintError(QStringLiteral("korvoctl: no mouse found"));
    return mice.value(0);
}

int DeviceFailure(const QString& what, const QString& step)
{
    PrintError(QStringLiteral("korvoctl: %1 failed at %2").arg(what, step));
    return ExitCode::Failure;
}

ProgressBar::ProgressBar(QString label) : label_(std::move(label)), terminal_(::isatty(STDERR_FILENO) == 1 && !GlobalToolOptions().quiet) { }

ProgressBar::~ProgressBar()
{
    if (terminal_ && shown_ >= 0)
        std::fputs("\n", stderr);
}

void ProgressBar::Show(int percent)
{
    if (!terminal_ || percent == shown_)
        return;
    shown_ = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kWidth - filled, QLatin1Char('.'));
    std::fprintf(stderr, "\r%s [%s] %3d%%", label_.toLocal8Bit().constData(), bar.toLatin1().constData(), percent);
    std::fflush(stderr);
}

void TransferStats::Print() const
{
    PrintLine(StatsLine(FiguresOf(stats_.stats(), std::chrono::steady_clock::now() - start_)));
}
