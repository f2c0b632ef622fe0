#pragma once
// What the device commands of korvoctl share: choosing the mouse, a progress
// bar for long transfers, the --stats line and the report of a failed step.
#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <chrono>

#include "cli/CommandSupport.h"
#include "device/ExchangeStats.h"

extern const QCommandLineOption kDeviceOption;  // --device PATH
extern const QCommandLineOption kStatsOption;  // --stats

// The mouse's command interfaces in the order the program tries them: the
// main identity's, then the alternative identity's.
QStringList FindMice();

// The mouse to work with: --device PATH when given and present, else the
// first one found. Empty, after a message on standard error, when there is
// none; the command then exits with ExitCode::NoDevice.
QString PickMouse(const CommandArguments& args);

// Writes an image with erase, verification and end as the program does and
// prints what was written; the commands check the image first. Returns the
// exit code.
int WriteImageToMouse(const QString& path, const QByteArray& image, bool printStats);

// Prints "korvoctl: <what> failed at <step>" and returns ExitCode::Failure.
int DeviceFailure(const QString& what, const QString& step);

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
