#pragma once
// The write worker: writes one image to the mouse on its own thread as a
// safe write (SafeWrite.h: lock, backup, marker, sleep held off), then posts
// the completion message (DeviceMessages.h) to its receiver, in both
// outcomes. It frees itself when it ends; the outcome in plain words stays
// readable through LastResult() once the message has arrived.
#include <QByteArray>
#include <QString>
#include <QThread>

#include "device/SafeWrite.h"

class TProfileEncode;

class TUpgradeMacro : public QThread {
public:
    // Holds its own copies of the path and of the image (73,728 bytes with
    // its checksum; anything else, such as the empty array for an image that
    // did not fit, fails without touching the mouse). Child of `receiver`.
    TUpgradeMacro(QObject* receiver, QString devicePath, QByteArray image);
    // The encoder's packed image for the application's mouse (`devicePath`),
    // as WriteImageToDevice sends it.
    TUpgradeMacro(QObject* receiver, const TProfileEncode& encoder);
    ~TUpgradeMacro() override;
    TUpgradeMacro(const TUpgradeMacro&) = delete;
    TUpgradeMacro& operator=(const TUpgradeMacro&) = delete;

    // The result of the write that posted the latest completion message:
    // on failure its `message` says what happened and what to do next.
    static SafeWriteResult LastResult();

protected:
    void run() override;

private:
    void Execute();

    QObject* const receiver_;
    const QString devicePath_;
    const QByteArray image_;
};
