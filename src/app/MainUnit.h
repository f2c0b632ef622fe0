#pragma once
// The tray form: the borderless main window that the shell and the six
// pages build their controls on, the owner of the tray icon, and the
// coordinator of all device work. It finds the mouse and follows it as it
// comes and goes, starts the listener, reads the mouse's memory at start,
// and sequences every write (encode, programming dialog, worker, active
// profile). Pages and the shell post messages; this form does the work when
// it takes them from its queue.
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "profile/Profileencode.h"

class TClickSwallower;
class THidThreadEndpoint2;
class TMainImageFormAdvanced;
class TMainImageFormLibrary;
class TMainImageFormMacro;
class TMainImageFormMain;
class TMainImageFormProfiles;
class TMainImageFormSupport;
class TMainImageTabControl;
class TPowerEvents;
class TWindowMessage;

class TMainForm : public QWidget {
public:
    TMainForm();
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Finds the mouse, checks that it is ready (now, or in the loading
    // dialog that follows) and starts a listener on it; with no mouse the
    // no-mouse dialog waits for one.
    enum class ReadyCheck { Now, InLoadingDialog };
    void ConnectMouse(ReadyCheck check = ReadyCheck::Now);
    // Encodes the four profiles and writes them to the mouse behind the
    // programming dialog, then makes the current profile active.
    void ProgramMouse();
    // Makes profile `p` current when it is 0..3 and not current already.
    void SelectReportedProfile(int p);
    void HideMainWindow(bool trayIconVisible);
    void BringToFront();

    // Ends the program with `exitCode` once the current handler returns.
    void EndProgram(int exitCode);

    TMainImageTabControl* shell() const { return shell_.get(); }
    TMainImageFormMain* buttonPage() const { return buttonPage_.get(); }
    TMainImageFormAdvanced* advancedPage() const { return advancedPage_.get(); }
    TMainImageFormMacro* macroPage() const { return macroPage_.get(); }
    TMainImageFormProfiles* profilesPage() const { return profilesPage_.get(); }
    TMainImageFormLibrary* libraryPage() const { return libraryPage_.get(); }
    TMainImageFormSupport* supportPage() const { return supportPage_.get(); }

    // Holds the image between its encoding and its transfer.
    TProfileEncode encoder;
    // After the start-up read, stay in the tray instead of showing the
    // window (korvo --tray, the session's autostart).
    bool startInTray = false;
    // The pointer's screen position when the Button page opened the macro menu.
    QPoint popupAnchor;

    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* pm_TrayIcon = nullptr;
    QMenu* advpm_Button = nullptr;
    QTimer* tm_ScanProfile = nullptr;
    QTimer* tm_PopupMenu = nullptr;

    // Writes started and ended, and the outcome of the last one (for tests).
    int writesStarted() const { return writesStarted_; }
    bool lastWriteSucceeded() const { return lastWriteSucceeded_; }
    bool firstShowDone() const { return firstShowDone_; }
    // Whether the one-second profile query is under way (for the tests).
    bool scanInFlight() const { return !scanWorker_.isNull(); }

protected:
    // The window procedure: the posted messages of the shell, the pages, the
    // device link and the system.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void handleMessage(const TWindowMessage& message);
    void deviceChange(const TWindowMessage& message);
    void firstShow();
    void showMainWindow();
    void minimize();
    void closeToTray();
    void switchPage(int message);
    void applyPages();
    // Writes a whole image behind the programming dialog, then makes the
    // current profile active.
    void writeImage(const QByteArray& image);
    void writeComplete(bool succeeded);
    void offerRestoreAfterInterruptedWrite();
    void profileChanged();
    void scanProfile();
    void waitForScan();
    void popupAutoClose();
    void powerResumed();
    void startListener();
    void stopListener();
    bool mouseReady();
    static QString notAnswering();
    void failAndEnd(const QString& reason);
    bool hasTray() const;

    std::unique_ptr<TMainImageFormMain> buttonPage_;
    std::unique_ptr<TMainImageFormAdvanced> advancedPage_;
    std::unique_ptr<TMainImageFormMacro> macroPage_;
    std::unique_ptr<TMainImageFormProfiles> profilesPage_;
    std::unique_ptr<TMainImageFormLibrary> libraryPage_;
    std::unique_ptr<TMainImageFormSupport> supportPage_;
    std::unique_ptr<TMainImageTabControl> shell_;
    std::unique_ptr<TClickSwallower> programmingHook_;
    QPointer<THidThreadEndpoint2> listener_;
    QPointer<QThread> scanWorker_;  // the profile query under way, if any
    TPowerEvents* powerEvents_ = nullptr;
    bool firstShowDone_ = false;
    bool ending_ = false;
    // While a write runs nothing else may talk to the mouse: a profile the
    // mouse reports meanwhile is taken once the write has ended.
    bool writing_ = false;
    int reportedDuringWrite_ = -1;
    int writesStarted_ = 0;
    bool lastWriteSucceeded_ = false;
};

extern TMainForm* MainForm;

// The window title: the application title, and whether the mouse is a
// simulated one.
QString MainWindowTitle(const QString& devicePath);
