#pragma once
// Rapid fire with a key: one key and how many times a press repeats it.
#include "dialogs/NoticeDialog.h"
#include "platform/KeyCapture.h"

class QLineEdit;
class TKeyField;

class TRepidKeyboardForm : public TNoticeDialog {
public:
    TRepidKeyboardForm();

    TKeyField* ed_InputKey1 = nullptr;
    QLineEdit* ed_InputKey2 = nullptr;
    QPushButton* bt_Clear = nullptr;
    QPushButton* bt_Close = nullptr;

    // Out: the count (0 = cancelled) and the key (0 = none).
    int repeatCount = 0;
    int keyCode = 0;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyReleased(const TKeyPress& key);
    void bt_ClearClick();
};

extern TRepidKeyboardForm* RepidKeyboardForm;
