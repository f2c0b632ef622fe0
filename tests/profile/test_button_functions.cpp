// The functions of the Button page's list entries.
#include <gtest/gtest.h>

#include "profile/ButtonFunctions.h"
#include "profile/Db_profilecontent.h"

namespace {

// Pairs a Button page list entry number with the function it must produce.
struct Direct {
    int entry;
    SButtonFunction function;
};

// The entry number carries its group. Entries 1 to 13 give {entry, 1}. Entries 91 to 912 give {9,
// digits after the 9}. Entries 111 to 118 give {11, last digit minus one}, so 116 is {11, 5}.
// Entries 121 to 128 give {12, last digit}.
const Direct kDirect[] = {
    {1, {1, 1, QStringLiteral("Disable")}},
    {2, {2, 1, QStringLiteral("Left click")}},
    {3, {3, 1, QStringLiteral("Right click")}},
    {4, {4, 1, QStringLiteral("Mouse wheel click")}},
    {5, {5, 1, QStringLiteral("IE backward")}},
    {6, {6, 1, QStringLiteral("IE forward")}},
    {13, {13, 1, QStringLiteral("Sensor on/off")}},
    {91, {9, 1, QStringLiteral("Web browser")}},
    {94, {9, 4, QStringLiteral("Play/Pause")}},
    {99, {9, 9, QStringLiteral("Volume down")}},
    {910, {9, 10, QStringLiteral("Mute")}},
    {912, {9, 12, QStringLiteral("My Computer")}},
    {111, {11, 0, QStringLiteral("Profile 0")}},
    {116, {11, 5, QStringLiteral("previous profile")}},
    {118, {11, 7, QStringLiteral("Profile cycle [-]")}},
    {121, {12, 1, QStringLiteral("DPI level 1")}},
    {125, {12, 5, QStringLiteral("DPI [+]")}},
    {128, {12, 8, QStringLiteral("DPI cycle [-]")}},
};

TEST(ButtonFunctions, DirectEntriesGiveTheirFunction)
{
    for (const Direct& d : kDirect)
        EXPECT_EQ(DirectButtonFunction(d.entry), d.function) << d.entry;
}

TEST(ButtonFunctions, DialogAndUnknownEntriesGiveNoDirectFunction)
{
    // Includes the numbers just outside each group, such as 90, 110, 119, 120, 129 and 913, and
    // the bare group numbers 9 to 12.
    for (int entry : {0, 7, 8, 9, 10, 11, 12, 14, 90, 100, 101, 105, 106, 110, 119, 120, 129, 913})
        EXPECT_FALSE(DirectButtonFunction(entry).has_value()) << entry;
}

TEST(ButtonFunctions, PositionFunctionsFollowTheMouse)
{
    const SButtonFunction expected[] = {
        {2, 1, QStringLiteral("Left click")},  {3, 1, QStringLiteral("Right click")},
        {4, 1, QStringLiteral("Mouse wheel click")}, {5, 1, QStringLiteral("IE backward")},
        {6, 1, QStringLiteral("IE forward")},  {12, 5, QStringLiteral("DPI [+]")},
        {12, 6, QStringLiteral("DPI [-]")},
    };
    // expected holds one function per button position, indexed by that position.
    for (int button = 0; button < kButtonCount; ++button)
        EXPECT_EQ(PositionButtonFunction(button), expected[button]) << button;
}

TEST(ButtonFunctions, MouseRapidFire)
{
    // The value is (entry − 90) × 1,000,000 + count, so 103 with 7 gives 13,000,007; the name is
    // that of direct entry (entry − 99), here entry 4.
    EXPECT_EQ(RapidFireMouseFunction(103, 7), (SButtonFunction{10, 13000007, QStringLiteral("Mouse wheel click")}));
    EXPECT_EQ(RapidFireMouseFunction(102, 5)->value, 12000005);
    EXPECT_EQ(RapidFireMouseFunction(104, 1)->english, QStringLiteral("IE backward"));
    EXPECT_EQ(RapidFireMouseFunction(105, 9999)->value, 15009999);
    // Counts of 0 or 10000, and entry 106, give no function, so the count must lie between 1 and
    // 9999.
    EXPECT_FALSE(RapidFireMouseFunction(101, 0));
    EXPECT_FALSE(RapidFireMouseFunction(101, 10000));
    EXPECT_FALSE(RapidFireMouseFunction(106, 3));
    // For entry 103 the label drops "Mouse " from the function name; for other entries the name is
    // appended whole.
    EXPECT_EQ(RapidFireMouseLabel(QStringLiteral("Rapid fire"), QStringLiteral("Mouse wheel click"), 103),
              QStringLiteral("Rapid fire wheel click"));
    EXPECT_EQ(RapidFireMouseLabel(QStringLiteral("Rapid fire"), QStringLiteral("Left click"), 101),
              QStringLiteral("Rapid fire Left click"));
}

TEST(ButtonFunctions, KeyRapidFireAndCombinations)
{
    // The value is first × 1000 + second: 3 and 4 give 3004, and 1 and 225 give 1225; a zero on
    // either side, or a second of 265, is refused.
    EXPECT_EQ(RapidFireKeyValue(3, 4), 3004);
    EXPECT_EQ(RapidFireKeyValue(12, 4), 12004);
    EXPECT_EQ(RapidFireKeyValue(1, 225), 1225);
    EXPECT_FALSE(RapidFireKeyValue(0, 4));
    EXPECT_FALSE(RapidFireKeyValue(3, 0));
    EXPECT_FALSE(RapidFireKeyValue(3, 265));
    // After the modifiers come two decimal digits per key, so 3040506 splits as 3 | 04 | 05 | 06.
    const SKeyCombination combination = DecodeKeyCombination(3040506);
    EXPECT_EQ(combination.modifiers, 3);
    EXPECT_EQ(combination.keys[0], 4);
    EXPECT_EQ(combination.keys[1], 5);
    EXPECT_EQ(combination.keys[2], 6);
}

}  // namespace
