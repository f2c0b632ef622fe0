#pragma once
// What the device commands of korvoctl share: choosing the mouse, a progress
// bar for long transfers, the --stats line and the report of a failed step.
#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <chrono>

#include "cli/CommandSupport.h"
#include "device/DeviceLock.h"
#include "device/ExchangeStats.h"
#include "device/MouseAccess.h"

extern const QCommandLineOption kDeviceOption;  // --device PATH
extern const QCommandLineOption kStatsOption;  // --stats

extern const QCommandLineOption kWaitOption;  // --wait SECONDS

// The mouse to work with: --device PATH when given and present, else the
// first one found. Empty, after a message on standard error, when there is
// none (the command then exits with ExitCode::NoDevice) or when the one
// there cannot be opened (ExitCode::NoAccess, in `exitCode`). Tells first
// about a write that was cut off.
QString PickMouse(const CommandArguments& args, int* exitCode = nullptr);

// Writes an image as a safe write (lock, backup, marker) with erase,
// verification and end, as the program does, and prints what was done
// ("written to" by default); the commands check the image first. Returns
// the exit code.
int WriteImageToMouse(const QString& path, const QByteArray& image, const CommandArguments& args,
                      const QString& done = QStringLiteral("written to"));

// Prints "korvoctl: <what> failed: <why in plain words>" and returns
// ExitCode::Failure.
int DeviceFailure(const QString& what, const QString& path, const QString& step);
// The same with the reason given.
int ReportFailure(const QString& message);

// How long to wait for a mouse that another program is using: --wait, else
// the default.
std::chrono::milliseconds LockWait(const CommandArguments& args);

// A bar on standard error, redrawn when the percentage changes, while
// standard error is a terminal; silent otherwise.
class ProgressBar {
public:
    explicit ProgressBar(QString label);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Show(int percent);

private:
    const QString label_;
    const bool terminal_;
    int shown_ = -1;
};

// Collects the figures of one transfer; Print() ends with the --stats line.
class TransferStats {
public:
    void Print() const;

private:
    ScopedExchangeStats stats_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
