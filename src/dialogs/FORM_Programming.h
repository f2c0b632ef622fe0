#pragma once
// "Programming": shown, modal, for as long as the configuration is being
// written. Showing it starts the write worker; only the end of the write
// closes it (the user cannot: a half-written mouse is worse than a wait).
#include <QByteArray>
#include <QPointer>

#include "dialogs/NoticeDialog.h"

class TProgrammingForm : public TNoticeDialog {
public:
    TProgrammingForm();

    // What the next showing writes: the worker posts its completion to
    // `receiver`. Set before each showing.
    void PrepareWrite(QObject* receiver, const QString& devicePath, const QByteArray& image);

    // Closes the dialog once the write has ended.
    void Finish();

    // Workers started so far, for the tests.
    int workersStarted() const { return workersStarted_; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QPointer<QObject> receiver_;
    QString devicePath_;
    QByteArray image_;
    bool finishing_ = false;
    int workersStarted_ = 0;
};

extern TProgrammingForm* ProgrammingForm;
