#pragma once
// The picture message with an OK button: the "NoLeftKey" message, shown when
// an assignment would take away the only left click.
#include "dialogs/NoticeDialog.h"

class TMessageConfirm : public TNoticeDialog {
public:
    TMessageConfirm();

    QLabel* im_Message = nullptr;
    QPushButton* bt_OK = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
};

extern TMessageConfirm* MessageConfirm;
