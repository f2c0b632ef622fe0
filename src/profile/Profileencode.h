#pragma once
// The device image encoder: the four profiles, their names and the macros of
// their buttons as the one image the mouse keeps.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

#include "profile/Db_profilecontent.h"
#include "profile/DeviceImage.h"

using ProfileNames = std::array<QString, kProfileCount>;

// The script text (`Syntax`) of the macro file at a path; empty when there
// is no such file.
using MacroScriptReader = std::function<QString(const QString& path)>;

// Reads a macro file's script with LoadMacro: empty for a missing file.
// Throws FileFormatError or ConversionError as LoadMacro does.
QString ReadMacroScript(const QString& path);
// ReadMacroScript that reads each file once, however many buttons name it:
// one reader per image built.
MacroScriptReader CachingMacroScriptReader();

class TProfileEncode {
public:
    // Bytes 0..1 stay 0; the checksum goes there when the image is packed.
    DeviceImage image;
    // Where the next macro word goes; at 0x12000 or beyond the macros did
    // not fit and the image must not be sent.
    int nextMacroOffset = ImageLayout::kMacroArea;

    // Builds the image from the application's profiles, profile names and
    // macro files. Throws ConversionError on a malformed number in a macro
    // and FileFormatError on a macro file that does not parse; the image is
    // then incomplete and must not be sent.
    void BuildDeviceImage();

    // The same from explicit inputs, for the tool and the tests.
    void BuildDeviceImage(const SdbProfileSet& profiles, const ProfileNames& names,
                          const MacroScriptReader& readScript);

    // Puts one macro word at nextMacroOffset and advances it by 2; past the
    // end of the image only the offset advances.
    void AppendMacroWord(uint16_t word)
    {
        if (nextMacroOffset + 2 <= ImageLayout::kImageSize)
            image.setWord(nextMacroOffset, word);
        nextMacroOffset += 2;
    }
};

// Puts profile r's settings (response time, active DPI level, report rate,
// DPI levels, LED) into their places in the image.
void EncodeProfileSettings(DeviceImage& image, int r, const SdbProfile& profile);

// The text a button's slot holds: the macro name, "Keyboard <Object> <Text>"
// or "<Simulator> <Object>".
QString ButtonText(const SdbTriggerContent& trigger);

// The scripts the encoder compiles for a keyboard assignment and for a rapid
// fire (by the assignment's `Object`).
QStringList KeyboardScript(int object);
QStringList RapidFireScript(int object);
