#pragma once
// The firmware version as the version dialog shows it.
#include <QString>

#include <cstdint>

// The answer's four hexadecimal digits read as a decimal number, padded to
// four digits when it has two or three, and its first three digits joined by
// full stops: 0x0108 gives "0.1.0", 0x1234 "1.2.3", 0x0005 "5..". Digits
// A to F cannot be read as decimal; the hexadecimal digits are then shown as
// they are (0x01A0 gives "0.1.A") instead of failing.
QString FirmwareVersionText(uint16_t version);

// What the dialog shows when the mouse does not answer.
inline constexpr char kUnknownFirmwareVersion[] = "0.0.1";
