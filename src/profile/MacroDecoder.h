#pragma once
// The inverse of the macro compiler: the macro a button slot of a device
// image jumps to, turned back into script lines and an execution mode.
#include <QStringList>

#include <cstdint>
#include <optional>

#include "macro/Db_profilemacrocontent.h"
#include "profile/DeviceImage.h"

struct DecodedMacro {
    QStringList lines;  // one per action word or delay, in word order
    int mode = 0;       // execution mode 1..5; 0 when the slot fits no mode
};

// Offset of the first word of the macro that a button's slot jumps to;
// nullopt when neither slot word is a jump.
std::optional<int> ButtonMacroOffset(const DeviceImage& image, int profile, int button);

// Decodes the button's macro; nullopt when the slot holds no jump. Words the
// decoder does not know are dropped; decoding stops at an end word or at the
// end of the image.
std::optional<DecodedMacro> DecodeButtonMacro(const DeviceImage& image, int profile, int button);

// The key code of a keyboard rapid fire: the low byte of the first word of
// the macro the slot jumps to; 0 when the slot holds no jump.
int FindRapidFireKey(const DeviceImage& image, int profile, int button);

// What a macro file rebuilt from a decoded macro holds: the mode as its
// repeat type and the lines joined by CR LF.
SdbMacro DecodedMacroFile(const DecodedMacro& macro);
