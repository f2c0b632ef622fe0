/*
 * Turns the version word into three dotted characters by reading its hex text as a decimal number.
 */
#include "device/FirmwareVersion.h"

#include "settings/Hextenbin.h"

QString FirmwareVersionText(uint16_t version)
{
    // The text always has four hex digits, so a version below 0x1000 keeps its leading zeros until
    // toInt drops them.
    const QString digits = IntToHexText(version, 4);
    bool decimal = false;
    const int number = digits.toInt(&decimal, 10);
    QString text = decimal ? QString::number(number) : digits;
    if (text.size() == 2)
        text.prepend(QStringLiteral("00"));
    else if (text.size() == 3)
        text.prepend(QLatin1Char('0'));
    QString shown;
    for (int i = 0; i < 3; ++i)
        shown += text.mid(i, 1) + QLatin1Char('.');
    shown.chop(1);
    return shown;
}
