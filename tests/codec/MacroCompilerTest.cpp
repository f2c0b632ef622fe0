/*
 * Checks the compiler that turns macro script lines into 16-bit device words, compared as hex text
 * through HexWords. The cases cover each command's words, how delays split into range words, key
 * codes limited to one byte, reading decimal seconds under different locales, errors that name the
 * line, and the terminator chosen by repeat type and line count. The last case compiles into an
 * encoder's image at its next macro offset and checks that words past the image end are dropped
 * while the offset still advances.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "codec/CodecFixtures.h"
#include "profile/MacroCompiler.h"
#include "settings/Errors.h"

namespace {

struct LinesCase {
    QStringList lines;
    // Hex words separated by single spaces, as HexWords prints them.
    std::string words;  // without the terminator
};

// Type 0 has no terminator, so the words of the lines show alone.
std::string wordsOf(const QStringList& lines)
{
    // Holds only for non-empty lists: an empty list still gets "1202" under type 0, as the
    // terminator test shows.
    return HexWords(CompileMacroWords(lines, 0));
}

TEST(MacroCompiler, CompilesEachCommandToItsWords)
{
    // Commands are case-insensitive and surrounding blanks are ignored; the last two rows show
    // unknown or unsupported lines compiling to nothing instead of raising an error.
    const LinesCase cases[] = {
        {{"KeyDown 4 0 1"}, "0104"},
        {{"keyup 4"}, "0004"},
        {{"keydown 225"}, "0702"},
        {{"keyup 231"}, "0680"},
        {{"keydown 224 1"}, "0701"},
        {{"\tKEYDOWN 41 3 1 \t"}, "0129"},
        {{"wheelup 1", "WheelDown 1"}, "1216 1217"},
        {{"leftdown", "leftup", "rightdown", "rightup", "middledown", "middleup"}, "0301 0201 0302 0202 0304 0204"},
        {{"Button4down 1", "Button4Up 1", "Button5Down 1", "Button5Up 1"}, "0310 0210 0308 0208"},
        {{"mouseclick 102", "mouseclick 103", "mouseclick 104"}, "0301 0201 0302 0202 0304 0204"},
        {{"mouseclick 105"}, "0308 0208"},
        {{"mouseclick 106"}, "0310 0210"},
        {{"mouseclick 107", "mouseclick 108"}, "1223 1221"},
        {{"complexkey 110"}, "0701 0106 0006 0601"},
        {{"complexkey 109"}, "0701 011B 001B 0601"},
        {{"complexkey 118"}, "0708 012B 002B 0608"},
        {{"complexkey 119"}, "0704 013D 003D 0604"},
        {{"complexkey 121"}, "0E23 0A23"},
        {{"complexkey 125"}, "0701 014E 004E 0601"},
        {{"SetDelay 256 1", "Delay 40"}, "1828"},
        {{"setdelay 256 1", "", "  ", "jump 5", "leftclick 1"}, ""},
        {{"mouseclick 101", "mouseclick 109", "complexkey 108", "complexkey 126"}, ""},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(wordsOf(c.lines), c.words) << c.lines.join(QLatin1String(" | ")).toStdString();
}

TEST(MacroCompiler, EncodesDelaysByRange)
{
    // A delay splits into up to two words by range; for example 90500 ms is 1 minute and 30 s,
    // giving 1E01 then 1C1E with 0x1E = 30, and "delays 1E3" is 1000 s, 16 min 40 s, giving 1E10
    // 1C28. Negative values become 0, and large ones cap at 1FFF.
    const LinesCase cases[] = {
        {{"delay 0"}, "1800"},
        {{"delay 999"}, "1BE7"},
        {{"delay 1000"}, "1C01"},
        {{"delay 1500"}, "1C01 19F4"},
        {{"delay 59999"}, "1C3B 1BE7"},
        {{"delay 60000"}, "1E01"},
        {{"delay 90500"}, "1E01 1C1E"},
        {{"delay 30660000"}, "1FFF"},        // 511 minutes, the most a word holds
        {{"delay 30719999"}, "1FFF 1C3B"},
        {{"delay 30720000"}, "1FFF"},        // 512 minutes must not spill into the class bits
        {{"delay 2147483647"}, "1FFF"},
        {{"delay -5"}, "1800"},
        {{"DelayS 1.5"}, "1C01 19F4"},
        {{"delays 0.0129"}, "180C"},
        {{"delays 1.007"}, "1C01 1807"},     // exact: binary floating point would give 1,006 ms
        {{"delays 90"}, "1E01 1C1E"},
        {{"delays .5"}, "19F4"},
        {{"delays 2e-3"}, "1802"},
        {{"delays 1E3"}, "1E10 1C28"},
        {{"delays -1"}, "1800"},
        {{"delays 99999999999999"}, "1FFF"},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(wordsOf(c.lines), c.words) << c.lines.join(QLatin1String(" | ")).toStdString();
}

TEST(MacroCompiler, KeyCodesBeyondOneByteCompileToNothing)
{
    // Codes outside 0 to 255 are silently dropped, not reported.
    EXPECT_EQ(wordsOf({"keydown 256", "keyup 300", "keydown -1", "keyup 65535"}), "");
    EXPECT_EQ(wordsOf({"keydown 255"}), "01FF");
}

TEST(MacroCompiler, SecondsReadAPointAndTheLocalesSeparator)
{
    // The default locale is restored at the end; EXPECT failures do not leave the test early, so
    // the restore always runs.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(wordsOf({"delays 1,5"}), "1C01 19F4");
    EXPECT_EQ(wordsOf({"delays 1.5"}), "1C01 19F4");
    QLocale::setDefault(QLocale::c());
    // Under the C locale only the point is a separator, so the comma makes the line malformed.
    EXPECT_THROW(wordsOf({"delays 1,5"}), ConversionError);
    QLocale::setDefault(previous);
}

TEST(MacroCompiler, MalformedArgumentsThrowConversionError)
{
    // Among these, a doubled inner space is rejected though leading and trailing blanks are
    // accepted, and a delay too large to read is an error while 2147483647 is capped.
    const char* const lines[] = {"delay 12.5", "keydown", "keydown x", "keyup 4a", "KEYDOWN  4", "mouseclick",
                                 "complexkey one", "delay 99999999999", "delays", "delays abc", "delays 1.2.3",
                                 "delays 1e"};
    for (const char* line : lines)
        EXPECT_THROW(CompileMacroWords({QLatin1String(line)}, 1), ConversionError) << line;
}

TEST(MacroCompiler, ConversionErrorNamesTheLine)
{
    try {
        CompileMacroWords({"keydown 4", "delay 12.5"}, 1);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("line 2"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QLatin1String("12.5"))) << error.message().toStdString();
    }
}

TEST(MacroCompiler, TerminatorFollowsLinesAndRepeatType)
{
    struct Case {
        QStringList lines;
        int repeatType;
        std::string words;
    };
    // An empty list always ends with 1202; otherwise types 1 and 2 end with 1202, 3 and 4 with
    // 1203 1201, 5 with 1201, and 6 with nothing.
    const Case cases[] = {
        {{}, 1, "1202"},
        {{}, 3, "1202"},
        {{}, 5, "1202"},
        {{}, 0, "1202"},
        {{"leftdown"}, 1, "0301 1202"},
        {{"leftdown"}, 2, "0301 1202"},
        {{"leftdown"}, 3, "0301 1203 1201"},
        {{"leftdown"}, 4, "0301 1203 1201"},
        {{"leftdown"}, 5, "0301 1201"},
        {{"leftdown"}, 6, "0301"},
        {{"setdelay 256 1"}, 3, "1203 1201"},  // lines that compile to nothing still count
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexWords(CompileMacroWords(c.lines, c.repeatType)), c.words)
            << c.lines.join(QLatin1String(" | ")).toStdString() << " type " << c.repeatType;
}

TEST(MacroCompiler, ScriptTextSplitsLikeALineList)
{
    // CRLF, LF and CR each end a line; type 5 adds only 1201.
    EXPECT_EQ(HexWords(CompileMacroTextWords(u"keydown 4\r\nkeyup 4\nwheelup\rwheeldown\r\n", 5)),
              "0104 0004 1216 1217 1201");
    EXPECT_EQ(HexWords(CompileMacroTextWords(u"", 3)), "1202");
    // Empty text gives no lines, but "\r\n" gives one empty line, which is enough for the type-3
    // ending.
    EXPECT_EQ(HexWords(CompileMacroTextWords(u"\r\n", 3)), "1203 1201");
    EXPECT_EQ(HexWords(CompileMacroTextWords(u"leftdown\n\nleftup", 1)), "0301 0201 1202");
}

TEST(MacroCompiler, WritesAtTheEncodersOffsetAndNeverPastTheImage)
{
    TProfileEncode encoder;
    encoder.nextMacroOffset = 0x0A00;
    CompileMacro(encoder, {"keydown 4", "delay 1500"}, 1);
    // Each word takes two bytes, so four words move the offset from 0x0A00 to 0x0A08; the word
    // after stays FFFF, as in an unwritten image.
    EXPECT_EQ(HexWords(ImageWords(encoder.image, 0x0A00, 5)), "0104 1C01 19F4 1202 FFFF");
    EXPECT_EQ(encoder.nextMacroOffset, 0x0A08);

    encoder.nextMacroOffset = 0x11FFC;
    const DeviceImage before = encoder.image;
    CompileMacro(encoder, {"keydown 4", "keyup 4", "leftdown", "leftup"}, 3);
    // Six words (four lines plus the type-3 ending) advance the offset by 12 bytes, though only
    // the first two fit before the end of the image.
    EXPECT_EQ(encoder.nextMacroOffset, 0x11FFC + 2 * 6);
    EXPECT_EQ(HexWords(ImageWords(encoder.image, 0x11FFC, 2)), "0104 0004");
    EXPECT_EQ(encoder.image.bytes().size(), before.bytes().size());
    // The image keeps its size, and nothing before the write offset changes.
    EXPECT_EQ(encoder.image.bytes().left(0x11FFC), before.bytes().left(0x11FFC));
}

}  // namespace
