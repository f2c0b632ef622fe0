/*
 * Builds the check-box skin; its behaviour all comes from CheckableSkin.
 */
#include "skin/Skin_checkbox.h"

#include <QCheckBox>

TskinCheckBox::TskinCheckBox(QCheckBox* control) : CheckableSkin(control) {}
