/*
 * Converts between hexadecimal text and integers.
 */
#include "settings/Hextenbin.h"

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

}  // namespace

uint32_t HexToInt(const QString& text)
{
    uint32_t value = 0;
    for (int i = 0; i < text.size() && i < 8; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        // For example, "1aZ9" stops at Z and gives 0x1A = 26.
        value = (value << 4) | uint32_t(digit);
    }
    return value;
}

QString IntToHexText(int64_t value, int digits)
{
    // A negative value keeps its low 32 bits, so -1 becomes FFFFFFFF; 255 with 4 digits gives
    // "00FF".
    const uint64_t bits = value < 0 ? uint64_t(uint32_t(int32_t(value))) : uint64_t(value);
    return QString::number(bits, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}
