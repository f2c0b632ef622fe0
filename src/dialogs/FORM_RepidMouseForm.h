#pragma once
// Rapid fire with a mouse button: how many clicks a press gives.
#include "dialogs/NoticeDialog.h"

class QLineEdit;

class TRepidMouseForm : public TNoticeDialog {
public:
    TRepidMouseForm();

    QLineEdit* ed_InputKey1 = nullptr;
    QPushButton* bt_Clear = nullptr;
    QPushButton* bt_Close = nullptr;

    // Out: the count, 0 = cancelled.
    int repeatCount = 0;

protected:
    void FormCreate() override;
    void FormShow() override;
};

extern TRepidMouseForm* RepidMouseForm;
