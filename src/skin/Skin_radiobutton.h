#pragma once
// A radio button (also the page tabs) drawn from a four-frame sprite.
#include "skin/Checkableskin.h"

class QRadioButton;

class TskinRadioButton : public CheckableSkin {
public:
    explicit TskinRadioButton(QRadioButton* control);
};
