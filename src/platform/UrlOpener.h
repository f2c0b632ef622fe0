#pragma once
// Opening a web address in the desktop's browser. The program asks the
// desktop through QDesktopServices (xdg-open on Linux; on Windows the same
// call goes through ShellExecute's "open" verb, so no backend of its own is
// needed there). When KORVO_URL_OPENER_LOG names a file, a stand-in opener
// takes its place and only appends each address to that file, one a line:
// tests see what would have opened without starting a browser.
#include <QString>
#include <QUrl>

#include <memory>

class TUrlOpener {
public:
    virtual ~TUrlOpener() = default;
    // Asks for `url` to be shown. False when the desktop refuses or the
    // stand-in cannot write its file.
    virtual bool Open(const QUrl& url) = 0;
};

// The opener chosen by the environment at first use.
TUrlOpener& UrlOpener();

// Replaces the opener (tests); null goes back to the environment's choice.
void SetUrlOpener(std::unique_ptr<TUrlOpener> opener);

// The stand-in: appends url.toString() and a line end to `logPath`.
std::unique_ptr<TUrlOpener> MakeRecordingUrlOpener(const QString& logPath);
