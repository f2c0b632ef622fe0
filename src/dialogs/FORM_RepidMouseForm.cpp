/*
 * Asks how many clicks a rapid-fire mouse button press gives, through a single count field. Enter
 * reads the count with RepeatCountOf into repeatCount and closes. Clear and each showing empty the
 * field, set the count to 0 and refocus the field, so closing other than by Enter leaves 0.
 */
#include "dialogs/FORM_RepidMouseForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/KeyField.h"

TRepidMouseForm* RepidMouseForm = nullptr;

TRepidMouseForm::TRepidMouseForm()
    : TNoticeDialog(QStringLiteral("RepidMouseForm"), QStringLiteral("Korvo Software - Rapid fire"),
                    QStringLiteral("RepidMouseBackground"), Placement::OverMainWindow)
{
}

void TRepidMouseForm::FormCreate()
{
    ed_InputKey1 = NewRepeatCountField(this, QStringLiteral("ed_InputKey1"), QStringLiteral("rectWH,123,37,107,17"));
    bt_Clear = AddSkinnedButton(QStringLiteral("bt_Clear"), QStringLiteral("Clear"), QStringLiteral("rectWH,98,72,65,19"));
    bt_Close = AddSkinnedButton(QStringLiteral("bt_Close"), QStringLiteral("Enter"), QStringLiteral("rectWH,168,72,65,19"));
    bt_Close->setDefault(true);  // Return in the count field confirms
    connect(bt_Clear, &QPushButton::clicked, this, [this] {
        ed_InputKey1->clear();
        repeatCount = 0;
        ed_InputKey1->setFocus();
    });
    connect(bt_Close, &QPushButton::clicked, this, [this] {
        // The count is read only here, on Enter; typing alone never changes repeatCount.
        repeatCount = RepeatCountOf(ed_InputKey1);
        close();
    });
}

void TRepidMouseForm::FormShow()
{
    ed_InputKey1->clear();
    repeatCount = 0;
    ed_InputKey1->setFocus();
}
