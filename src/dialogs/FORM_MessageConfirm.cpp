/*
 * Shows the localized NoLeftKey picture with an OK button that accepts. For English the picture
 * label sits at 6,36; for other languages it sits at the top-left corner. Drags on the label still
 * move the dialog. The picture is reloaded for the current language on each showing, and the label
 * is resized to fit it.
 */
#include "dialogs/FORM_MessageConfirm.h"

#include <QPushButton>

#include "app/App.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_windowshape.h"
#include "skin/Windowdrag.h"

TMessageConfirm* MessageConfirm = nullptr;

TMessageConfirm::TMessageConfirm()
    : TNoticeDialog(QStringLiteral("MessageConfirm"), QStringLiteral("Korvo Software - Message"),
                    QStringLiteral("MessageConfirmBackground"), Placement::OverMainWindow)
{
}

void TMessageConfirm::FormCreate()
{
    im_Message = new QLabel(this);
    im_Message->setObjectName(QStringLiteral("im_Message"));
    PlaceControl(im_Message, App().language == QLatin1String("English") ? QStringLiteral("rectWH,6,36,460,149")
                                                                        : QStringLiteral("rectWH,0,0,460,149"));
    InstallBackgroundDrag(im_Message);
    bt_OK = AddSkinnedButton(QStringLiteral("bt_OK"), QStringLiteral("OK"), QStringLiteral("rectWH,196,190,23,23"));
    connect(bt_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void TMessageConfirm::FormShow()
{
    LoadLocalizedPicture(im_Message, QStringLiteral("NoLeftKey"), App().language);
    im_Message->adjustSize();
}
