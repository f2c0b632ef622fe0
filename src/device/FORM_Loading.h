#pragma once
// The loading dialog: reads the mouse's whole memory into the dump at start,
// with a picture progress bar, and on a first start reads the mouse's
// configuration back into the profiles. The read runs on a worker thread,
// so the window stays responsive (and the main window can be built
// meanwhile); the dialog closes itself when it is done.
#include <QImage>
#include <QThread>

#include <functional>

#include "dialogs/NoticeDialog.h"

struct ReadbackHooks;

class TLoadingForm : public TNoticeDialog {
public:
    TLoadingForm();
    ~TLoadingForm() override;

    QLabel* im_ReadProgress = nullptr;

    // Ask the mouse whether it is ready before reading (the start's first
    // question to it, asked here so that the dialog shows at once).
    bool checkReadyFirst = false;

    // The outcome of the last read, for the caller after the modal call.
    bool readSucceeded = false;
    bool mouseNotReady = false;  // the mouse did not say it is ready: nothing read

    // Runs on the window's thread once the dialog shows, while the mouse is
    // being read (the caller builds the main window then).
    std::function<void()> whileReading;
    // What a read-back on a first start updates besides the profiles.
    std::function<ReadbackHooks()> readbackHooks;

    // What went wrong in the read-back of a first start (files that could
    // not be written), for the window to show; empty when nothing did.
    QString readbackProblem;

    // The progress shown last, 0..99 (for the tests).
    int progress() const { return progress_; }

protected:
    void FormCreate() override;
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void showProgress(int percent);
    void readFinished(bool succeeded, bool notReady);

    QImage emptyBar_;
    QImage workBar_;
    QImage fullBar_;
    QThread* reader_ = nullptr;
    int progress_ = -1;
    bool reading_ = false;
};

extern TLoadingForm* LoadingForm;
