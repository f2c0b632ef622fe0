#pragma once
// The Button page: the mouse picture with its seven buttons, the function
// rows and the picture lists that assign a function to each button.
#include <QRect>

#include "pages/PageBase.h"

class TMainImageFormMain : public TPageBase {
public:
    // Posts the first-show message to the window, which starts the program.
    explicit TMainImageFormMain(QWidget* form);

    // Hides the pop-up lists of the page.
    void HideMenus();
    // Fills the page's working copy from the current profile.
    void LoadFromProfile();
    // Writes the working copy into the current profile, then saves the
    // profile file when `save` is true.
    void StoreToProfile(bool save);
    // The mouse picture's area in window coordinates while the macro menu is
    // open (empty otherwise); the window closes the menu when the pointer
    // moves on inside it.
    QRect popupRegion;
};
