/*
 * Takes a delay in milliseconds as up to five digits and hands it back in delayValue when Enter is
 * clicked or Return is typed in the field. Each showing and each Clear empty the field, zero the
 * value and refocus the field, so no earlier value carries over.
 */
#include "dialogs/FORM_Delay.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "dialogs/StepDialogLook.h"

TDelayForm* DelayForm = nullptr;

TDelayForm::TDelayForm()
    : TNoticeDialog(QStringLiteral("DelayForm"), QStringLiteral("Korvo Software - Delay"),
                    QStringLiteral("DelayBackground"), Placement::OverMainWindow)
{
}

void TDelayForm::FormCreate()
{
    ed_InputKey1 = new QLineEdit(this);
    ed_InputKey1->setObjectName(QStringLiteral("ed_InputKey1"));
    // Digits only, also when pasted: the value is always a whole number.
    ed_InputKey1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), ed_InputKey1));
    // Five digits cap the value at 99999: typing 123456 stops at 12345.
    ed_InputKey1->setMaxLength(5);
    StyleStepInput(ed_InputKey1, QStringLiteral("rectWH,104,37,125,17"));
    bt_Clear = AddSkinnedButton(QStringLiteral("bt_Clear"), QStringLiteral("Clear"), QStringLiteral("rectWH,98,72,20,77"));
    bt_Close = AddSkinnedButton(QStringLiteral("bt_Close"), QStringLiteral("Enter"), QStringLiteral("rectWH,168,72,20,77"));
    connect(bt_Clear, &QPushButton::clicked, this, [this] { reset(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] {
        const QString text = ed_InputKey1->text();
        // An empty field gives 0. The validator admits only digits, so toInt always has a number
        // to convert.
        delayValue = text.isEmpty() ? 0 : text.toInt();
        accept();
    });
    // Return goes through the Enter button, so both paths store the value the same way.
    connect(ed_InputKey1, &QLineEdit::returnPressed, bt_Close, &QPushButton::click);
}

void TDelayForm::FormShow()
{
    reset();
}

void TDelayForm::reset()
{
    ed_InputKey1->clear();
    delayValue = 0;
    ed_InputKey1->setFocus();
}
