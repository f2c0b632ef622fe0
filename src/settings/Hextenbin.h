#pragma once
#include <QString>

#include <cstdint>

// Reads hexadecimal digits from the left until the first other character.
// At most eight digits are taken; the rest of the text is ignored, so the
// result never overflows.
uint32_t HexToInt(const QString& text);

// Upper-case hexadecimal, zero-padded to at least `digits` digits; negative
// values as the eight digits of their 32-bit two's complement.
QString IntToHexText(int64_t value, int digits);
