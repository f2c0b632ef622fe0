#include "pages/Main_imageform_profiles.h"

TMainImageFormProfiles::TMainImageFormProfiles(QWidget* form)
    : TPageBase(form, QStringLiteral("im_ProfilesBackgroundImage"), QStringLiteral("im_ProfilesBackgroundImage2"),
                QStringLiteral("ProfilesBackground"))
{
}
