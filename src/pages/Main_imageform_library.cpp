#include "pages/Main_imageform_library.h"

TMainImageFormLibrary::TMainImageFormLibrary(QWidget* form)
    : TPageBase(form, QStringLiteral("im_LibraryBackgroundImage"), QStringLiteral("im_LibraryBackgroundImage2"),
                QStringLiteral("LibraryBackground"))
{
}

void TMainImageFormLibrary::ClosePopups() {}
