/*
 * Builds the radio-button skin; its behaviour all comes from CheckableSkin.
 */
#include "skin/Skin_radiobutton.h"

#include <QRadioButton>

TskinRadioButton::TskinRadioButton(QRadioButton* control) : CheckableSkin(control) {}
