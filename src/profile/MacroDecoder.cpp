/*
 * Reads a button's macro back out of an image as script lines and a repeat type. ButtonMacroOffset
 * follows the jump word in the button slot to a three-word far-address record. It turns that
 * device address into an image offset. WordDecoder walks the words from there, turning each action
 * word or delay run into lines. It stops at End or LoopEnd, or when the next word would leave the
 * image. executionMode combines the two slot words with that end word into a repeat type.
 * DecodedMacroFile joins the lines with CR LF, the line end that CompileMacroText splits at.
 */
#include "profile/MacroDecoder.h"

#include "profile/DeviceWords.h"
#include "profile/MacroCompiler.h"

using ImageLayout::kImageSize;

namespace {

constexpr int kOpenExplorerCode = 121;
constexpr int kNoObjectCode = 256;  // object of a delay-only step

// Only these two words stop decoding. LoopMark is neither an end nor a delay, so action skips it
// without a line.
bool isEndWord(uint16_t word)
{
    return word == DeviceWord::End || word == DeviceWord::LoopEnd;
}

bool isDelayWord(uint16_t word)
{
    // Any word with both 0x1800 bits set counts, so seconds (0x1C00) and minutes (0x1E00) words
    // are delay words too.
    return (word & DeviceWord::DelayMilliseconds) == DeviceWord::DelayMilliseconds;
}

bool hasJumpByte(uint16_t word)
{
    return (word >> 8) == (DeviceWord::Jump >> 8);
}

// The mode and record tests take any word with the top three bits set.
bool isJump(uint16_t word)
{
    return (word & DeviceWord::Jump) == DeviceWord::Jump;
}

bool wordInside(int offset)
{
    // Both bytes of the word must lie inside the image, so 73,726 is the last offset accepted.
    return offset >= 0 && offset + 1 < kImageSize;
}

enum class DelayKind { Minutes, Seconds, Milliseconds };

DelayKind delayKind(uint16_t word)
{
    // Minutes are tested first because the minutes pattern contains the seconds bits, and both
    // contain the millisecond bits. For example, 0x1C05 fails the minutes test and is Seconds.
    if ((word & DeviceWord::DelayMinutes) == DeviceWord::DelayMinutes)
        return DelayKind::Minutes;
    if ((word & DeviceWord::DelaySeconds) == DeviceWord::DelaySeconds)
        return DelayKind::Seconds;
    return DelayKind::Milliseconds;
}

// Whole milliseconds as seconds in the shortest decimal form: 1.5, 90, 1.005.
QString secondsText(int64_t milliseconds)
{
    // For example, 1500 gives "1" plus "500" trimmed to "5", which is "1.5". 1005 keeps "005".
    // 90,000 has no fraction and gives "90".
    QString text = QString::number(milliseconds / 1000);
    if (const int64_t fraction = milliseconds % 1000) {
        QString digits = QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return text;
}

class WordDecoder {
public:
    // Only a reference to the image is kept, so the image must outlive the decoder.
    WordDecoder(const DeviceImage& image, int start) : image_(image), start_(start) {}

    // Decodes up to the end word; returns the end word, nullopt when the
    // image ended first.
    std::optional<uint16_t> run(QStringList& lines)
    {
        int t = start_;
        if (!wordInside(t))
            return std::nullopt;
        // A macro whose first word is an end word yields no lines.
        if (isEndWord(image_.word(t)))
            return image_.word(t);
        for (;;) {
            // Each handler returns the offset of the last word it consumed, so the next word is
            // read 2 bytes after that.
            t = isDelayWord(image_.word(t)) ? delay(t, lines) : action(t, lines);
            const int next = t + 2;
            if (!wordInside(next))
                return std::nullopt;
            if (isEndWord(image_.word(next)))
                return image_.word(next);
            t = next;
        }
    }

private:
    // One delay is at most one word of each kind, minutes before seconds
    // before milliseconds. Returns the offset of its last word.
    int delay(int t, QStringList& lines)
    {
        int64_t total = 0;
        bool inSeconds = false;
        int last = t;
        std::optional<DelayKind> previous;
        // A word of the same or an earlier kind ends the run and starts the next delay. For
        // example, 0x1E01 then 0x1C1E total 90,000, but 0x1803 then 0x1805 are two delays.
        for (int u = t; wordInside(u) && isDelayWord(image_.word(u)); u += 2) {
            const uint16_t word = image_.word(u);
            const DelayKind kind = delayKind(word);
            if (previous && kind <= *previous)
                break;
            switch (kind) {
            // Minutes and seconds keep 9 bits and milliseconds 10. For example, 0x1FFF gives 511
            // minutes = 30,660,000 ms.
            case DelayKind::Minutes: total += int64_t(word & 0x1FF) * 60000; inSeconds = true; break;
            case DelayKind::Seconds: total += int64_t(word & 0x1FF) * 1000; inSeconds = true; break;
            case DelayKind::Milliseconds: total += word & 0x3FF; break;
            }
            previous = kind;
            last = u;
        }
        // A delay straight after another one inside the macro is the delay
        // step of the editor, which it writes as a SetDelay line.
        if (t > start_ && isDelayWord(image_.word(t - 2))) {
            lines << QStringLiteral("SetDelay %1 1").arg(kNoObjectCode);
            lines << QStringLiteral("Delay %1").arg(total);
        } else if (inSeconds) {
            // Any minutes or seconds word makes a DelayS line, because DelayS reads back into the
            // same words.
            lines << QStringLiteral("DelayS ") + secondsText(total);
        } else {
            lines << QStringLiteral("Delay %1").arg(total);
        }
        return last;
    }

    static void modifierLines(const char* action, uint16_t mask, QStringList& lines)
    {
        // Each set bit becomes its own line, lowest bit first, with bit i as key 224 + i. For
        // example, mask 0x05 gives keys 224 and 226.
        for (int i = 0; i < 8; ++i)
            if (mask & (1 << i))
                lines << QStringLiteral("%1 %2 1").arg(QLatin1String(action)).arg(ModifierBit::kFirstModifierKey + i);
    }

    int action(int t, QStringList& lines)
    {
        using namespace DeviceWord;
        const uint16_t word = image_.word(t);
        const uint16_t low = word & 0xFF;
        // Key and modifier words are matched by class byte, so any low byte decodes. The remaining
        // words must match exactly.
        switch (word & 0xFF00) {
        case KeyPress: lines << QStringLiteral("KeyDown %1 1").arg(low); return t;
        case ModifierPress: modifierLines("KeyDown", low, lines); return t;
        case KeyRelease: lines << QStringLiteral("KeyUp %1 1").arg(low); return t;
        case ModifierRelease: modifierLines("KeyUp", low, lines); return t;
        default: break;
        }
        // Command words compile without regard to case, so the spelling of these line words does
        // not change what they compile to. Words not listed, such as LoopMark or the DPI and
        // profile commands, produce no line.
        switch (word) {
        case WheelUp: lines << QStringLiteral("WheelUp 1"); break;
        case WheelDown: lines << QStringLiteral("WheelDown 1"); break;
        case MousePress | MouseBit::Left: lines << QStringLiteral("LeftDown 1"); break;
        case MouseRelease | MouseBit::Left: lines << QStringLiteral("LeftUp 1"); break;
        case MousePress | MouseBit::Right: lines << QStringLiteral("RightDown 1"); break;
        case MouseRelease | MouseBit::Right: lines << QStringLiteral("RightUp 1"); break;
        case MousePress | MouseBit::Middle: lines << QStringLiteral("MiddleDown 1"); break;
        case MouseRelease | MouseBit::Middle: lines << QStringLiteral("MiddleUp 1"); break;
        case MousePress | MouseBit::Button4: lines << QStringLiteral("Button4down 1"); break;
        case MouseRelease | MouseBit::Button4: lines << QStringLiteral("Button4Up 1"); break;
        case MousePress | MouseBit::Button5: lines << QStringLiteral("Button5Down 1"); break;
        case MouseRelease | MouseBit::Button5: lines << QStringLiteral("Button5Up 1"); break;
        case OpenExplorerPress:
            // The compiler writes the command as this pair; as a command line
            // it compiles back to the same words rather than to key 121.
            if (wordInside(t + 2) && image_.word(t + 2) == OpenExplorerRelease) {
                lines << QStringLiteral("ComplexKey %1 1").arg(kOpenExplorerCode);
                // The pair is consumed together, so the release word's offset is returned as the
                // last word used.
                return t + 2;
            }
            lines << QStringLiteral("KeyDown %1 1").arg(kOpenExplorerCode);
            break;
        case OpenExplorerRelease: lines << QStringLiteral("KeyUp %1 1").arg(kOpenExplorerCode); break;
        default: break;
        }
        return t;
    }

    const DeviceImage& image_;
    int start_;
};

int executionMode(uint16_t press, uint16_t release, std::optional<uint16_t> end)
{
    // The tests run in this order. Since End is tested first, the hold case is reached only when
    // the end word is LoopEnd or the image ran out. Anything unmatched gives 0.
    if (isJump(press) && end == DeviceWord::End)
        return RepeatType::PressOnce;
    if (isJump(release) && end == DeviceWord::End)
        return RepeatType::ReleaseOnce;
    if (isJump(press) && release == DeviceWord::End)
        return RepeatType::HoldLoop;
    if (isJump(press) && end == DeviceWord::LoopEnd)
        return RepeatType::PressLoop;
    if (isJump(release) && end == DeviceWord::LoopEnd)
        return RepeatType::ReleaseLoop;
    return 0;
}

}  // namespace

std::optional<int> ButtonMacroOffset(const DeviceImage& image, int profile, int button)
{
    const int slot = ImageLayout::ButtonSlotOffset(profile, button);
    const uint16_t press = image.word(slot);
    const uint16_t release = image.word(slot + 2);
    // Without a 0xE0 high byte in either slot word, the button has no macro.
    if (!hasJumpByte(press) && !hasJumpByte(release))
        return std::nullopt;
    // The low byte of the jump word is the distance from the word holding it to the record. For
    // example, press 0xE070 at slot 0x090 points to 0x100, the first far-address slot.
    const int record = isJump(press) ? slot + (press & 0xFF) : slot + 2 + (release & 0xFF);
    // The record's three words give the high, middle and low address bytes in that order. For
    // example, 0xE400, 0xE3E2, 0xE200 give 0xE200, which minus 0xD800 is offset 0xA00, the macro
    // area.
    const int address = ((image.word(record) & 0xFF) << 16) | ((image.word(record + 2) & 0xFF) << 8)
                        | (image.word(record + 4) & 0xFF);
    return address - ImageLayout::kBaseAddress;
}

std::optional<DecodedMacro> DecodeButtonMacro(const DeviceImage& image, int profile, int button)
{
    const auto start = ButtonMacroOffset(image, profile, button);
    if (!start)
        return std::nullopt;
    DecodedMacro macro;
    // When the image ends before an end word, `end` is nullopt and the lines decoded so far are
    // kept.
    const std::optional<uint16_t> end = WordDecoder(image, *start).run(macro.lines);
    const int slot = ImageLayout::ButtonSlotOffset(profile, button);
    macro.mode = executionMode(image.word(slot), image.word(slot + 2), end);
    return macro;
}

int FindRapidFireKey(const DeviceImage& image, int profile, int button)
{
    const auto start = ButtonMacroOffset(image, profile, button);
    // Returns the low byte of the macro's first word, or 0 when the button has no macro.
    return start ? image.word(*start) & 0xFF : 0;
}

SdbMacro DecodedMacroFile(const DecodedMacro& macro)
{
    SdbMacro file;
    file.RepeatType = macro.mode;
    // Joining with CR LF gives a text that CompileMacroText splits back into the same lines.
    file.Syntax = macro.lines.join(QStringLiteral("\r\n"));
    return file;
}
