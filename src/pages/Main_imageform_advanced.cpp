#include "pages/Main_imageform_advanced.h"

#include "app/App.h"

TMainImageFormAdvanced::TMainImageFormAdvanced(QWidget* form)
    : TPageBase(form, QStringLiteral("im_AdvancedBackgroundImage"), QStringLiteral("im_AdvancedBackgroundImage2"),
                QStringLiteral("AdvancedBackground"))
{
}

void TMainImageFormAdvanced::LoadFromProfile(bool) {}

void TMainImageFormAdvanced::StoreToProfile(bool save)
{
    if (save)
        App().profileContent.SaveProfileSet();
}

void TMainImageFormAdvanced::ApplyOsSettings() {}

void TMainImageFormAdvanced::SetGroupsOnScreen(bool) {}
