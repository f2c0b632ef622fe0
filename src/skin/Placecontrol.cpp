/*
 * Sets a control's geometry from a layout text parsed into left, top, right and bottom edges.
 */
#include "skin/Placecontrol.h"

#include <QWidget>

#include "settings/Stringprocessunit.h"

void PlaceControl(QWidget* control, const QString& spec)
{
    const LayoutRect r = ParseRect(spec);
    control->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
