#pragma once
// The shared behaviour of skinned check boxes and radio buttons: not
// checked, pointer over it, checked, disabled. Under the pointer a checked
// control keeps showing that it is checked: the highlight of frame 1 (where
// it differs from frame 0) is laid over frame 2.
#include "skin/Skincontrol.h"

class CheckableSkin : public SkinControl {
protected:
    using SkinControl::SkinControl;
    int FrameIndex() const override;
    void ComposeFrame(QImage& frame) const override;
    bool Track(const QEvent* event) override;
};
