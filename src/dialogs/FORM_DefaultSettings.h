#pragma once
// "Return to the default settings?" with Yes and No. Yes restores the
// shipped profile set and profile index, reloads the pages and makes
// profile 0 current; the caller then writes it all to the mouse.
#include "dialogs/NoticeDialog.h"

class TDefaultSettingsForm : public TNoticeDialog {
public:
    TDefaultSettingsForm();

    QPushButton* bt_Yes = nullptr;
    QPushButton* bt_No = nullptr;

    // Set by Yes; the tray form reads and clears it with the next profile
    // change, so that the Advanced page takes the pointer settings from the
    // profile even when they are locked.
    bool defaultsApplied = false;

protected:
    void FormCreate() override;

private:
    void yesClicked();
};

extern TDefaultSettingsForm* DefaultSettingsForm;
