#include "device/Thread_upgradmacro.h"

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

void TUpgradeMacro::Execute()
{
    const bool ok = WriteDeviceImage(devicePath_, image_);
    PostWindowMessage(receiver_, UpgradeMacroCompleteMessage(), ok ? 1 : 0);
}
