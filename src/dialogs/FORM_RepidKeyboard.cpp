/*
 * Asks for one rapid-fire key and a repeat count. A key released in the key field goes through
 * RapidFireKeyCode. A refused key clears keyCode and marks the field; an accepted key is shown by
 * name and moves focus to the count field. Enter reads the count and closes, and each showing and
 * each Clear reset both fields and both outputs.
 */
#include "dialogs/FORM_RepidKeyboard.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/KeyField.h"
#include "profile/Mousekeyboardtable.h"
#include "skin/Placecontrol.h"

TRepidKeyboardForm* RepidKeyboardForm = nullptr;

TRepidKeyboardForm::TRepidKeyboardForm()
    : TNoticeDialog(QStringLiteral("RepidKeyboardForm"), QStringLiteral("Korvo Software - Rapid fire"),
                    QStringLiteral("RepidKeyboardBackground"), Placement::OverMainWindow)
{
}

void TRepidKeyboardForm::FormCreate()
{
    ed_InputKey1 = new TKeyField(this);
    ed_InputKey1->setObjectName(QStringLiteral("ed_InputKey1"));
    PlaceControl(ed_InputKey1, QStringLiteral("rectWH,28,37,60,17"));
    ed_InputKey1->onKeyReleased = [this](const TKeyPress& key, Qt::KeyboardModifiers) { keyReleased(key); };
    ed_InputKey2 = NewRepeatCountField(this, QStringLiteral("ed_InputKey2"), QStringLiteral("rectWH,174,37,58,17"));
    // The count field is reached by entering a key, or by clicking it once
    // the key field holds one.
    ed_InputKey2->installEventFilter(this);
    bt_Clear = AddSkinnedButton(QStringLiteral("bt_Clear"), QStringLiteral("Clear"), QStringLiteral("rectWH,98,72,65,19"));
    bt_Close = AddSkinnedButton(QStringLiteral("bt_Close"), QStringLiteral("Enter"), QStringLiteral("rectWH,168,72,65,19"));
    bt_Close->setDefault(true);  // Return in the count field confirms
    connect(bt_Clear, &QPushButton::clicked, this, [this] { bt_ClearClick(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] {
        // keyCode keeps the last accepted key even when the count comes back 0.
        repeatCount = RepeatCountOf(ed_InputKey2);
        close();
    });
}

void TRepidKeyboardForm::FormShow()
{
    ed_InputKey1->ShowKey(QString());
    ed_InputKey2->clear();
    repeatCount = 0;
    keyCode = 0;
    ed_InputKey1->setFocus();
}

bool TRepidKeyboardForm::eventFilter(QObject* watched, QEvent* event)
{
    // While the key field is empty, a click on the count field is swallowed and focus goes to the
    // key field instead.
    if (watched == ed_InputKey2 && event->type() == QEvent::MouseButtonPress && ed_InputKey1->text().isEmpty()) {
        ed_InputKey1->setFocus();
        return true;
    }
    return TNoticeDialog::eventFilter(watched, event);
}

void TRepidKeyboardForm::keyReleased(const TKeyPress& key)
{
    const int code = RapidFireKeyCode(VirtualKeyFromKeyPress(key));
    // A refused key also drops any key accepted earlier, so the field and keyCode stay in step.
    if (code == 0) {
        keyCode = 0;
        ed_InputKey1->ShowRefused();
        return;
    }
    ed_InputKey1->ShowKey(KeyName(code));
    keyCode = code;
    ed_InputKey2->setFocus();
}

void TRepidKeyboardForm::bt_ClearClick()
{
    ed_InputKey1->ShowKey(QString());
    ed_InputKey2->clear();
    repeatCount = 0;
    keyCode = 0;
    ed_InputKey1->setFocus();
}
