/*
 * Runs the mouse's memory read on a QThread that starts each time the dialog shows, and passes
 * progress and the outcome back as queued calls that run on the window's thread. readFinished
 * records the outcome. After a successful read, and only when App().defaultScriptCreated is set,
 * it decodes the dump into the profiles and gathers any save failures into readbackProblem; it
 * then accepts. Until then reading_ blocks closing and rejecting, and the destructor waits for a
 * thread that is still running.
 */
#include "device/FORM_Loading.h"

#include <QCloseEvent>
#include <QStringList>
#include <QPixmap>
#include <QTimer>

#include "app/App.h"
#include "device/ConfigurationReadback.h"
#include "device/MemoryTransfer.h"
#include "device/MouseAccess.h"
#include "skin/Picturestrip.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_windowshape.h"
#include "skin/Windowdrag.h"

TLoadingForm* LoadingForm = nullptr;

TLoadingForm::TLoadingForm()
    : TNoticeDialog(QStringLiteral("LoadingForm"), QStringLiteral("Korvo Software - Loading"),
                    QStringLiteral("LoadingBackground"), Placement::ScreenCentre)
{
}

TLoadingForm::~TLoadingForm()
{
    // The read is bounded by the protocol's limits, so this returns.
    if (reader_)
        reader_->wait();
}

void TLoadingForm::FormCreate()
{
    const QString& language = App().language;
    LoadLocalizedPng(emptyBar_, QStringLiteral("Loading_EmptyBar"), language);
    LoadLocalizedPng(fullBar_, QStringLiteral("Loading_FullBar"), language);
    im_ReadProgress = new QLabel(this);
    im_ReadProgress->setObjectName(QStringLiteral("im_ReadProgress"));
    PlaceControl(im_ReadProgress, QStringLiteral("rectWH,10,260,403,11"));
    InstallBackgroundDrag(im_ReadProgress);
}

void TLoadingForm::FormShow()
{
    workBar_ = emptyBar_;
    im_ReadProgress->setPixmap(QPixmap::fromImage(emptyBar_));
    // Starting at -1 lets the first report, even 0, pass the check in showProgress.
    progress_ = -1;
    readSucceeded = false;
    mouseNotReady = false;
    reading_ = true;

    // The dialog outlives the thread (its destructor waits), so the thread
    // may queue calls to it.
    const QString devicePath = App().devicePath;
    const bool checkReady = checkReadyFirst;
    reader_ = QThread::create([this, devicePath, checkReady] {
        const bool notReady = checkReady && !MouseAnswersReady(devicePath);
        // When the mouse does not answer ready, no read is attempted and the outcome counts as a
        // failure.
        const bool ok = !notReady && ReadDeviceMemoryToFile(devicePath, [this](int percent) {
            QMetaObject::invokeMethod(this, [this, percent] { showProgress(percent); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(this, [this, ok, notReady] { readFinished(ok, notReady); }, Qt::QueuedConnection);
    });
    // The thread deletes itself when it ends, and the destroyed signal clears reader_, so the
    // destructor only waits on a thread that still exists.
    connect(reader_, &QThread::finished, reader_, &QObject::deleteLater);
    connect(reader_, &QObject::destroyed, this, [this] { reader_ = nullptr; });
    reader_->start();
    if (whileReading)
        QTimer::singleShot(0, this, [this] { whileReading(); });
}

void TLoadingForm::showProgress(int percent)
{
    // Repeated or out-of-order reports are dropped, so the bar never shrinks.
    if (percent <= progress_)
        return;
    progress_ = percent;
    FillProgress(fullBar_, workBar_, im_ReadProgress, 100, percent);
}

void TLoadingForm::readFinished(bool succeeded, bool notReady)
{
    readSucceeded = succeeded;
    mouseNotReady = notReady;
    // Cleared first, so a read without a read-back leaves no problem from a previous show.
    readbackProblem.clear();
    if (succeeded && App().defaultScriptCreated) {
        const ReadbackResult result = DecodeDumpIntoProfiles(readbackHooks ? readbackHooks() : ReadbackHooks{});
        QStringList problems;
        if (!result.profileSetSaved)
            problems.append(QStringLiteral("The profiles read from the mouse could not be saved to %1: %2")
                                .arg(App().profileContent.profilesFile, result.saveError));
        if (!result.macroFilesFailed.isEmpty())
            problems.append(QStringLiteral("These macros read from the mouse could not be saved: %1")
                                .arg(result.macroFilesFailed.join(QStringLiteral(", "))));
        readbackProblem = problems.join(QLatin1Char('\n'));
    }
    // reading_ is cleared before accept(), because reject() and closeEvent refuse while it is set.
    reading_ = false;
    accept();
}

void TLoadingForm::closeEvent(QCloseEvent* event)
{
    if (reading_) {
        event->ignore();
        return;
    }
    TNoticeDialog::closeEvent(event);
}

void TLoadingForm::reject()
{
    // The read ends by itself within its bounds; it is not cut short.
    if (!reading_)
        TNoticeDialog::reject();
}
