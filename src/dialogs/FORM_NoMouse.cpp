/*
 * Shows the no-mouse notice centred on the screen. Its only control is a window-close button,
 * which rejects the dialog.
 */
#include "dialogs/FORM_NoMouse.h"

#include <QPushButton>

TNoMouseForm* NoMouseForm = nullptr;

TNoMouseForm::TNoMouseForm()
    : TNoticeDialog(QStringLiteral("NoMouseForm"), QStringLiteral("Korvo Software - No mouse"),
                    QStringLiteral("NoMosueBackground"), Placement::ScreenCentre)
{
}

void TNoMouseForm::FormCreate()
{
    bt_Close = AddSkinnedButton(QStringLiteral("bt_Close"), QStringLiteral("WindowClose"),
                                QStringLiteral("rectWH,386,7,23,23"));
    connect(bt_Close, &QPushButton::clicked, this, &QDialog::reject);
}
