#pragma once
#include <QString>

// Strict decimal conversion: an optional sign and decimal digits, blanks
// around them allowed, within the 32-bit signed range. Anything else throws
// ConversionError naming the text and, when given, where it came from.
int StrToIntStrict(const QString& text, const QString& where = {});
