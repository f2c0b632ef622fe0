#pragma once
// The write worker: writes one image to the mouse on its own thread, then
// posts the completion message (DeviceMessages.h) to its receiver, in both
// outcomes. It frees itself when it ends.
#include <QByteArray>
#include <QString>
#include <QThread>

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

protected:
    void run() override;

private:
    void Execute();

    QObject* const receiver_;
    const QString devicePath_;
    const QByteArray image_;
};
