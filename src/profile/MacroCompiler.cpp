/*
 * Turns macro script lines into the 16-bit words of the device image. Lines come either from a
 * list or from a script text cut by forEachLine. LineCompiler::compile trims each line, finds its
 * command by comparing packed integers, and parses the argument with integerArgument or
 * secondsArgument. It then passes the resulting words to a `put` callable. terminate must run once
 * after the last line, to append the end words that the repeat type selects. The public functions
 * choose the sink: the encoder's AppendMacroWord, or a vector that is returned. AppendDelayWords
 * splits a delay into words and is shared with the compiler.
 */
#include "profile/MacroCompiler.h"

#include <QLocale>

#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "profile/DeviceWords.h"
#include "profile/Mousekeyboardtable.h"
#include "profile/Profileencode.h"
#include "settings/Errors.h"
#include "settings/Subroutines.h"

namespace {

enum class Command {
    Unknown,
    KeyDown,
    KeyUp,
    WheelUp,
    WheelDown,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp,
    Button4Down,
    Button4Up,
    Button5Down,
    Button5Up,
    MouseClick,
    ComplexKey,
    Delay,
    DelaySeconds,
};

// A command word of up to 16 ASCII characters packed into two integers, so
// that the lookup of every line compares numbers, not strings.
struct PackedWord {
    uint64_t low = 0;
    uint64_t high = 0;
    size_t length = 0;
    bool operator==(const PackedWord&) const = default;
};

constexpr size_t kLongestCommand = 16;

// Each character goes into byte i % 8 of `low` for positions 0..7 and of `high` for 8..15. For
// example, "button4down" puts "button4d" in `low` and "own" in `high`. The length is stored as
// well, so a word that ends in NUL characters does not pack equal to the shorter word.
constexpr PackedWord pack(std::string_view word)
{
    PackedWord packed;
    packed.length = word.size();
    for (size_t i = 0; i < word.size() && i < kLongestCommand; ++i)
        (i < 8 ? packed.low : packed.high) |= uint64_t(uint8_t(word[i])) << (8 * (i % 8));
    return packed;
}

struct CommandName {
    PackedWord word;
    Command command;
};

// Lookup is a linear scan comparing the packed words, so an entry matches only when all three
// members are equal.
constexpr std::array<CommandName, 18> kCommands{{
    {pack("keydown"), Command::KeyDown},
    {pack("keyup"), Command::KeyUp},
    {pack("delay"), Command::Delay},
    {pack("delays"), Command::DelaySeconds},
    {pack("wheelup"), Command::WheelUp},
    {pack("wheeldown"), Command::WheelDown},
    {pack("leftdown"), Command::LeftDown},
    {pack("leftup"), Command::LeftUp},
    {pack("rightdown"), Command::RightDown},
    {pack("rightup"), Command::RightUp},
    {pack("middledown"), Command::MiddleDown},
    {pack("middleup"), Command::MiddleUp},
    {pack("button4down"), Command::Button4Down},
    {pack("button4up"), Command::Button4Up},
    {pack("button5down"), Command::Button5Down},
    {pack("button5up"), Command::Button5Up},
    {pack("mouseclick"), Command::MouseClick},
    {pack("complexkey"), Command::ComplexKey},
}};

// Command words are ASCII and match without regard to case.
Command lookUpCommand(QStringView word)
{
    // Nothing longer than 16 characters can match, and packing would drop the characters past 16,
    // so such words are rejected before packing.
    if (word.isEmpty() || size_t(word.size()) > kLongestCommand)
        return Command::Unknown;
    PackedWord packed;
    packed.length = size_t(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t c = word[i].unicode();
        // A non-ASCII character can match no entry and would not fit its byte.
        if (c >= 0x80)
            return Command::Unknown;
        // Only ASCII letters are lowered, so "KeyDown" packs the same as the table's "keydown".
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        (i < 8 ? packed.low : packed.high) |= uint64_t(c) << (8 * (i % 8));
    }
    for (const CommandName& entry : kCommands)
        if (entry.word == packed)
            return entry.command;
    return Command::Unknown;
}

// Strips every character with a code of 0x20 or less from both ends: spaces, tabs, CR, LF and
// other controls. The result is a view into the same text.
QStringView trimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// Only U+0020 separates fields; a tab stays inside a field.
qsizetype nextSpace(QStringView line, qsizetype from)
{
    for (qsizetype i = from; i < line.size(); ++i)
        if (line[i] == QLatin1Char(' '))
            return i;
    return -1;
}

// Field `index` of a line cut at single spaces, trimmed; empty past the last.
QStringView field(QStringView line, int index)
{
    // Each single space ends a field, so two spaces in a row make an empty field. In "Delay 12",
    // field 1 starts after the space at index 5 and runs to the end, giving "12".
    qsizetype begin = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype space = nextSpace(line, begin);
        if (space < 0)
            return {};
        begin = space + 1;
    }
    const qsizetype space = nextSpace(line, begin);
    return trimControls(line.mid(begin, space < 0 ? line.size() - begin : space - begin));
}

QString lineContext(QStringView line, int lineNumber)
{
    // This text names the line in conversion errors.
    return QStringLiteral("macro line %1 \"%2\"").arg(lineNumber).arg(line.toString());
}

// This is a fast path for the common case. It accepts an optional sign and 1 to 10 ASCII digits
// within the int range. Everything else returns nullopt, so that integerArgument can hand it to
// the strict conversion.
std::optional<int> quickDecimal(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Capping the count at 10 digits keeps the int64 accumulator from overflowing, because
    // 9,999,999,999 fits.
    if (i == text.size() || text.size() - i > 10)
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    // For example, "2147483648" has 10 digits but exceeds the int maximum, so it is rejected here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

int integerArgument(QStringView line, int lineNumber)
{
    // Only field 1 is read, so any later fields are ignored; in "KeyDown 4 1 1" the code is 4.
    const QStringView argument = field(line, 1);
    if (const auto value = quickDecimal(argument))
        return *value;
    // The shared conversion decides the rest and words the error.
    return StrToIntStrict(argument.toString(), lineContext(line, lineNumber));
}

// Seconds as a decimal number (point or the locale's separator, optional
// exponent) converted to whole milliseconds exactly, truncated toward zero,
// so that "1.007" is 1,007 ms and not 1,006 as binary floating point gives.
int64_t secondsArgument(QStringView line, int lineNumber)
{
    const QStringView text = field(line, 1);
    // The locale's separator comes from the default QLocale and is accepted as well as '.'.
    const QString localePoint = QLocale().decimalPoint();
    // The lambda is declared to return int64_t so that `return fail()` type-checks; it always
    // throws.
    const auto fail = [&]() -> int64_t {
        throw ConversionError(QStringLiteral("'%1' is not a valid number of seconds (%2)")
                                  .arg(text.toString(), lineContext(line, lineNumber)));
    };
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    QString digits;  // significant digits; the point sits after `pointAt` of them
    qsizetype pointAt = -1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only ASCII digits are collected. Any other character ends the digit run, and the
        // exponent check below then rejects it unless it is 'e' or 'E'.
        if (c.isDigit() && c.unicode() < 0x80) {
            digits += c;
        } else if (pointAt < 0 && (c == QLatin1Char('.') || (!localePoint.isEmpty() && text.mid(i).startsWith(localePoint)))) {
            pointAt = digits.size();
            // A separator of several characters is skipped whole; the loop's own increment moves
            // past its last character.
            if (c != QLatin1Char('.'))
                i += localePoint.size() - 1;
        } else {
            break;
        }
    }
    // Text with no digits, such as "", "-", "." or "e3", is rejected.
    if (digits.isEmpty())
        return fail();
    if (pointAt < 0)
        pointAt = digits.size();
    // Anything after the number must be e or E followed by an integer from -100 to 100. The
    // exponent only moves the point.
    if (i < text.size()) {
        if (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E'))
            return fail();
        const auto exponent = quickDecimal(text.mid(i + 1));
        if (!exponent || *exponent > 100 || *exponent < -100)
            return fail();
        pointAt += *exponent;
    }
    // Milliseconds are the digits up to three places after the point.
    constexpr int64_t kCap = int64_t(1) << 40;  // far beyond 511 minutes
    int64_t milliseconds = 0;
    // Positions past the digits count as 0, and a point left of all digits leaves fewer places or
    // none. For example, "1.007" has digits "1007" and pointAt 1, giving 1, 0, 0, 7 = 1007.
    // "1.5e-2" has digits "15" and pointAt -1, giving 2 places = 15 ms. "1e-5" has pointAt -4, so
    // nothing is read and the result is 0.
    for (qsizetype d = 0; d < pointAt + 3; ++d) {
        const int digit = d >= 0 && d < digits.size() ? digits[d].unicode() - '0' : 0;
        // Clamping keeps each step within int64 even for a large exponent: 2^40 * 10 + 9 still
        // fits. The clamped value still exceeds 511 minutes, so AppendDelayWords writes the
        // longest delay.
        milliseconds = qMin(kCap, milliseconds * 10 + digit);
    }
    // A negative result is treated as 0 by AppendDelayWords.
    return negative ? -milliseconds : milliseconds;
}

// "mouseclick" codes 102..108: left, right and wheel click, the two side
// buttons, DPI up and DPI down. The clicks are a press and a release.
constexpr int kFirstMouseClick = KeyCodes::MouseLeftClick;
// The table is indexed by code minus kFirstMouseClick. Index 3 holds button 5 and index 4 holds
// button 4. A 0 in the second column marks a command of one word, and compile skips that 0.
constexpr std::array<std::array<uint16_t, 2>, 7> kMouseClicks{{
    {DeviceWord::MousePress | MouseBit::Left, DeviceWord::MouseRelease | MouseBit::Left},
    {DeviceWord::MousePress | MouseBit::Right, DeviceWord::MouseRelease | MouseBit::Right},
    {DeviceWord::MousePress | MouseBit::Middle, DeviceWord::MouseRelease | MouseBit::Middle},
    {DeviceWord::MousePress | MouseBit::Button5, DeviceWord::MouseRelease | MouseBit::Button5},
    {DeviceWord::MousePress | MouseBit::Button4, DeviceWord::MouseRelease | MouseBit::Button4},
    {DeviceWord::DpiUp, 0},
    {DeviceWord::DpiDown, 0},
}};

struct ComplexKey {
    // A 0 here marks the one entry that compile writes as the consumer press and release pair
    // instead of a chord.
    uint16_t modifier;  // modifier bit; 0 for the Open Explorer pair
    uint16_t key;
};

// Commands 109..125 in code order.
constexpr std::array<ComplexKey, 17> kComplexKeys{{
    {ModifierBit::LeftCtrl, 0x1B},     // Cut: X
    {ModifierBit::LeftCtrl, 0x06},     // Copy: C
    {ModifierBit::LeftCtrl, 0x19},     // Paste: V
    {ModifierBit::LeftCtrl, 0x1D},     // Undo: Z
    {ModifierBit::LeftCtrl, 0x04},     // select all: A
    {ModifierBit::LeftCtrl, 0x09},     // Find: F
    {ModifierBit::LeftCtrl, 0x11},     // New: N
    {ModifierBit::LeftCtrl, 0x13},     // Print: P
    {ModifierBit::LeftCtrl, 0x16},     // Save: S
    {ModifierBit::LeftWindows, 0x2B},  // switch windows: Tab
    {ModifierBit::LeftAlt, 0x3D},      // close window: F4
    {ModifierBit::LeftWindows, 0x0F},  // lock the computer: L
    {0, 0},                            // Open Explorer
    {ModifierBit::LeftWindows, 0x15},  // Run: R
    {ModifierBit::LeftWindows, 0x07},  // show desktop: D
    {ModifierBit::LeftCtrl, 0x4B},     // zoom in: Page Up
    {ModifierBit::LeftCtrl, 0x4E},     // zoom out: Page Down
}};

// Codes 224..231 are written as modifier-bit words, not key words.
bool isModifierKey(int code)
{
    return code >= ModifierBit::kFirstModifierKey && code <= ModifierBit::kLastModifierKey;
}

uint16_t modifierMask(int code)
{
    // For example, code 226 gives 1 << 2 = 0x04, which is LeftAlt. Callers pass only codes that
    // passed isModifierKey, so the shift stays within 0..7.
    return uint16_t(1u << (code - ModifierBit::kFirstModifierKey));
}

// `Put` is any callable taking a uint16_t. compile may be called for any number of lines, and
// terminate once at the end.
template <typename Put>
class LineCompiler {
public:
    explicit LineCompiler(Put put) : put_(put) {}

    void compile(QStringView rawLine, int lineNumber)
    {
        using namespace DeviceWord;
        // Trimming first means leading spaces or a CR left on the line do not turn field 0 into an
        // empty field.
        const QStringView line = trimControls(rawLine);
        const Command command = lookUpCommand(field(line, 0));
        switch (command) {
        // Empty lines, comments and unknown words produce no words and no error, and their
        // arguments are not parsed.
        case Command::Unknown:
            return;
        case Command::KeyDown:
        case Command::KeyUp: {
            const bool down = command == Command::KeyDown;
            // integerArgument may throw. Words already put for earlier lines then stay where they
            // were written.
            const int code = integerArgument(line, lineNumber);
            // A code beyond one byte has no word of its own; it would turn
            // into a word of another class.
            if (code < 0 || code > 0xFF)
                return;
            // For example, "KeyDown 225" gives 0x0700 | 0x02 = 0x0702, and "KeyDown 4" gives
            // 0x0104.
            if (isModifierKey(code))
                put_(uint16_t((down ? ModifierPress : ModifierRelease) | modifierMask(code)));
            else
                put_(uint16_t((down ? KeyPress : KeyRelease) | code));
            return;
        }
        case Command::WheelUp: put_(WheelUp); return;
        case Command::WheelDown: put_(WheelDown); return;
        case Command::LeftDown: put_(MousePress | MouseBit::Left); return;
        case Command::LeftUp: put_(MouseRelease | MouseBit::Left); return;
        case Command::RightDown: put_(MousePress | MouseBit::Right); return;
        case Command::RightUp: put_(MouseRelease | MouseBit::Right); return;
        case Command::MiddleDown: put_(MousePress | MouseBit::Middle); return;
        case Command::MiddleUp: put_(MouseRelease | MouseBit::Middle); return;
        case Command::Button4Down: put_(MousePress | MouseBit::Button4); return;
        case Command::Button4Up: put_(MouseRelease | MouseBit::Button4); return;
        case Command::Button5Down: put_(MousePress | MouseBit::Button5); return;
        case Command::Button5Up: put_(MouseRelease | MouseBit::Button5); return;
        case Command::MouseClick: {
            const int code = integerArgument(line, lineNumber);
            // A code outside the click table is skipped silently.
            if (code < kFirstMouseClick || code > KeyCodes::MouseDpiDown)
                return;
            // For example, the first code gives MousePress | Left = 0x0301, then MouseRelease |
            // Left = 0x0201.
            for (uint16_t word : kMouseClicks[size_t(code - kFirstMouseClick)])
                if (word != 0)
                    put_(word);
            return;
        }
        case Command::ComplexKey: {
            const int code = integerArgument(line, lineNumber);
            // Codes outside the complex-key table are skipped silently.
            if (code < KeyCodes::CommandCut || code > KeyCodes::CommandZoomOut)
                return;
            const ComplexKey& entry = kComplexKeys[size_t(code - KeyCodes::CommandCut)];
            if (entry.modifier == 0) {
                put_(OpenExplorerPress);
                put_(OpenExplorerRelease);
                return;
            }
            // The modifier is pressed first and released last so the key arrives inside the chord.
            // For example, Cut gives 0x0701, 0x011B, 0x001B, 0x0601.
            put_(uint16_t(ModifierPress | entry.modifier));
            put_(uint16_t(KeyPress | entry.key));
            put_(uint16_t(KeyRelease | entry.key));
            put_(uint16_t(ModifierRelease | entry.modifier));
            return;
        }
        case Command::Delay:
            putDelay(integerArgument(line, lineNumber));
            return;
        case Command::DelaySeconds:
            // secondsArgument returns int64 milliseconds, so very large values reach
            // AppendDelayWords without int truncation.
            putDelay(secondsArgument(line, lineNumber));
            return;
        }
    }

    void terminate(bool anyLines, int repeatType)
    {
        using namespace DeviceWord;
        // With no lines, End is written whatever the repeat type. A repeat type outside 1..5 with
        // lines appends no terminator.
        if (!anyLines || repeatType == RepeatType::PressOnce || repeatType == RepeatType::ReleaseOnce) {
            put_(End);
        } else if (repeatType == RepeatType::PressLoop || repeatType == RepeatType::ReleaseLoop) {
            put_(LoopMark);
            put_(LoopEnd);
        } else if (repeatType == RepeatType::HoldLoop) {
            put_(LoopEnd);
        }
    }

private:
    // The buffer is reused across delays and cleared each time, so the words of the previous delay
    // are not put again.
    void putDelay(int64_t milliseconds)
    {
        delay_.clear();
        AppendDelayWords(delay_, milliseconds);
        for (uint16_t word : delay_)
            put_(word);
    }

    Put put_;
    std::vector<uint16_t> delay_;
};

// Calls `handle` for each line of a script text, as SplitLines cuts it.
template <typename Handle>
void forEachLine(QStringView script, Handle handle)
{
    qsizetype begin = 0;
    int number = 0;
    while (begin < script.size()) {
        qsizetype end = begin;
        while (end < script.size() && script[end] != QLatin1Char('\r') && script[end] != QLatin1Char('\n'))
            ++end;
        handle(script.mid(begin, end - begin), ++number);
        // A CR directly followed by LF is consumed as one line end; a lone CR or LF ends a line by
        // itself.
        if (end < script.size() && script[end] == QLatin1Char('\r') && end + 1 < script.size()
            && script[end + 1] == QLatin1Char('\n'))
            ++end;
        begin = end + 1;
    }
}

template <typename Put>
void compileList(const QStringList& lines, int repeatType, Put put)
{
    LineCompiler<Put> compiler(put);
    // Line numbers in error messages start at 1.
    for (qsizetype i = 0; i < lines.size(); ++i)
        compiler.compile(lines[i], int(i + 1));
    // A non-empty list counts as having lines even if every line is unknown, so a loop type still
    // gets its loop terminator.
    compiler.terminate(!lines.isEmpty(), repeatType);
}

template <typename Put>
void compileText(QStringView script, int repeatType, Put put)
{
    LineCompiler<Put> compiler(put);
    bool anyLines = false;
    forEachLine(script, [&](QStringView line, int number) {
        anyLines = true;
        compiler.compile(line, number);
    });
    compiler.terminate(anyLines, repeatType);
}

}  // namespace

void AppendDelayWords(std::vector<uint16_t>& words, int64_t milliseconds)
{
    using namespace DeviceWord;
    // A negative delay becomes 0, which still writes the single word 0x1800.
    const int64_t d = qMax<int64_t>(0, milliseconds);
    // Below one second, the value fits the millisecond word: 999 gives 0x1BE7, still below the
    // seconds class 0x1C00.
    if (d < 1000) {
        words.push_back(uint16_t(DelayMilliseconds + d));
    } else if (d < 60000) {
        // For example, 1500 ms gives 0x1C01 and then 0x1800 + 500 = 0x19F4. A whole number of
        // seconds writes one word.
        words.push_back(uint16_t(DelaySeconds + d / 1000));
        if (d % 1000 != 0)
            words.push_back(uint16_t(DelayMilliseconds + d % 1000));
    } else if (d / 60000 > kMaxDelayMinutes) {
        // More minutes than the word holds would spill into the class bits.
        words.push_back(DelayLongest);
    } else {
        // From one minute up, milliseconds are dropped. For example, 90,500 ms gives 0x1E01 and
        // then 0x1C1E for 30 s. The 500 ms are lost.
        words.push_back(uint16_t(DelayMinutes + d / 60000));
        if (d % 60000 != 0)
            words.push_back(uint16_t(DelaySeconds + (d % 60000) / 1000));
    }
}

void CompileMacro(TProfileEncode& encoder, const QStringList& lines, int repeatType)
{
    // The sink writes each word through the encoder, which holds the write position.
    compileList(lines, repeatType, [&encoder](uint16_t word) { encoder.AppendMacroWord(word); });
}

void CompileMacroText(TProfileEncode& encoder, QStringView script, int repeatType)
{
    compileText(script, repeatType, [&encoder](uint16_t word) { encoder.AppendMacroWord(word); });
}

std::vector<uint16_t> CompileMacroWords(const QStringList& lines, int repeatType)
{
    std::vector<uint16_t> words;
    // The same compiling, with the words collected in order into a vector instead of written into
    // an image.
    compileList(lines, repeatType, [&words](uint16_t word) { words.push_back(word); });
    return words;
}

std::vector<uint16_t> CompileMacroTextWords(QStringView script, int repeatType)
{
    std::vector<uint16_t> words;
    compileText(script, repeatType, [&words](uint16_t word) { words.push_back(word); });
    return words;
}
