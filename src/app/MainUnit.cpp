/*
 * Implements the tray form that drives the program: it owns the six pages, the shell, the tray
 * icon and menus, the device listener thread and the per-second profile scan. Every shell, page,
 * power and device notice arrives as a TWindowMessage event that handleMessage dispatches, and
 * once ending_ is set none is handled. Start-up goes through firstShow: it connects the mouse,
 * then the loading dialog reads the mouse while the window is built. Each write goes through
 * writeImage, which runs the programming dialog modally and sets writing_ so scans and profile
 * notices wait, then restores the active profile and reports a failure. EndProgram is the single
 * way out.
 */
#include "app/MainUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <utility>

#include "app/App.h"
#include "app/MainMessages.h"
#include "device/ConfigurationReadback.h"
#include "device/DeviceLock.h"
#include "device/FORM_Loading.h"
#include "device/IO_HidThreadEndpoint2.h"
#include "device/Io_hid.h"
#include "device/Io_tarvox.h"
#include "device/MacroDataLocation.h"
#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "device/MouseAccess.h"
#include "device/Thread_upgradmacro.h"
#include "device/WriteBackups.h"
#include "dialogs/FORM_DefaultSettings.h"
#include "dialogs/FORM_NoMouse.h"
#include "dialogs/FORM_Programming.h"
#include "pages/Main_image_tabcontrol.h"
#include "pages/Main_imageform_advanced.h"
#include "pages/Main_imageform_library.h"
#include "pages/Main_imageform_macro.h"
#include "pages/Main_imageform_main.h"
#include "pages/Main_imageform_profiles.h"
#include "pages/Main_imageform_support.h"
#include "pages/PageBase.h"
#include "platform/ClickSwallower.h"
#include "platform/PowerEvents.h"
#include "platform/WindowFinder.h"
#include "settings/Errors.h"
#include "settings/TextFile.h"
#include "skin/Skin_windowshape.h"

// Set by CreateForms; null before it and after DestroyForms.
TMainForm* MainForm = nullptr;

namespace {

constexpr char kTitle[] = "Korvo Software";
constexpr char kTrayHint[] = "Tarvox Korvo Gaming Mouse";
constexpr char kWriteFailure[] = "Insufficient Memory or Write Failure";
constexpr char kFirmwareUpdateWindow[] = "KorvoFWUpDateForm";
constexpr int kScanIntervalMs = 1000;
constexpr int kPopupCheckMs = 10;
constexpr int kPopupCloseDistance = 20;

// The mouse's identities: the main one by its command collection, the
// alternative one by any collection.
constexpr int kMainVendor = 0x3A5C, kMainProduct = 0x0042, kCommandUsagePage = 0x01, kCommandUsage = 0x06;
constexpr int kAltVendor = 0x0C9D, kAltProduct = 0x5B21;

bool isMouseInterface(const QString& path)
{
    // Arrival notices match the main identity by usage alone (usage page -1 means any), while
    // ConnectMouse also requires kCommandUsagePage.
    return HidMatchDevice(path, kMainVendor, kMainProduct, -1, kCommandUsage)
           || HidMatchDevice(path, kAltVendor, kAltProduct, -1, -1);
}

}  // namespace

QString MainWindowTitle(const QString& devicePath)
{
    // A "sim:" path adds " (simulated mouse)" to the title; any other path gives the plain title.
    QString title = QLatin1String(kTitle);
    if (devicePath.startsWith(QLatin1String("sim:")))
        title += QStringLiteral(" (simulated mouse)");
    return title;
}

TMainForm::TMainForm() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QLatin1String(kTitle));
    setWindowIcon(QIcon(QStringLiteral(":/icons/korvo.svg")));
    setFixedSize(792, 622);
    // Closing or hiding this form does not quit the application; only EndProgram's exit does.
    setAttribute(Qt::WA_QuitOnClose, false);
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::FormCreate()
{
    pm_TrayIcon = new QMenu(this);
    pm_TrayIcon->setObjectName(QStringLiteral("pm_TrayIcon"));
    QAction* configMouse = pm_TrayIcon->addAction(QStringLiteral("Config Mouse"));
    configMouse->setObjectName(QStringLiteral("mi_ConfigMouse"));
    // Posted rather than called, so the request goes through handleMessage and is dropped once the
    // program is ending.
    connect(configMouse, &QAction::triggered, this, [this] { PostWindowMessage(this, UM_ShowMainWindow); });
    QAction* exitAction = pm_TrayIcon->addAction(QStringLiteral("Exit"));
    exitAction->setObjectName(QStringLiteral("mi_Exit"));
    connect(exitAction, &QAction::triggered, this, [this] { EndProgram(0); });

    TrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QLatin1String(kTrayHint));
    TrayIcon1->setContextMenu(pm_TrayIcon);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a double click opens the window; the context menu handles the rest.
        if (reason == QSystemTrayIcon::DoubleClick)
            PostWindowMessage(this, UM_ShowMainWindow);
    });

    advpm_Button = new QMenu(this);
    advpm_Button->setObjectName(QStringLiteral("advpm_Button"));
    advpm_Button->setStyleSheet(QStringLiteral(
        "QMenu { background: black; color: white; font-family: 'Liberation Sans', Arial; font-size: 17px; }"
        "QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(81,51,93), "
        "stop:1 rgb(121,58,130)); color: white; }"));

    tm_ScanProfile = new QTimer(this);
    tm_ScanProfile->setObjectName(QStringLiteral("tm_ScanProfile"));
    tm_ScanProfile->setInterval(kScanIntervalMs);
    // Started only by ConnectMouse once a mouse is found, and stopped on removal and in
    // EndProgram.
    connect(tm_ScanProfile, &QTimer::timeout, this, [this] { scanProfile(); });
    tm_PopupMenu = new QTimer(this);
    tm_PopupMenu->setObjectName(QStringLiteral("tm_PopupMenu"));
    tm_PopupMenu->setInterval(kPopupCheckMs);
    // Polls the pointer every 10 ms while running; popupAutoClose stops the timer when it closes
    // the menu.
    connect(tm_PopupMenu, &QTimer::timeout, this, [this] { popupAutoClose(); });

    programmingHook_ = std::make_unique<TClickSwallower>();
    // The wake-up notice is posted as a message, so it passes through handleMessage like the
    // others.
    powerEvents_ = new TPowerEvents([this] { PostWindowMessage(this, WM_POWERBROADCAST); }, this);

    HidRegisterDeviceNotify(this);
    buttonPage_ = std::make_unique<TMainImageFormMain>(this);
    advancedPage_ = std::make_unique<TMainImageFormAdvanced>(this);
    macroPage_ = std::make_unique<TMainImageFormMacro>(this);
    profilesPage_ = std::make_unique<TMainImageFormProfiles>(this);
    libraryPage_ = std::make_unique<TMainImageFormLibrary>(this);
    supportPage_ = std::make_unique<TMainImageFormSupport>(this);
    shell_ = std::make_unique<TMainImageTabControl>(*this);
}

void TMainForm::FormDestroy()
{
    // The scan worker is joined and the listener stopped before the pages go, because both work on
    // this form.
    waitForScan();
    stopListener();
    programmingHook_.reset();
    shell_.reset();
    buttonPage_.reset();
    advancedPage_.reset();
    macroPage_.reset();
    profilesPage_.reset();
    libraryPage_.reset();
    supportPage_.reset();
    // The macro data file is removed only while an application state is still installed.
    if (HasApp())
        QFile::remove(MacroDataFilePath());
}

bool TMainForm::event(QEvent* event)
{
    // Window messages are consumed here; every other event goes to QWidget.
    if (event->type() == TWindowMessage::EventType()) {
        handleMessage(*static_cast<const TWindowMessage*>(event));
        return true;
    }
    return QWidget::event(event);
}

void TMainForm::handleMessage(const TWindowMessage& message)
{
    // Once the program is ending, every message is dropped, a write's completion included.
    if (ending_)
        return;
    switch (message.message) {
    case UM_Minimize:
        minimize();
        return;
    case UM_ShowMainWindow:
        showMainWindow();
        return;
    case UM_CloseToTray:
        closeToTray();
        return;
    case UM_FirstShow:
        firstShow();
        return;
    case UM_ShowButtonPage:
    case UM_ShowAdvancedPage:
    case UM_ShowMacroPage:
    case UM_ShowProfilesPage:
    case UM_ShowLibraryPage:
    case UM_ShowSupportPage:
        switchPage(message.message);
        return;
    // The button and advanced pages are stored and saved before programming; the other three apply
    // messages write straight away.
    case UM_ApplyButtonPage:
    case UM_ApplyAdvancedPage:
        applyPages();
        return;
    case UM_ApplyMacroPage:
    case UM_ApplyProfilesPage:
    case UM_ApplyLibraryPage:
        ProgramMouse();
        return;
    case UM_ProfileChanged:
        profileChanged();
        return;
    case UM_DeviceProfile:
        // During a write only the last reported profile (the low byte, 0..255) is kept, and
        // writeImage applies it afterwards.
        if (writing_)
            reportedDuringWrite_ = static_cast<int>(message.wParam & 0xFF);
        else
            SelectReportedProfile(static_cast<int>(message.wParam & 0xFF));
        return;
    case WM_DEVICECHANGE:
        deviceChange(message);
        return;
    case WM_POWERBROADCAST:
        powerResumed();
        return;
    default:
        // The completion message has no constant id, so it is matched here; wParam 1 means success
        // and any other value failure.
        if (message.message == UpgradeMacroCompleteMessage())
            writeComplete(message.wParam == 1);
        return;
    }
}

void TMainForm::ConnectMouse(ReadyCheck check)
{
    QStringList paths;
    // Both identities collect into one list and the first path wins, so the main identity is
    // preferred when both are present.
    HidFindDevices(&paths, kMainVendor, kMainProduct, kCommandUsagePage, kCommandUsage);
    HidFindDevices(&paths, kAltVendor, kAltProduct, -1, -1);
    TApp& app = App();
    // A mouse plugged in while NoMouseForm is open is connected through deviceChange, which sets
    // devicePath and closes the dialog; if devicePath is still empty afterwards, the program ends.
    if (paths.isEmpty()) {
        NoMouseForm->exec();
        if (app.devicePath.isEmpty())
            EndProgram(0);
        return;
    }
    app.devicePath = paths.first();
    // With ReadyCheck::InLoadingDialog the ready check is left to the loading dialog, and the
    // listener and scan start at once.
    if (check == ReadyCheck::Now && !mouseReady()) {
        failAndEnd(notAnswering());
        return;
    }
    startListener();
    tm_ScanProfile->start();
}

bool TMainForm::mouseReady()
{
    // korvoctl may be writing to the mouse as the program starts: wait for it.
    return MouseAnswersReady(App().devicePath);
}

void TMainForm::startListener()
{
    // One listener per connection: a mouse that brings several notices is
    // connected again for each, and must not end up with several listeners.
    stopListener();
    auto* listener = new THidThreadEndpoint2(this);
    listener->devicePath = App().devicePath;
    listener_ = listener;
    listener->start();
}

void TMainForm::stopListener()
{
    if (THidThreadEndpoint2* listener = listener_) {
        // The pointer is cleared first so nothing reaches the listener while it shuts down; Stop,
        // then wait for the thread to end, then delete.
        listener_.clear();
        listener->Stop();
        listener->wait();
        delete listener;
    }
}

void TMainForm::deviceChange(const TWindowMessage& message)
{
    TApp& app = App();
    if (message.wParam == DBT_DEVICEREMOVECOMPLETE) {
        // Paths are compared case-insensitively; removing any device other than the connected
        // mouse is ignored.
        if (app.devicePath.isEmpty() || message.devicePath.toLower() != app.devicePath.toLower())
            return;
        app.devicePath.clear();
        stopListener();
        tm_ScanProfile->stop();
        // Before the first show the form only disconnects.
        if (!firstShowDone_)
            return;  // the start-up read fails by itself and says so
        hide();
        HideMainWindow(false);
        NoMouseForm->exec();
        // EndProgram may have run while the dialog was open, for example through Exit in the tray
        // menu.
        if (ending_)
            return;
        if (app.devicePath.isEmpty()) {
            EndProgram(0);
            return;
        }
        PostWindowMessage(this, UM_ShowMainWindow);
        show();
        return;
    }
    // Only arrivals of a mouse interface connect; every other arrival is ignored.
    if (message.wParam != DBT_DEVICEARRIVAL || !isMouseInterface(message.devicePath))
        return;
    ConnectMouse();
    if (ending_ || app.devicePath.isEmpty())
        return;
    if (!mouseReady()) {
        failAndEnd(notAnswering());
        return;
    }
    // Before the first show, firstShow sets the title itself.
    if (firstShowDone_)
        setWindowTitle(MainWindowTitle(app.devicePath));
    if (NoMouseForm->isVisible())
        NoMouseForm->done(QDialog::Accepted);
}

void TMainForm::firstShow()
{
    // The loading dialog asks the mouse whether it is ready before it reads,
    // so that the first window shows without waiting for the answer.
    ConnectMouse(ReadyCheck::InLoadingDialog);
    TApp& app = App();
    if (ending_ || app.devicePath.isEmpty())
        return;

    bool built = false;
    // The built flag makes the build run once, whether the loading dialog calls it while reading
    // or firstShow calls it after the dialog ends.
    const auto buildMainWindow = [this, &built] {
        if (built)
            return;
        built = true;
        setMask(ShapeRegionFromImage(SharedPicture(QStringLiteral("MainFormBackground")).toImage()));
        buttonPage_->ShowPage();
        advancedPage_->LoadFromProfile(false);
        shell_->ShowChrome();
        for (TPageBase* page : std::initializer_list<TPageBase*>{advancedPage_.get(), macroPage_.get(),
                                                                  profilesPage_.get(), libraryPage_.get(),
                                                                  supportPage_.get()})
            page->SetPageVisible(false);
    };
    LoadingForm->whileReading = buildMainWindow;
    LoadingForm->readbackHooks = [this] {
        ReadbackHooks hooks;
        hooks.showProfileName = [this](int k, const QString& name) { shell_->ShowProfileName(k, name); };
        hooks.reloadPages = [this] {
            buttonPage_->LoadFromProfile();
            advancedPage_->LoadFromProfile(true);
        };
        return hooks;
    };
    LoadingForm->checkReadyFirst = true;
    LoadingForm->exec();
    // Only whileReading and checkReadyFirst are reset; readbackHooks stays set for later loading
    // runs.
    LoadingForm->whileReading = nullptr;
    LoadingForm->checkReadyFirst = false;
    if (ending_)
        return;
    // Checked before readSucceeded, so a mouse that never answered gets the not-answering message
    // rather than the read failure.
    if (LoadingForm->mouseNotReady) {
        failAndEnd(notAnswering());
        return;
    }
    if (!LoadingForm->readSucceeded) {
        failAndEnd(QStringLiteral("The mouse's memory could not be read. Unplug the mouse, plug it in again and "
                                  "start the program again."));
        return;
    }
    buildMainWindow();
    setWindowTitle(MainWindowTitle(app.devicePath));
    TrayIcon1->setToolTip(app.devicePath.startsWith(QLatin1String("sim:"))
                              ? QStringLiteral("%1 (simulated mouse)").arg(QLatin1String(kTrayHint))
                              : QLatin1String(kTrayHint));
    // Centred on the primary screen; with no screen the position is kept.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Started with the session: the window waits behind the tray icon,
    // unless there is no tray to bring it back from.
    if (startInTray && hasTray()) {
        HideMainWindow(true);
    } else {
        show();
        repaint();
        shell_->SetChromeOnScreen(true);
    }
    // Set before the warnings and the restore offer, so removal and show requests behave normally
    // while those boxes are open.
    firstShowDone_ = true;
    // The profile set error comes first, then the read-back problem, each only when non-empty.
    for (const QString& problem : {app.startupError, LoadingForm->readbackProblem})
        if (!problem.isEmpty())
            QMessageBox::warning(this, QLatin1String(kTitle), problem);
    offerRestoreAfterInterruptedWrite();
}

void TMainForm::offerRestoreAfterInterruptedWrite()
{
    const auto interrupted = FindInterruptedWrite();
    if (!interrupted)
        return;
    QMessageBox box(QMessageBox::Question, QLatin1String(kTitle),
                    QStringLiteral("The last write to the mouse was cut off, so the mouse may hold a damaged "
                                   "configuration."),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("InterruptedWriteMessage"));
    box.setInformativeText(QStringLiteral("The configuration it held before was saved in %1.\n\nWrite it back to "
                                          "the mouse now?")
                               .arg(interrupted->backupPath));
    if (box.exec() != QMessageBox::Yes)
        return;
    QFile backup(interrupted->backupPath);
    if (!backup.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, QLatin1String(kTitle),
                             QStringLiteral("The backup %1 cannot be read: %2")
                                 .arg(interrupted->backupPath, backup.errorString()));
        return;
    }
    // The backup goes to the mouse through the same path as any other write.
    writeImage(backup.readAll());
}

void TMainForm::showMainWindow()
{
    if (!firstShowDone_) {
        // Asked for before the start-up read has ended: the loading dialog
        // is what there is to show.
        if (LoadingForm->isVisible())
            LoadingForm->raise();
        return;
    }
    // The tray icon is hidden while the window is shown.
    TrayIcon1->hide();
    show();
    showNormal();
    BringToFront();
    shell_->CheckButtonTab();
    repaint();
    shell_->SetChromeOnScreen(true);
    advancedPage_->SetGroupsOnScreen(true);
}

bool TMainForm::hasTray() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TMainForm::minimize()
{
    buttonPage_->HideMenus();
    macroPage_->ClosePopups();
    // Without a window manager a window cannot be minimised: it stays as it
    // is, with its tabs and buttons in place.
    if (!DesktopHasWindowManager())
        return;
    shell_->SetChromeOnScreen(false);
    advancedPage_->SetGroupsOnScreen(false);
    showMinimized();
}

void TMainForm::closeToTray()
{
    if (!hasTray()) {
        // No tray to come back from: hiding would leave no way back.
        minimize();
        return;
    }
    shell_->SetChromeOnScreen(false);
    advancedPage_->SetGroupsOnScreen(false);
    HideMainWindow(true);
    buttonPage_->HideMenus();
    macroPage_->ClosePopups();
}

void TMainForm::HideMainWindow(bool trayIconVisible)
{
    // The icon is shown only when asked for and a tray exists.
    TrayIcon1->setVisible(trayIconVisible && hasTray());
    hide();
}

void TMainForm::BringToFront()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TMainForm::switchPage(int message)
{
    TPageBase* const pages[] = {buttonPage_.get(),   advancedPage_.get(), macroPage_.get(),
                                profilesPage_.get(), libraryPage_.get(),  supportPage_.get()};
    // The offset from UM_ShowButtonPage gives the index: UM_ShowMacroPage (WM_USER+106) minus
    // WM_USER+104 is 2, the macro page. The array must stay in the same order as the messages.
    const int shown = message - UM_ShowButtonPage;
    for (int i = 0; i < 6; ++i)
        if (i != shown)
            pages[i]->SetPageVisible(false);
    pages[shown]->ShowPage();
}

void TMainForm::applyPages()
{
    // While the macro page's recording is 1, nothing is stored, saved or written.
    if (macroPage_->recording == 1)
        return;
    // Both pages go into the profiles first, then the file is saved once; a
    // file that cannot be written is reported, and the mouse still gets
    // what the user applied.
    buttonPage_->StoreToProfile(false);
    advancedPage_->StoreToProfile(false);
    if (!App().profileContent.SaveProfileSet())
        QMessageBox::warning(this, QLatin1String(kTitle),
                             QStringLiteral("The profiles could not be saved to %1: %2")
                                 .arg(App().profileContent.profilesFile, LastWriteError()));
    advancedPage_->ApplyOsSettings();
    ProgramMouse();
}

void TMainForm::ProgramMouse()
{
    try {
        encoder.BuildDeviceImage();
    } catch (const KorvoError& error) {
        QMessageBox::critical(this, QLatin1String(kTitle), error.message());
        return;
    }
    // An image whose macros do not fit is empty: the worker refuses it
    // without touching the mouse and reports the failure.
    writeImage(PackDeviceImage(encoder).value_or(QByteArray()));
}

void TMainForm::writeImage(const QByteArray& image)
{
    TApp& app = App();
    // writeComplete also calls End and Finish when the completion message arrives during exec;
    // they run again below, so both must tolerate a second call.
    programmingHook_->Begin();
    ++writesStarted_;
    writing_ = true;
    // -1 stands for no profile reported during this write.
    reportedDuringWrite_ = -1;
    ProgrammingForm->PrepareWrite(this, app.devicePath, image);
    ProgrammingForm->exec();
    ProgrammingForm->Finish();
    programmingHook_->End();
    writing_ = false;
    // The dump stands for the mouse's memory: after a write, that is the
    // image just written, so that macros taken back from it are current.
    if (lastWriteSucceeded_)
        WriteDumpFile(DumpFilePath(), image);

    const int current = app.profileContent.currentProfile;
    // After every write, successful or not, the current profile is sent again once the mouse is
    // free, together with that profile's EnableDPI.
    if (current >= 0 && current < kProfileCount)
        SendWhenMouseFree(app.devicePath, [&] {
            return SetActiveProfile(app.devicePath, current, app.profileContent.profiles[current].EnableDPI);
        });
    if (reportedDuringWrite_ >= 0)
        SelectReportedProfile(std::exchange(reportedDuringWrite_, -1));
    // No warning is shown when the program is ending.
    if (!lastWriteSucceeded_ && !ending_) {
        QMessageBox box(QMessageBox::Warning, QLatin1String(kTitle), QLatin1String(kWriteFailure), QMessageBox::Ok,
                        this);
        box.setObjectName(QStringLiteral("WriteFailureMessage"));
        box.setInformativeText(TUpgradeMacro::LastResult().message);
        box.exec();
    }
}

void TMainForm::writeComplete(bool succeeded)
{
    // Read by writeImage once the programming dialog's exec returns.
    lastWriteSucceeded_ = succeeded;
    programmingHook_->End();
    ProgrammingForm->Finish();
}

void TMainForm::profileChanged()
{
    buttonPage_->HideMenus();
    macroPage_->ClosePopups();
    libraryPage_->ClosePopups();
    buttonPage_->LoadFromProfile();
    // defaultsApplied is a one-shot flag: it is consumed and reset here.
    if (DefaultSettingsForm->defaultsApplied) {
        advancedPage_->LoadFromProfile(true);
        DefaultSettingsForm->defaultsApplied = false;
    } else {
        advancedPage_->LoadFromProfile(false);
    }
}

void TMainForm::SelectReportedProfile(int p)
{
    // Values out of range, such as 255 from the low byte, and the profile already current are
    // ignored.
    if (p < 0 || p >= kProfileCount || p == App().profileContent.currentProfile)
        return;
    shell_->SelectProfile(p);
}

void TMainForm::scanProfile()
{
    // A write's worker must have the mouse to itself, whatever window has
    // the focus.
    if (writing_ || scanWorker_ || TopLevelWindowExists(QLatin1String(kFirmwareUpdateWindow)) || !isActiveWindow())
        return;
    // The query waits 100 ms for its answer: asked from the window's thread
    // it would stall the window for a tenth of every second. The mouse's
    // lock keeps it apart from writes and from other programs; when another
    // program (korvoctl) is in the middle of a transfer, this second passes
    // without a query.
    const QString devicePath = App().devicePath;
    const int current = App().profileContent.currentProfile;
    // The path and profile are captured by value, so the worker thread does not read App. A lock
    // with a zero timeout is tried once, and without it there is no query.
    scanWorker_ = QThread::create([this, devicePath, current] {
        int profile = -1;
        bool answered = false;
        {
            const DeviceLock lock(devicePath, std::chrono::milliseconds(0));
            answered = lock.held() && GetActiveProfile(devicePath, profile);
        }
        // The answer goes back queued to the form's thread, and it is used only if writing_,
        // ending_, the path and the current profile all still match.
        QMetaObject::invokeMethod(this, [this, answered, profile, devicePath, current] {
            // A write, a profile chosen in the window or another mouse since
            // the question: the answer is old.
            if (answered && !writing_ && !ending_ && devicePath == App().devicePath
                && current == App().profileContent.currentProfile)
                SelectReportedProfile(profile);
        }, Qt::QueuedConnection);
    });
    // The thread deletes itself once it finishes; a non-null scanWorker_ is what keeps the next
    // scan from starting.
    connect(scanWorker_, &QThread::finished, scanWorker_, &QObject::deleteLater);
    scanWorker_->start();
}

void TMainForm::waitForScan()
{
    if (QThread* worker = scanWorker_) {
        // Joined before deleting, so the thread has ended when the form goes away.
        worker->wait();
        delete worker;  // its deleteLater may never be delivered now
    }
}

void TMainForm::popupAutoClose()
{
    const QPoint pointer = QCursor::pos();
    // Closes only when the pointer is inside popupRegion and more than 20 px above or below the
    // anchor: with the anchor at y 300, y 321 closes the menu and y 320 does not.
    if (buttonPage_->popupRegion.contains(mapFromGlobal(pointer))
        && std::abs(pointer.y() - popupAnchor.y()) > kPopupCloseDistance) {
        advpm_Button->close();
        tm_PopupMenu->stop();
    }
}

void TMainForm::powerResumed()
{
    shell_->SetChromeOnScreen(true);
}

void TMainForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Ignored while the form is being constructed (no shell yet) and before the first show.
    if (event->type() != QEvent::WindowStateChange || !shell_ || !firstShowDone_)
        return;
    if (isMinimized()) {
        shell_->SetChromeOnScreen(false);
        advancedPage_->SetGroupsOnScreen(false);
    } else if (isVisible()) {
        repaint();
        shell_->SetChromeOnScreen(true);
        advancedPage_->SetGroupsOnScreen(true);
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A close request from the desktop (Alt+F4) closes to the tray; only
    // Exit and the program's own end close the form.
    if (!ending_) {
        // The window stays open; the tray handling runs through the posted message.
        event->ignore();
        PostWindowMessage(this, UM_CloseToTray);
        return;
    }
    QWidget::closeEvent(event);
}

QString TMainForm::notAnswering()
{
    return QStringLiteral("The mouse at %1 does not answer. Unplug it, plug it in again and start the program again.")
        .arg(App().devicePath);
}

void TMainForm::failAndEnd(const QString& reason)
{
    // The reason is also written to standard error.
    std::fprintf(stderr, "korvo: %s\n", qUtf8Printable(reason));
    // The loading dialog is hidden so it does not stay above the failure box.
    if (LoadingForm && LoadingForm->isVisible())
        LoadingForm->hide();
    QMessageBox box(QMessageBox::Critical, QLatin1String(kTitle), reason, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("FailureMessage"));
    box.exec();
    EndProgram(1);
}

void TMainForm::EndProgram(int exitCode)
{
    // Runs only once; later calls return straight away.
    if (ending_)
        return;
    ending_ = true;
    tm_ScanProfile->stop();
    TrayIcon1->hide();
    // Open dialogs are rejected so their modal loops return before the exit.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->done(QDialog::Rejected);
    hide();
    QCoreApplication::exit(exitCode);
}
