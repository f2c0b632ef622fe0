#include "pages/Main_imageform_main.h"

#include "app/App.h"
#include "app/MainMessages.h"

TMainImageFormMain::TMainImageFormMain(QWidget* form)
    : TPageBase(form, QStringLiteral("im_MainBackgroundImage"), QStringLiteral("im_MainBackgroundImage2"),
                QStringLiteral("MainBackground"))
{
    PostWindowMessage(form, UM_FirstShow);
}

void TMainImageFormMain::HideMenus() {}

void TMainImageFormMain::LoadFromProfile() {}

void TMainImageFormMain::StoreToProfile(bool save)
{
    if (save)
        App().profileContent.SaveProfileSet();
}
