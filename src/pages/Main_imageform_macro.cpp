#include "pages/Main_imageform_macro.h"

TMainImageFormMacro::TMainImageFormMacro(QWidget* form)
    : TPageBase(form, QStringLiteral("im_MacroBackgroundImage"), QStringLiteral("im_MacroBackgroundImage2"),
                QStringLiteral("MacroBackground"))
{
}

void TMainImageFormMacro::ClosePopups() {}

void TMainImageFormMacro::CheckWithTime() {}
