#pragma once
// The Library page: the macro library, macros put on buttons and taken
// from the mouse.
#include <QRect>

#include "pages/PageBase.h"

class TMainImageFormLibrary : public TPageBase {
public:
    explicit TMainImageFormLibrary(QWidget* form);

    // Hides the page's pop-up lists.
    void ClosePopups();
};
