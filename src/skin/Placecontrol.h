#pragma once
// Places a control by a layout text ("rectWH,x,y,w,h" or "rectP,l,t,r,b").
#include <QString>

class QWidget;

// Left and top from the text; width right - left and height bottom - top,
// so a "rectWH" control ends one pixel narrower and lower than its fields.
// Throws ConversionError on a field that is not a number.
void PlaceControl(QWidget* control, const QString& spec);
