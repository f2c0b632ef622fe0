#pragma once
// The version dialog: the program's version and the firmware version read
// from the mouse each time it shows.
#include "dialogs/NoticeDialog.h"

class TVersionForm : public TNoticeDialog {
public:
    TVersionForm();

    QLabel* lb_SoftWare = nullptr;
    QLabel* lb_FireWare = nullptr;
    QPushButton* bt_OK = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
};

extern TVersionForm* VersionForm;
