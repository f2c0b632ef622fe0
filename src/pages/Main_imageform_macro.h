#pragma once
// The Macro page: the macro files, the step grid, recording and the
// assignment of a macro to a button.
#include <QRect>

#include "pages/PageBase.h"

class TMainImageFormMacro : public TPageBase {
public:
    explicit TMainImageFormMacro(QWidget* form);

    // 1 while a recording runs: Apply, the tiles, Default and the other tabs
    // are ignored meanwhile.
    int recording = 0;

    // Hides the page's pop-up lists.
    void ClosePopups();
    // Checks "With time" (after the default settings were restored).
    void CheckWithTime();
};
