#pragma once
// The macro script compiler: script lines ("KeyDown 4 1 1", "Delay 12") to
// the 16-bit words of the device image, ended by a terminator that depends
// on the repeat type.
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

class TProfileEncode;

// Execution modes of a macro (`RepeatType` of a macro file, `Object` of a
// macro assignment).
namespace RepeatType {
constexpr int PressOnce = 1;
constexpr int ReleaseOnce = 2;
constexpr int PressLoop = 3;
constexpr int ReleaseLoop = 4;
constexpr int HoldLoop = 5;
}  // namespace RepeatType

// Compiles `lines` into the encoder's image at its nextMacroOffset, which
// advances by 2 per word (also past the end of the image, where nothing is
// written, so that an overflow stays visible), then appends the terminator.
// Unknown commands are skipped. Throws ConversionError on a missing or
// malformed argument; the words of the lines before it are then written.
void CompileMacro(TProfileEncode& encoder, const QStringList& lines, int repeatType);

// The same for a whole script text split at CR LF, LF or CR (a final line
// end makes no extra line), without building a list of lines.
void CompileMacroText(TProfileEncode& encoder, QStringView script, int repeatType);

// The words alone, terminator included.
std::vector<uint16_t> CompileMacroWords(const QStringList& lines, int repeatType);
std::vector<uint16_t> CompileMacroTextWords(QStringView script, int repeatType);

// The delay words for `milliseconds`: milliseconds below one second,
// seconds plus milliseconds below a minute, minutes plus seconds above;
// more than 511 minutes is the single word for 511 minutes, and a negative
// delay counts as 0.
void AppendDelayWords(std::vector<uint16_t>& words, int64_t milliseconds);
