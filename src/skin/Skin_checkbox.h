#pragma once
// A check box drawn from a four-frame sprite.
#include "skin/Checkableskin.h"

class QCheckBox;

class TskinCheckBox : public CheckableSkin {
public:
    explicit TskinCheckBox(QCheckBox* control);
};
