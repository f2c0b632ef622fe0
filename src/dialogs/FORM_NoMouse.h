#pragma once
// "No mouse connected": shown at start and when the mouse goes away; it
// closes by its button, by a close request, or when a mouse arrives.
#include "dialogs/NoticeDialog.h"

class TNoMouseForm : public TNoticeDialog {
public:
    TNoMouseForm();

    QPushButton* bt_Close = nullptr;

protected:
    void FormCreate() override;
};

extern TNoMouseForm* NoMouseForm;
