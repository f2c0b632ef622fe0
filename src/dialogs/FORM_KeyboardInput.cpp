/*
 * Builds the keyboard combination dialog: four skinned modifier check boxes and three key fields,
 * each field reporting its released keys to keyReleased with its index. Every toggle of a box
 * rebuilds modifierByte, and accepted keys go into keyCode1..3. FormShow either loads the prefill
 * values or clears everything. Enter sums the input up in resultKind and closes; Clear resets
 * boxes, fields and outputs. field and keyCode map an index 0..2 onto the three fields and their
 * codes.
 */
#include "dialogs/FORM_KeyboardInput.h"

#include <QCheckBox>
#include <QPushButton>

#include "app/App.h"
#include "dialogs/KeyField.h"
#include "profile/Mousekeyboardtable.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_checkbox.h"

TKeyboardInputForm* KeyboardInputForm = nullptr;

namespace {

struct ModifierBox {
    const char* name;
    const char* place;
    int bit;  // in prefillModifiers; the byte holds it shifted up by four
};

// The order matches ck_Ctrl, ck_Shift, ck_Alt and ck_Win in FormCreate and FormShow. For example,
// Alt has bit 4 here and 0x40 in modifierByte.
const ModifierBox kModifierBoxes[] = {
    {"ck_Ctrl", "rectWH,8,2,16,11", 1},
    {"ck_Shift", "rectWH,88,2,16,11", 2},
    {"ck_Alt", "rectWH,174,2,16,11", 4},
    {"ck_Win", "rectWH,239,2,16,11", 8},
};

const char* const kKeyFields[][2] = {
    {"ed_InputKey1", "rectWH,34,34,54,17"},
    {"ed_InputKey2", "rectWH,127,34,54,17"},
    {"ed_InputKey3", "rectWH,219,34,54,17"},
};

}  // namespace

TKeyboardInputForm::TKeyboardInputForm()
    : TNoticeDialog(QStringLiteral("KeyboardInputForm"), QStringLiteral("Korvo Software - Keyboard"),
                    QStringLiteral("KeyboardInputBackground"), Placement::OverMainWindow)
{
}

TKeyboardInputForm::~TKeyboardInputForm()
{
    // Frees the skin objects made in FormCreate. The check boxes are created with the dialog as
    // parent.
    qDeleteAll(checkSkins_);
}

void TKeyboardInputForm::FormCreate()
{
    QCheckBox** boxes[] = {&ck_Ctrl, &ck_Shift, &ck_Alt, &ck_Win};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QLatin1String(kModifierBoxes[i].name));
        box->setFocusPolicy(Qt::NoFocus);
        PlaceControl(box, QLatin1String(kModifierBoxes[i].place));
        auto* skin = new TskinCheckBox(box);
        skin->SetSkin(QStringLiteral("RadioButton"), App().language);
        checkSkins_.append(skin);
        // Also when the program checks a box, as the byte mirrors the boxes.
        connect(box, &QCheckBox::toggled, this, [this] { modifierClicked(); });
        *boxes[i] = box;
    }
    TKeyField** fields[] = {&ed_InputKey1, &ed_InputKey2, &ed_InputKey3};
    for (int i = 0; i < 3; ++i) {
        auto* edit = new TKeyField(this);
        edit->setObjectName(QLatin1String(kKeyFields[i][0]));
        PlaceControl(edit, QLatin1String(kKeyFields[i][1]));
        edit->onKeyReleased = [this, i](const TKeyPress& key, Qt::KeyboardModifiers held) {
            keyReleased(i, key, held);
        };
        // Clicking the second or third field sends focus back to the first empty field before it,
        // so keys go in left to right. For example, clicking field 3 with field 1 filled and field
        // 2 empty focuses field 2.
        if (i > 0)
            edit->onClicked = [this, i] { focusFirstEmpty(i); };
        *fields[i] = edit;
    }
    bt_Clear = AddSkinnedButton(QStringLiteral("bt_Clear"), QStringLiteral("Clear"), QStringLiteral("rectWH,162,72,65,19"));
    bt_Close = AddSkinnedButton(QStringLiteral("bt_Close"), QStringLiteral("Enter"), QStringLiteral("rectWH,232,72,65,19"));
    connect(bt_Clear, &QPushButton::clicked, this, [this] { bt_ClearClick(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { bt_CloseClick(); });
}

TKeyField* TKeyboardInputForm::field(int index) const
{
    TKeyField* const fields[] = {ed_InputKey1, ed_InputKey2, ed_InputKey3};
    return fields[index];
}

int& TKeyboardInputForm::keyCode(int index)
{
    int* const codes[] = {&keyCode1, &keyCode2, &keyCode3};
    return *codes[index];
}

void TKeyboardInputForm::FormShow()
{
    const QString texts[] = {prefillKeyText1, prefillKeyText2, prefillKeyText3};
    for (int i = 0; i < 3; ++i)
        field(i)->ShowKey(prefill ? texts[i] : QString());
    QCheckBox* const boxes[] = {ck_Ctrl, ck_Shift, ck_Alt, ck_Win};
    for (int i = 0; i < 4; ++i)
        boxes[i]->setChecked(prefill && (prefillModifiers & kModifierBoxes[i].bit));
    // With prefill, the key codes and modifierByte stay as the caller set them. setChecked above
    // rebuilds modifierByte only through boxes whose state actually changed.
    if (!prefill) {
        modifierByte = 0;
        keyCode1 = keyCode2 = keyCode3 = 0;
    }
    // This always starts at 0, so a dialog closed without Enter reports that nothing was entered.
    resultKind = 0;
    ed_InputKey1->setFocus();
}

void TKeyboardInputForm::keyReleased(int index, const TKeyPress& key, Qt::KeyboardModifiers held)
{
    TKeyField* edit = field(index);
    edit->ShowKey(QString());
    // The code is below 0 for a modifier, 0 for a key a combination cannot take, and otherwise the
    // key code. The field was blanked first, so every path starts from an empty field.
    const int code = CombinationKeyCode(VirtualKeyFromKeyPress(key));
    if (code < 0)
        return;  // modifiers are entered with the check boxes
    if (code == 0) {
        // Nothing stored for a key that cannot be taken: the field stays
        // empty, and so does its code.
        keyCode(index) = 0;
        edit->ShowRefused();
        return;
    }
    edit->ShowKey(KeyName(code));
    keyCode(index) = code;
    // An accepted key moves focus on to the next field; the third field keeps it.
    if (index < 2)
        field(index + 1)->setFocus();
    // A key pressed together with modifiers (Ctrl+Shift+A) checks their
    // boxes, as if they had been clicked.
    const std::pair<Qt::KeyboardModifier, QCheckBox*> boxes[] = {
        {Qt::ControlModifier, ck_Ctrl}, {Qt::ShiftModifier, ck_Shift}, {Qt::AltModifier, ck_Alt}, {Qt::MetaModifier, ck_Win}};
    for (const auto& [modifier, box] : boxes)
        if (held.testFlag(modifier))
            box->setChecked(true);
}

void TKeyboardInputForm::focusFirstEmpty(int upTo)
{
    for (int i = 0; i < upTo; ++i)
        if (field(i)->text().isEmpty()) {
            field(i)->setFocus();
            return;
        }
}

void TKeyboardInputForm::modifierClicked()
{
    if (!ed_InputKey1)
        return;  // still being built
    focusFirstEmpty(3);
    // For example, Ctrl and Alt checked give 0x10 | 0x40 = 0x50.
    modifierByte = (ck_Ctrl->isChecked() ? 0x10 : 0) | (ck_Shift->isChecked() ? 0x20 : 0)
                   | (ck_Alt->isChecked() ? 0x40 : 0) | (ck_Win->isChecked() ? 0x80 : 0);
}

void TKeyboardInputForm::bt_ClearClick()
{
    for (QCheckBox* box : {ck_Ctrl, ck_Shift, ck_Alt, ck_Win})
        box->setChecked(false);
    for (int i = 0; i < 3; ++i) {
        field(i)->ShowKey(QString());
        keyCode(i) = 0;
    }
    resultKind = 0;
    modifierByte = 0;
    ed_InputKey1->setFocus();
}

void TKeyboardInputForm::bt_CloseClick()
{
    resultKind = 0;
    // The last field with text wins, so keys in fields 1 and 3 give 3 even with field 2 empty.
    // Modifiers alone give 4.
    for (int i = 0; i < 3; ++i)
        if (!field(i)->text().isEmpty())
            resultKind = i + 1;
    if (resultKind == 0 && modifierByte != 0)
        resultKind = 4;
    close();
}
