#pragma once
// The keyboard combination dialog: up to four modifiers (check boxes) and up
// to three keys (key fields). The Button page fills the exchange fields
// before showing it and reads them after it closes.
#include "dialogs/NoticeDialog.h"
#include "platform/KeyCapture.h"

class QCheckBox;
class TKeyField;
class TskinCheckBox;

class TKeyboardInputForm : public TNoticeDialog {
public:
    TKeyboardInputForm();
    ~TKeyboardInputForm() override;

    QCheckBox* ck_Ctrl = nullptr;
    QCheckBox* ck_Shift = nullptr;
    QCheckBox* ck_Alt = nullptr;
    QCheckBox* ck_Win = nullptr;
    TKeyField* ed_InputKey1 = nullptr;
    TKeyField* ed_InputKey2 = nullptr;
    TKeyField* ed_InputKey3 = nullptr;
    QPushButton* bt_Clear = nullptr;
    QPushButton* bt_Close = nullptr;

    // In: show these instead of an empty dialog.
    bool prefill = false;
    QString prefillKeyText1, prefillKeyText2, prefillKeyText3;
    int prefillModifiers = 0;  // bit 0 Ctrl, 1 Shift, 2 Alt, 3 Win
    // In and out: the key of each field, 0 = none.
    int keyCode1 = 0, keyCode2 = 0, keyCode3 = 0;
    // Out: 0x10 Ctrl, 0x20 Shift, 0x40 Alt, 0x80 Win.
    int modifierByte = 0;
    // Out: 0 nothing entered; 1..3 the last key field with a key; 4 only
    // modifiers.
    int resultKind = 0;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    TKeyField* field(int index) const;
    int& keyCode(int index);
    void keyReleased(int index, const TKeyPress& key, Qt::KeyboardModifiers held);
    void focusFirstEmpty(int upTo);
    void modifierClicked();
    void bt_ClearClick();
    void bt_CloseClick();

    QList<TskinCheckBox*> checkSkins_;
};

extern TKeyboardInputForm* KeyboardInputForm;
