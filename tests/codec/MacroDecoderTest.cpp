#include <gtest/gtest.h>

#include "codec/CodecFixtures.h"
#include "profile/MacroCompiler.h"
#include "profile/MacroDecoder.h"

namespace {

using namespace ImageLayout;

// An image whose profile p button b holds a macro of the given type, its
// words replaced by `words` (which bring their own end word).
DeviceImage imageWithWords(const std::vector<uint16_t>& words, int type = 1, int p = 0, int b = 0)
{
    SdbProfileSet set = DefaultProfileSet();
    set[p].triggers[b].Simulator = SimulatorCode::Macro;
    set[p].triggers[b].Object = type;
    TProfileEncode encoder = EncodeSet(set);
    for (size_t i = 0; i < words.size(); ++i)
        encoder.image.setWord(kMacroArea + 2 * int(i), words[i]);
    return encoder.image;
}

// An image whose profile p button b holds the compiled script.
DeviceImage imageWithScript(const QString& script, int type = 1, int p = 0, int b = 0)
{
    SdbProfileSet set = DefaultProfileSet();
    set[p].triggers[b].Simulator = SimulatorCode::Macro;
    set[p].triggers[b].Object = type;
    set[p].triggers[b].MacroPath = QStringLiteral("macro");
    return EncodeSet(set, DefaultNames(), [script](const QString&) { return script; }).image;
}

QStringList decodedLines(const DeviceImage& image, int p = 0, int b = 0)
{
    const auto macro = DecodeButtonMacro(image, p, b);
    EXPECT_TRUE(macro.has_value());
    return macro ? macro->lines : QStringList();
}

TEST(MacroDecoder, WordsToScriptLines)
{
    struct Case {
        std::vector<uint16_t> words;
        QStringList lines;
    };
    const Case cases[] = {
        {{0x0104, 0x0004, 0x01E3}, {"KeyDown 4 1", "KeyUp 4 1", "KeyDown 227 1"}},
        {{0x0701, 0x0680}, {"KeyDown 224 1", "KeyUp 231 1"}},
        {{0x0705}, {"KeyDown 224 1", "KeyDown 226 1"}},  // several modifiers at once, one line each
        {{0x0701, 0x0106, 0x0006, 0x0601, 0x180C}, {"KeyDown 224 1", "KeyDown 6 1", "KeyUp 6 1", "KeyUp 224 1", "Delay 12"}},
        {{0x1216, 0x1217}, {"WheelUp 1", "WheelDown 1"}},
        {{0x0301, 0x0201, 0x0302, 0x0202, 0x0304, 0x0204},
         {"LeftDown 1", "LeftUp 1", "RightDown 1", "RightUp 1", "MiddleDown 1", "MiddleUp 1"}},
        {{0x0310, 0x0210, 0x0308, 0x0208}, {"Button4down 1", "Button4Up 1", "Button5Down 1", "Button5Up 1"}},
        {{0x0E23, 0x0A23}, {"ComplexKey 121 1"}},
        {{0x0E23, 0x0104, 0x0A23}, {"KeyDown 121 1", "KeyDown 4 1", "KeyUp 121 1"}},
        {{0x1223, 0x1221, 0x1203, 0x0CCD, 0x0305, 0x1208}, {}},  // unknown words are dropped
        {{0x0301, 0x1C01, 0x19F4}, {"LeftDown 1", "DelayS 1.5"}},
        {{0x0301, 0x180C, 0x1C02}, {"LeftDown 1", "Delay 12", "SetDelay 256 1", "Delay 2000"}},
        {{0x0301, 0x1E01, 0x1C1E}, {"LeftDown 1", "DelayS 90"}},
        {{0x0301, 0x1C01, 0x1807}, {"LeftDown 1", "DelayS 1.007"}},
        {{0x0301, 0x1FFF}, {"LeftDown 1", "DelayS 30660"}},
        {{0x0301, 0x1BE7}, {"LeftDown 1", "Delay 999"}},
        {{0x1C02, 0x0301}, {"DelayS 2", "LeftDown 1"}},  // a leading delay has no delay before it
        // Back-to-back delays that form one sequence merge; minutes with
        // milliseconds then lose the milliseconds when compiled again.
        {{0x0301, 0x1E01, 0x1805}, {"LeftDown 1", "DelayS 60.005"}},
        {{0x0301, 0x1C01, 0x1800}, {"LeftDown 1", "DelayS 1"}},
        // "delay 120500" compiles to 2 minutes and 0 seconds; 120 s compiles
        // back without the zero word.
        {{0x0301, 0x1E02, 0x1C00}, {"LeftDown 1", "DelayS 120"}},
        // A later delay of an earlier kind starts a new sequence.
        {{0x0301, 0x1805, 0x1E01, 0x1C1E}, {"LeftDown 1", "Delay 5", "SetDelay 256 1", "Delay 90000"}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> words = c.words;
        words.push_back(0x1202);
        EXPECT_EQ(decodedLines(imageWithWords(words)), c.lines) << HexWords(c.words);
    }
}

TEST(MacroDecoder, ExecutionModeFromSlotAndEndWord)
{
    for (int type = RepeatType::PressOnce; type <= RepeatType::HoldLoop; ++type) {
        const auto macro = DecodeButtonMacro(imageWithScript(QStringLiteral("LeftDown 1 1\r\nDelay 12"), type, 2, 4), 2, 4);
        ASSERT_TRUE(macro.has_value()) << type;
        EXPECT_EQ(macro->mode, type);
        EXPECT_EQ(macro->lines, QStringList({"LeftDown 1", "Delay 12"})) << type;
    }
}

TEST(MacroDecoder, RecordOfAReleaseTypeIsFoundFromTheReleaseWord)
{
    const DeviceImage image = imageWithScript(QStringLiteral("keydown 5"), RepeatType::ReleaseOnce, 2, 4);
    EXPECT_EQ(image.word(0xD8), 0x1224);
    const auto offset = ButtonMacroOffset(image, 2, 4);
    ASSERT_TRUE(offset.has_value());
    EXPECT_EQ(*offset, kMacroArea);
    EXPECT_EQ(decodedLines(image, 2, 4), QStringList({"KeyDown 5 1"}));
}

TEST(MacroDecoder, SlotWithoutJumpHoldsNoMacro)
{
    const DeviceImage image = EncodeSet(DefaultProfileSet()).image;
    for (int p = 0; p < kProfileCount; ++p)
        for (int b = 0; b < kButtonCount; ++b)
            EXPECT_FALSE(DecodeButtonMacro(image, p, b).has_value()) << p << "/" << b;
    EXPECT_EQ(FindRapidFireKey(image, 0, 0), 0);
}

TEST(MacroDecoder, EmptyMacroGivesNoLines)
{
    const auto once = DecodeButtonMacro(imageWithScript(QString(), RepeatType::PressLoop), 0, 0);
    ASSERT_TRUE(once.has_value());
    EXPECT_TRUE(once->lines.isEmpty());
    EXPECT_EQ(once->mode, RepeatType::PressOnce);  // an empty macro ends with 1202 whatever its type
}

TEST(MacroDecoder, StopsAtTheImageEndAndAtRecordsOutsideIt)
{
    // No end word before the end of the image.
    DeviceImage image = imageWithWords({});
    for (int offset = kMacroArea; offset < kImageSize; offset += 2)
        image.setWord(offset, 0x0104);
    const auto macro = DecodeButtonMacro(image, 0, 0);
    ASSERT_TRUE(macro.has_value());
    EXPECT_EQ(macro->lines.size(), (kImageSize - kMacroArea) / 2);
    EXPECT_EQ(macro->mode, 0);

    // A record that points below the image, and one above it.
    for (const auto& [wordOffset, word] : {std::pair{2, uint16_t(0xE300)}, std::pair{0, uint16_t(0xE4FF)}}) {
        DeviceImage outside = imageWithWords({0x0104, 0x1202}, RepeatType::HoldLoop);
        outside.setWord(FarAddressSlotOffset(0, 0) + wordOffset, word);
        const auto lost = DecodeButtonMacro(outside, 0, 0);
        ASSERT_TRUE(lost.has_value());
        EXPECT_TRUE(lost->lines.isEmpty());
        EXPECT_EQ(lost->mode, RepeatType::HoldLoop);  // from the slot words alone
    }
}

TEST(MacroDecoder, RapidFireKeyIsTheLowByteOfTheFirstWord)
{
    SdbProfileSet set = DefaultProfileSet();
    set[1].triggers[2].Simulator = SimulatorCode::RapidFire;
    set[1].triggers[2].Object = 3004;
    set[3].triggers[6].Simulator = SimulatorCode::RapidFire;
    set[3].triggers[6].Object = 5029;
    const DeviceImage image = EncodeSet(set).image;
    EXPECT_EQ(FindRapidFireKey(image, 1, 2), 4);
    EXPECT_EQ(FindRapidFireKey(image, 3, 6), 29);
    EXPECT_EQ(FindRapidFireKey(image, 1, 3), 0);
}

TEST(MacroDecoder, MacroFileJoinsLinesWithCrLf)
{
    const SdbMacro file = DecodedMacroFile({{"KeyDown 4 1", "Delay 12"}, RepeatType::ReleaseLoop});
    EXPECT_EQ(file.Syntax, QStringLiteral("KeyDown 4 1\r\nDelay 12"));
    EXPECT_EQ(file.RepeatType, RepeatType::ReleaseLoop);
    EXPECT_TRUE(file.Major.isEmpty() && file.Description.isEmpty() && file.Comment.isEmpty() && file.CPIRemark.isEmpty());
}

}  // namespace
