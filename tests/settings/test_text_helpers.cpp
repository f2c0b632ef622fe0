/*
 * Tests the small text helpers used for settings text: GetField for separator-cut fields,
 * ParseRect and ParseColor for layout text, the hex conversions, StrToIntStrict, and CleanText and
 * EscapeControls. A malformed number is thrown as ConversionError. An unknown leading keyword is
 * not an error and gives an empty or zero value.
 */
#include <gtest/gtest.h>

#include "settings/Errors.h"
#include "settings/Hextenbin.h"
#include "settings/Stringprocessunit.h"
#include "settings/Subroutines.h"

namespace {

struct FieldCase {
    const char* text;
    char separator;
    int index;
    const char* expected;
};

TEST(GetField, CutsTrimsAndKeepsAFinalSeparator)
{
    // Fields count from 0. An index past the last field gives an empty string, and two adjacent
    // separators give an empty field. A trailing separator stays on the last field, so 'a,b,' at
    // index 1 is 'b,'. Spaces and tabs around a field are trimmed, so 'rectWH, 146 ,191' at index
    // 1 is '146'.
    const FieldCase cases[] = {
        {"keydown 224 1", ' ', 1, "224"},
        {"keydown 224 1", ' ', 2, "1"},
        {"keydown 224 1", ' ', 3, ""},
        {"a,,b", ',', 1, ""},
        {"a,,b", ',', 2, "b"},
        {"a,b,", ',', 1, "b,"},
        {"", ',', 0, ""},
        {"rectWH, 146 ,191", ',', 1, "146"},
        {"single", ',', 0, "single"},
        {"\tdelay\t", ' ', 0, "delay"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(GetField(QString::fromUtf8(c.text), QLatin1Char(c.separator), c.index), QString::fromUtf8(c.expected))
            << c.text << " index " << c.index;
}

TEST(ParseRect, ReadsBothFormsAndRejectsOthers)
{
    // rectWH gives x, y, width and height, which become inclusive corners with right = x + w - 1
    // and bottom = y + h - 1. So 10,20,5,6 gives 10,20,14,25, and 146,191,23,23 gives
    // 146,191,168,213.
    EXPECT_EQ(ParseRect(QStringLiteral("rectWH,10,20,5,6")), (LayoutRect{10, 20, 14, 25}));
    // RECTP takes the four corners as they are. The keyword is matched regardless of case, and
    // surrounding spaces are ignored.
    EXPECT_EQ(ParseRect(QStringLiteral("  RECTP,1,2,3,4 ")), (LayoutRect{1, 2, 3, 4}));
    EXPECT_EQ(ParseRect(QStringLiteral("rectWH,146,191,23,23")), (LayoutRect{146, 191, 168, 213}));
    // An unknown shape or an empty text gives an empty rectangle. A bad number, or a missing one,
    // throws.
    EXPECT_EQ(ParseRect(QStringLiteral("circle,1,2,3,4")), LayoutRect{});
    EXPECT_EQ(ParseRect(QString()), LayoutRect{});
    EXPECT_THROW(ParseRect(QStringLiteral("rectWH,10,x,5,6")), ConversionError);
    EXPECT_THROW(ParseRect(QStringLiteral("rectWH,10,20,5")), ConversionError);
}

TEST(ParseColor, PacksRgbAndCutsToEightBits)
{
    // Red goes into the low byte, green above it and blue above that (r + 256·g + 65536·b). A
    // trailing name field is ignored.
    EXPECT_EQ(ParseColor(QStringLiteral("RGB,255,255,255,白色")), 0xFFFFFFu);
    EXPECT_EQ(ParseColor(QStringLiteral("RGB,36,36,36,灰色")), 36u + 256u * 36u + 65536u * 36u);
    EXPECT_EQ(ParseColor(QStringLiteral("rgb,1,2,3")), 1u + 2u * 256u + 3u * 65536u);
    // 256 is cut to its low eight bits, 0, rather than carried into green. An unknown keyword also
    // gives 0.
    EXPECT_EQ(ParseColor(QStringLiteral("RGB,256,0,0")), 0u);
    EXPECT_EQ(ParseColor(QStringLiteral("HSV,1,2,3")), 0u);
    EXPECT_THROW(ParseColor(QStringLiteral("RGB,red,0,0")), ConversionError);
}

TEST(HexText, ReadsLeadingDigitsAndWritesPadded)
{
    // Hex digits are read from the start in either case and reading stops at the first non-hex
    // character, so '1G2' is 1. At most eight digits are read.
    EXPECT_EQ(HexToInt(QStringLiteral("1F")), 31u);
    EXPECT_EQ(HexToInt(QStringLiteral("1f")), 31u);
    EXPECT_EQ(HexToInt(QStringLiteral("1G2")), 1u);
    EXPECT_EQ(HexToInt(QString()), 0u);
    EXPECT_EQ(HexToInt(QStringLiteral("FFFFFFFF")), 0xFFFFFFFFu);
    EXPECT_EQ(HexToInt(QStringLiteral("123456789")), 0x12345678u);  // longer texts are cut, never overflow

    // Zeros pad up to the given width but never cut, so 256 gives '100'. A negative number shows
    // as its 32-bit two's complement.
    EXPECT_EQ(IntToHexText(255, 2), QStringLiteral("FF"));
    EXPECT_EQ(IntToHexText(5, 2), QStringLiteral("05"));
    EXPECT_EQ(IntToHexText(256, 2), QStringLiteral("100"));
    EXPECT_EQ(IntToHexText(0xABCD, 4), QStringLiteral("ABCD"));
    EXPECT_EQ(IntToHexText(-1, 2), QStringLiteral("FFFFFFFF"));
}

TEST(StrToIntStrict, AcceptsDecimalOnly)
{
    // Only an optional sign and decimal digits are accepted, with spaces around them. Empty text,
    // fractions, hex, inner spaces and values above 2147483647 throw.
    EXPECT_EQ(StrToIntStrict(QStringLiteral("42")), 42);
    EXPECT_EQ(StrToIntStrict(QStringLiteral(" -7 ")), -7);
    EXPECT_EQ(StrToIntStrict(QStringLiteral("+3")), 3);
    EXPECT_EQ(StrToIntStrict(QStringLiteral("2147483647")), 2147483647);
    for (const char* bad : {"", " ", "1.5", "0x10", "12a", "-", "2147483648", "1 2"})
        EXPECT_THROW(StrToIntStrict(QString::fromUtf8(bad)), ConversionError) << bad;
}

TEST(StrToIntStrict, NamesTheTextAndItsPlace)
{
    try {
        // The second argument names where the text came from. The message quotes the text and
        // repeats that place.
        StrToIntStrict(QStringLiteral("abc"), QStringLiteral("file.pof, element Simulator"));
        FAIL() << "no exception";
    } catch (const ConversionError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("'abc'")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("file.pof, element Simulator")));
    }
}

TEST(CleanText, RemovesWhatNamesAndXmlCannotCarry)
{
    const QString pair = QStringLiteral("\U0001F600");  // a surrogate pair stays
    // CleanText removes CR, LF, tab, C0 and C1 controls (DEL and U+0085 among them), the
    // noncharacters U+FFFE and U+FFFF, and lone surrogates. A valid surrogate pair, accented and
    // CJK letters, slashes and dots all stay.
    const struct {
        QString text;
        QString clean;
    } cases[] = {
        {QStringLiteral("Aim"), QStringLiteral("Aim")},
        {QStringLiteral("A\r\nB\tC\x01" "D\x7F" "E\u0085F"), QStringLiteral("ABCDEF")},
        {QString(QChar(0xFFFE)) + QStringLiteral("x") + QChar(0xFFFF), QStringLiteral("x")},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00), QStringLiteral("ab")},
        {pair + QStringLiteral(" é 設定"), pair + QStringLiteral(" é 設定")},
        {QStringLiteral("a/b .."), QStringLiteral("a/b ..")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanText(c.text), c.clean) << c.text.toStdString();
}

TEST(EscapeControls, ShowsControlsAsEscapes)
{
    EXPECT_EQ(EscapeControls(QStringLiteral("\x1b[31mred\x07\r\n\t")), QStringLiteral("\\e[31mred\\x07\\r\\n\\t"));
    EXPECT_EQ(EscapeControls(QStringLiteral("\u009b2J")), QStringLiteral("\\x9b2J"));
    EXPECT_EQ(EscapeControls(QString(QChar(0xD800)) + QStringLiteral("\U0001F600")),
              QStringLiteral("\\u{d800}\U0001F600"));
    EXPECT_EQ(EscapeControls(QStringLiteral("Profile 0 設定")), QStringLiteral("Profile 0 設定"));
}

}  // namespace
