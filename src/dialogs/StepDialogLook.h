#pragma once
// The look the two step dialogs share: a borderless edit field with white
// text on dark grey.
class QLineEdit;
class QString;

void StyleStepInput(QLineEdit* edit, const QString& place);
