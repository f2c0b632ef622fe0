/*
 * Styles and places one step-dialog edit field. The two colour specs go through ParseColor and
 * become CSS rgb() values, with red taken from the lowest byte, in a style sheet that also drops
 * the border.
 */
#include "dialogs/StepDialogLook.h"

#include <QLineEdit>

#include "settings/Stringprocessunit.h"
#include "skin/Placecontrol.h"

void StyleStepInput(QLineEdit* edit, const QString& place)
{
    const auto css = [](const char* spec) {
        const unsigned value = ParseColor(QLatin1String(spec));
        return QStringLiteral("rgb(%1,%2,%3)").arg(value & 0xFF).arg((value >> 8) & 0xFF).arg((value >> 16) & 0xFF);
    };
    edit->setFrame(false);
    edit->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: none; }")
                            .arg(css("RGB,255,255,255,白色"), css("RGB,36,36,36,灰色")));
    PlaceControl(edit, place);
}
