#pragma once
// Captures one key for a keystroke step: the last key released in the field.
#include "dialogs/NoticeDialog.h"

class QLineEdit;

class TKeyStrokeForm : public TNoticeDialog {
public:
    TKeyStrokeForm();

    QLineEdit* ed_InputKey1 = nullptr;
    QPushButton* bt_Clear = nullptr;
    QPushButton* bt_Close = nullptr;

    // A key was released in the field since the dialog was shown or cleared.
    bool keyCaptured = false;
    // Its key code.
    int keyCode = 0;

    // A released key, by its virtual-key code.
    void KeyReleased(int virtualKey);

protected:
    void FormCreate() override;
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reset();
};

extern TKeyStrokeForm* KeyStrokeForm;
