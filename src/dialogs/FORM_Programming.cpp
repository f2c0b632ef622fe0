#include "dialogs/FORM_Programming.h"

#include <QCloseEvent>

#include "device/Thread_upgradmacro.h"

TProgrammingForm* ProgrammingForm = nullptr;

TProgrammingForm::TProgrammingForm()
    : TNoticeDialog(QStringLiteral("ProgrammingForm"), QStringLiteral("Programming"),
                    QStringLiteral("ProgrammingBackground"), Placement::OverMainWindow)
{
}

void TProgrammingForm::PrepareWrite(QObject* receiver, const QString& devicePath, const QByteArray& image)
{
    receiver_ = receiver;
    devicePath_ = devicePath;
    image_ = image;
}

void TProgrammingForm::FormShow()
{
    finishing_ = false;
    if (!receiver_)
        return;
    // The worker is a child of the receiver and frees itself when it ends;
    // it posts its completion whatever happens.
    auto* worker = new TUpgradeMacro(receiver_, devicePath_, image_);
    ++workersStarted_;
    image_.clear();
    worker->start(QThread::TimeCriticalPriority);
}

void TProgrammingForm::Finish()
{
    finishing_ = true;
    if (isVisible())
        done(Accepted);
}

void TProgrammingForm::closeEvent(QCloseEvent* event)
{
    if (!finishing_) {
        event->ignore();
        return;
    }
    TNoticeDialog::closeEvent(event);
}

void TProgrammingForm::reject()
{
    // Escape and close requests do nothing while the write runs.
    if (finishing_)
        TNoticeDialog::reject();
}
