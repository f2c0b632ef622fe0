#pragma once
// Asks for the delay of a delay step, in milliseconds.
#include "dialogs/NoticeDialog.h"

class QLineEdit;

class TDelayForm : public TNoticeDialog {
public:
    TDelayForm();

    QLineEdit* ed_InputKey1 = nullptr;
    QPushButton* bt_Clear = nullptr;
    QPushButton* bt_Close = nullptr;

    // The number typed (0..99999); 0 when the field was empty.
    int delayValue = 0;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void reset();
};

extern TDelayForm* DelayForm;
