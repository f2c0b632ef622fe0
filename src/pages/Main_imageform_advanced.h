#pragma once
// The Advanced page: DPI levels per axis, polling rate, LEDs, response
// time, angle snapping and the desktop's pointer settings.
#include <QRect>

#include "pages/PageBase.h"

class TMainImageFormAdvanced : public TPageBase {
public:
    explicit TMainImageFormAdvanced(QWidget* form);

    // Shows the current profile; with `useProfileOsValues` the pointer
    // settings come from the profile even when they are locked.
    void LoadFromProfile(bool useProfileOsValues);
    // Writes the page into the current profile, then saves the profile file
    // when `save` is true.
    void StoreToProfile(bool save);
    // Sets the desktop's pointer speed and double-click time from the page.
    void ApplyOsSettings();
    // Moves the page's three frames into the window or out of it.
    void SetGroupsOnScreen(bool onScreen);
};
