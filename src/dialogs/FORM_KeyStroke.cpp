/*
 * Captures a single key for a keystroke step. The read-only field's key events are filtered by the
 * dialog, and each key release that is not an auto-repeat is turned from its virtual-key code into
 * a key code and shown by name. keyCaptured and keyCode hold the result for the caller after Enter
 * accepts. Showing the dialog or clicking Clear resets both.
 */
#include "dialogs/FORM_KeyStroke.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/StepDialogLook.h"
#include "platform/KeyEventVirtualKey.h"
#include "profile/Mousekeyboardtable.h"

TKeyStrokeForm* KeyStrokeForm = nullptr;

TKeyStrokeForm::TKeyStrokeForm()
    : TNoticeDialog(QStringLiteral("KeyStrokeForm"), QStringLiteral("Korvo Software - Keystroke"),
                    QStringLiteral("KeyStrokeBackground"), Placement::OverMainWindow)
{
}

void TKeyStrokeForm::FormCreate()
{
    ed_InputKey1 = new QLineEdit(this);
    ed_InputKey1->setObjectName(QStringLiteral("ed_InputKey1"));
    ed_InputKey1->setReadOnly(true);
    StyleStepInput(ed_InputKey1, QStringLiteral("rectWH,123,37,106,17"));
    ed_InputKey1->installEventFilter(this);
    bt_Clear = AddSkinnedButton(QStringLiteral("bt_Clear"), QStringLiteral("Clear"), QStringLiteral("rectWH,98,72,20,77"));
    bt_Close = AddSkinnedButton(QStringLiteral("bt_Close"), QStringLiteral("Enter"), QStringLiteral("rectWH,168,72,20,77"));
    connect(bt_Clear, &QPushButton::clicked, this, [this] { reset(); });
    connect(bt_Close, &QPushButton::clicked, this, &QDialog::accept);
}

void TKeyStrokeForm::FormShow()
{
    reset();
}

void TKeyStrokeForm::reset()
{
    ed_InputKey1->clear();
    keyCaptured = false;
    keyCode = 0;
    ed_InputKey1->setFocus();
}

void TKeyStrokeForm::KeyReleased(int virtualKey)
{
    ed_InputKey1->clear();
    // The previous text is cleared first. A code whose name is "Reserve" leaves the field blank
    // but is still stored and counted as captured.
    keyCode = KeyCodeFromVirtualKey(virtualKey);
    const QString name = KeyName(keyCode);
    if (name != QLatin1String("Reserve"))
        ed_InputKey1->setText(name);
    keyCaptured = true;
}

bool TKeyStrokeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ed_InputKey1)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are swallowed without capturing, so a held key is taken once, on
        // its real release.
        if (!key->isAutoRepeat())
            KeyReleased(VirtualKeyOfEvent(*key));
        // Releases are consumed, so the field never handles them itself.
        return true;
    }
    // Every key is for capture: Enter, Escape and Tab must not act on the
    // dialog while a key is being chosen.
    return event->type() == QEvent::KeyPress;
}
