/*
 * Holds one process-wide URL opener, created on first use. It is the desktop's handler, or, when
 * the environment variable names a file, a recorder that appends each URL as one line.
 * SetUrlOpener replaces the installed opener.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QFile>

namespace {

constexpr char kLogVariable[] = "KORVO_URL_OPENER_LOG";

class DesktopUrlOpener : public TUrlOpener {
public:
    bool Open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class RecordingUrlOpener : public TUrlOpener {
public:
    explicit RecordingUrlOpener(QString logPath) : logPath_(std::move(logPath)) {}

    bool Open(const QUrl& url) override
    {
        QFile log(logPath_);
        // Opening, appending and closing on every call lets the log be read between calls; a file
        // that cannot be opened gives false.
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray line = url.toString().toUtf8() + '\n';
        // True only when the whole line was written and flushed.
        return log.write(line) == line.size() && log.flush();
    }

private:
    QString logPath_;
};

std::unique_ptr<TUrlOpener>& installed()
{
    // A function-local static, created on the first call.
    static std::unique_ptr<TUrlOpener> opener;
    return opener;
}

}  // namespace

TUrlOpener& UrlOpener()
{
    std::unique_ptr<TUrlOpener>& opener = installed();
    // The environment is read only when no opener is installed, so SetUrlOpener(nullptr) makes the
    // next call choose again.
    if (!opener) {
        const QString log = qEnvironmentVariable(kLogVariable);
        if (log.isEmpty())
            opener = std::make_unique<DesktopUrlOpener>();
        else
            opener = MakeRecordingUrlOpener(log);
    }
    // The reference stays valid only until SetUrlOpener replaces the opener.
    return *opener;
}

void SetUrlOpener(std::unique_ptr<TUrlOpener> opener)
{
    // Destroys the previous opener, if any.
    installed() = std::move(opener);
}

std::unique_ptr<TUrlOpener> MakeRecordingUrlOpener(const QString& logPath)
{
    return std::make_unique<RecordingUrlOpener>(logPath);
}
