#include "pages/Main_imageform_support.h"

TMainImageFormSupport::TMainImageFormSupport(QWidget* form)
    : TPageBase(form, QStringLiteral("im_SupportBackgroundImage"), QStringLiteral("im_SupportBackgroundImage2"),
                QStringLiteral("SupportBackground"))
{
}
