/*
 * Tests the text dump of a device image. DumpText writes the image as hex lines of 16 bytes, each
 * with its address and a CR LF ending. ParseDumpText reads such text back into an image that
 * starts erased at 0xFF, and counts the lines it read and the lines it could not parse.
 * DumpReadProgress turns a read address into a percentage, and WriteDumpFile and ReadDumpFile move
 * the same text to and from disk.
 */
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "device/MacroDump.h"
#include "support/TestSupport.h"

namespace {

constexpr int kSize = ImageLayout::kImageSize;

// The same seed gives the same bytes, so a failing round trip repeats exactly.
QByteArray randomImage(quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(kSize, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Splits on LF only, so each line keeps its CR; the empty piece after the final LF is dropped so
// the count matches the lines written.
QList<QByteArray> lines(const QByteArray& text)
{
    QList<QByteArray> result = text.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

TEST(MacroDump, FullImageGives4608LinesOf56Characters)
{
    QByteArray image(kSize, char(0xFF));
    image[0] = char(0x12);
    image[1] = char(0xAB);
    const QByteArray text = DumpText(image);
    const QList<QByteArray> all = lines(text);
    ASSERT_EQ(all.size(), kDumpLineCount);
    for (const QByteArray& line : all) {
        ASSERT_TRUE(line.endsWith('\r'));
        ASSERT_EQ(line.size() - 1, kDumpLineLength);
    }
    EXPECT_TRUE(all.first().startsWith("0D800h:  12 AB FF"));
    EXPECT_EQ(all[1], QByteArray("0D810h: ") + QByteArray(" FF").repeated(16) + "\r");
    EXPECT_TRUE(all.last().startsWith("1F7F0h:  FF"));
    // A line is the address "0D800h: " (8 characters) plus 16 groups of " XX" (48), so 56
    // characters, and 58 bytes with CR LF; 4,608 lines of 16 bytes cover the 73,728-byte image
    // from 0xD800 to 0x1F7F0.
    EXPECT_EQ(text.size(), kDumpLineCount * 58);
    for (char c : text)
        ASSERT_TRUE(uchar(c) < 0x80);
}

TEST(MacroDump, ParsingGivesBackEveryByte)
{
    for (quint32 seed : {1u, 2u, 3u}) {
        const QByteArray image = randomImage(seed);
        const DumpContent content = ParseDumpText(DumpText(image));
        EXPECT_EQ(content.image.bytes(), image);
        EXPECT_EQ(content.lines, kDumpLineCount);
        EXPECT_EQ(content.malformedLines, 0);
    }
}

TEST(MacroDump, DamagedLinesNeverCrashTheReader)
{
    const QByteArray image = randomImage(7);
    QList<QByteArray> all = lines(DumpText(image));
    all[0] = "0D800h:  12 A";                        // short: the missing bytes stay FF
    all[1] = "0D810h:  G1 1G ZZ 7";                  // non-hex: digits before the first other one
    all[2] = "no colon here";
    all[3] = "";
    all[4] = all[4].left(all[4].size() - 1);         // LF alone ends the line as well
    QByteArray text = all.join('\n') + "\n";
    text += "1F800h:  00 00 00\r\n";                 // past the image: ignored
    const DumpContent content = ParseDumpText(text);

    EXPECT_EQ(content.lines, kDumpLineCount);
    EXPECT_EQ(content.malformedLines, 4);
    const QByteArray bytes = content.image.bytes();
    EXPECT_EQ(bytes.left(3), QByteArray("\x12\x0A\xFF", 3));
    EXPECT_EQ(bytes.mid(3, 13), QByteArray(13, char(0xFF)));
    // Traced from the damaged line: "G1" has no leading hex digit and reads 00, "1G" reads 01,
    // "ZZ" reads 00 and "7" reads 07; the rest of that line stays FF.
    EXPECT_EQ(bytes.mid(16, 5), QByteArray("\x00\x01\x00\x07\xFF", 5));
    // These two damaged lines give no bytes, so their 32 bytes stay erased.
    EXPECT_EQ(bytes.mid(32, 32), QByteArray(32, char(0xFF)));
    EXPECT_EQ(bytes.mid(64), image.mid(64));

    EXPECT_EQ(ParseDumpText(QByteArray()).image.bytes(), QByteArray(kSize, char(0xFF)));
    const DumpContent binary = ParseDumpText(image);
    EXPECT_EQ(binary.image.bytes().size(), kSize);
}

TEST(MacroDump, ShortDumpLeavesTheRestErased)
{
    const QByteArray image = randomImage(9);
    const QByteArray firstTen = lines(DumpText(image)).mid(0, 10).join('\n');
    // Ten lines restore 10 × 16 = 160 bytes; the last one has no line ending and is still read.
    const DumpContent content = ParseDumpText(firstTen);
    EXPECT_EQ(content.lines, 10);
    EXPECT_EQ(content.image.bytes().left(160), image.left(160));
    EXPECT_EQ(content.image.bytes().mid(160), QByteArray(kSize - 160, char(0xFF)));
}

TEST(MacroDump, ProgressRunsFrom0To99)
{
    // The figures fit (address − 0xD800) × 100 / 73,728, truncated: 0x16800 is 36,864 bytes in,
    // exactly 50, and 0x167C0 is 64 bytes earlier, 49.9, which truncates to 49.
    EXPECT_EQ(DumpReadProgress(0xD800), 0);
    EXPECT_EQ(DumpReadProgress(0x167C0), 49);
    EXPECT_EQ(DumpReadProgress(0x16800), 50);
    EXPECT_EQ(DumpReadProgress(0x1F7C0), 99);
}

TEST(MacroDump, FileIsReplacedWholeAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MacroData.txt"));
    EXPECT_FALSE(ReadDumpFile(path).has_value());

    // Earlier content is there so the comparison below shows that the file was replaced whole.
    WriteBytes(path, "old");
    const QByteArray image = randomImage(11);
    ASSERT_TRUE(WriteDumpFile(path, image));
    EXPECT_EQ(ReadBytes(path), DumpText(image));
    const auto content = ReadDumpFile(path);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->image.bytes(), image);

    EXPECT_FALSE(WriteDumpFile(dir.filePath(QStringLiteral("missing/MacroData.txt")), image));
}

}  // namespace
