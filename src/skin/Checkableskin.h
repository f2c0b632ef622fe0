#pragma once
// The shared behaviour of skinned check boxes and radio buttons: not
// checked, pointer over it (checked or not), checked, disabled.
#include "skin/Skincontrol.h"

class CheckableSkin : public SkinControl {
protected:
    using SkinControl::SkinControl;
    int FrameIndex() const override;
    bool Track(const QEvent* event) override;
};
