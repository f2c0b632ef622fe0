#pragma once
// A push button drawn from a four-frame sprite: normal, pointer over it,
// pressed, disabled.
#include "skin/Skincontrol.h"

class QPushButton;

class TskinButton : public SkinControl {
public:
    explicit TskinButton(QPushButton* control);

protected:
    int FrameIndex() const override;
    bool Track(const QEvent* event) override;
};
