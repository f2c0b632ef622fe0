/*
 * Runs one safe write on a worker thread and posts its outcome. The thread deletes itself through
 * deleteLater once it has finished. Each result is stored in a process-wide slot under a mutex
 * before the completion message is posted. A receiver that calls LastResult on that message
 * therefore reads this write's result, unless another write has finished in between.
 */
#include "device/Thread_upgradmacro.h"

#include <mutex>

#include "app/App.h"
#include "device/DeviceMessages.h"
#include "device/MacroImage.h"
#include "device/MemoryTransfer.h"

TUpgradeMacro::TUpgradeMacro(QObject* receiver, QString devicePath, QByteArray image)
    : QThread(receiver), receiver_(receiver), devicePath_(std::move(devicePath)), image_(std::move(image))
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TUpgradeMacro::TUpgradeMacro(QObject* receiver, const TProfileEncode& encoder)
    : TUpgradeMacro(receiver, App().devicePath, PackDeviceImage(encoder).value_or(QByteArray()))
{
}

TUpgradeMacro::~TUpgradeMacro()
{
    // A write is bounded by the protocol's busy limits, so this returns.
    wait();
}

void TUpgradeMacro::run()
{
    Execute();
}

namespace {

std::mutex& resultMutex()
{
    static std::mutex mutex;
    return mutex;
}

SafeWriteResult& lastResult()
{
    static SafeWriteResult result;
    return result;
}

}  // namespace

SafeWriteResult TUpgradeMacro::LastResult()
{
    const std::lock_guard lock(resultMutex());
    return lastResult();
}

void TUpgradeMacro::Execute()
{
    SafeWriteResult result;
    if (image_.isEmpty())
        result.message = QStringLiteral("the configuration does not fit into the mouse's memory; nothing was changed");
    else
        result = SafeWriteImage(devicePath_, image_);
    {
        const std::lock_guard lock(resultMutex());
        // The result is stored before the message is posted, so the receiver never reads an older
        // result for this message.
        lastResult() = result;
    }
    PostWindowMessage(receiver_, UpgradeMacroCompleteMessage(), result.ok ? 1 : 0);
}
