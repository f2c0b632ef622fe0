/*
 * Checks the key table in both directions and the text built from it. KeyName turns a code into
 * its name: unused codes inside the table give "Reserve", and codes outside it give an empty
 * string. KeyCode turns a name back into a code and gives 0 when nothing matches.
 * KeyCodeFromVirtualKey converts virtual-key numbers to table codes, and KeyComboText builds the
 * label for a modifier mask and up to three keys.
 */
#include <gtest/gtest.h>

#include "profile/Mousekeyboardtable.h"

namespace {

TEST(KeyTable, NamesCodesAndTheirInverse)
{
    EXPECT_EQ(KeyName(4), QStringLiteral("A"));
    EXPECT_EQ(KeyName(0), QStringLiteral("Reserve"));
    EXPECT_EQ(KeyName(200), QStringLiteral("Reserve"));
    EXPECT_EQ(KeyName(49), QStringLiteral("<\\>"));
    EXPECT_EQ(KeyName(275), QStringLiteral("<Media_Play/Pause>"));
    EXPECT_EQ(KeyName(310), QStringLiteral("Reserve"));
    EXPECT_TRUE(KeyName(311).isEmpty());
    EXPECT_TRUE(KeyName(-1).isEmpty());

    EXPECT_EQ(KeyCode(QStringLiteral("Reserve")), 0);
    // Name matching is exact: "a" finds nothing although code 4 is "A", and "DPI+" and "DPI +" are
    // different rows.
    EXPECT_EQ(KeyCode(QStringLiteral("a")), 0);
    EXPECT_EQ(KeyCode(QString()), 0);
    EXPECT_EQ(KeyCode(QStringLiteral("<LCtrl>")), 224);
    EXPECT_EQ(KeyCode(QStringLiteral("DPI+")), 107);
    EXPECT_EQ(KeyCode(QStringLiteral("DPI +")), 305);

    // This round trip holds only if every name other than "Reserve" appears once in the table.
    for (int code = 0; code < kKeyCodeCount; ++code) {
        if (KeyName(code) != QLatin1String("Reserve")) {
            EXPECT_EQ(KeyCode(KeyName(code)), code) << code;
        }
    }
}

TEST(KeyTable, VirtualKeysConvertByTheTable)
{
    // Some numbers give 0 and 200 comes back unchanged; the side-less modifiers 16, 17 and 18 give
    // the same codes as 160, 162 and 164.
    const std::pair<int, int> cases[] = {
        {1, 257}, {2, 259}, {4, 258}, {5, 260}, {6, 261}, {3, 0}, {12, 0}, {95, 0}, {124, 0}, {135, 0},
        {8, 42}, {13, 40}, {27, 41}, {32, 44}, {33, 75}, {36, 74}, {37, 80}, {40, 81}, {42, 70}, {44, 70},
        {46, 76}, {48, 39}, {49, 30}, {57, 38}, {65, 4}, {90, 29}, {16, 265}, {17, 264}, {18, 266},
        {160, 265}, {161, 269}, {162, 264}, {163, 268}, {164, 266}, {165, 270}, {91, 267}, {92, 271},
        {93, 101}, {96, 98}, {97, 89}, {105, 97}, {106, 85}, {107, 87}, {109, 86}, {110, 99}, {111, 84},
        {112, 58}, {123, 69}, {144, 83}, {145, 71}, {186, 51}, {187, 46}, {188, 54}, {189, 45}, {190, 55},
        {191, 56}, {192, 53}, {219, 47}, {220, 49}, {221, 48}, {222, 52}, {200, 200}, {0, 0}};
    for (const auto& [vk, code] : cases)
        EXPECT_EQ(KeyCodeFromVirtualKey(vk), code) << "virtual key " << vk;
}

TEST(KeyTable, ComboTexts)
{
    struct Case {
        int modifiers, k1, k2, k3, count;
        const char* text;
    };
    // count decides how many of k1 to k3 appear: with 0 or 4 no key is shown, only modifier names.
    const Case cases[] = {
        {48, 6, 0, 0, 1, "Ctrl+Shift+C"},
        {96, 4, 5, 0, 2, "Alt+Shift+A+B"},
        {0, 4, 5, 6, 3, "A+B+C"},
        {17, 4, 0, 0, 1, "A"},
        {0, 4, 0, 0, 4, ""},
        {16, 4, 0, 0, 4, "Ctrl"},
        {240, 4, 0, 0, 1, "Win+Ctrl+Shift+Alt+A"},
        {128, 41, 0, 0, 1, "Win+<ESC>"},
        {16, 4, 5, 0, 0, "Ctrl"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyComboText(c.modifiers, c.k1, c.k2, c.k3, c.count), QString::fromUtf8(c.text)) << c.text;
}

}  // namespace
