/*
 * Turns a memory image into the text dump and back. DumpText writes lines of a five-digit
 * uppercase hex address, "h: ", then kDumpBytesPerLine groups of a space and two uppercase hex
 * digits, each line ended by CR LF. ParseDumpText splits the text into at most kDumpLineCount
 * lines; readLine takes an exact line directly and salvages the bytes of any other line while
 * counting it as malformed. WriteDumpFile writes through an atomic replace with the hidden
 * attribute dropped and set again.
 */
#include "device/MacroDump.h"

#include <QFile>

#include <array>
#include <cstring>

#include "device/MacroDataLocation.h"
#include "platform/FileAttributes.h"
#include "settings/TextFile.h"

using ImageLayout::kBaseAddress;
using ImageLayout::kImageSize;

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kAddressDigits = 5;
// 8: five address digits, then the three characters "h: ".
constexpr int kAddressEnd = kAddressDigits + 3;  // after "h: "

// Maps both letter cases to digit values and every other byte to −1.
constexpr std::array<int8_t, 256> kHexValues = [] {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values[size_t('0' + i)] = int8_t(i);
    for (int i = 0; i < 6; ++i) {
        values[size_t('A' + i)] = int8_t(10 + i);
        values[size_t('a' + i)] = int8_t(10 + i);
    }
    return values;
}();

int hexValue(char c)
{
    return kHexValues[uint8_t(c)];
}

bool isBlank(char c)
{
    return uint8_t(c) <= 0x20;
}

// Exactly the form DumpText writes, address included.
bool wellFormed(const char* line, qsizetype length, int lineIndex)
{
    if (length != kDumpLineLength)
        return false;
    int address = 0;
    for (int i = 0; i < kAddressDigits; ++i) {
        const int digit = hexValue(line[i]);
        // Lowercase letters fail here but pass in the byte groups below.
        if (digit < 0 || (line[i] >= 'a' && line[i] <= 'f'))
            return false;
        address = address * 16 + digit;
    }
    // Line n must carry kBaseAddress + n × kDumpBytesPerLine.
    if (address != kBaseAddress + lineIndex * kDumpBytesPerLine || std::memcmp(line + kAddressDigits, "h: ", 3) != 0)
        return false;
    for (int j = 0; j < kDumpBytesPerLine; ++j) {
        const char* group = line + kAddressEnd + 3 * j;
        if (group[0] != ' ' || hexValue(group[1]) < 0 || hexValue(group[2]) < 0)
            return false;
    }
    return true;
}

void readLine(const char* line, qsizetype length, int lineIndex, DumpContent& content)
{
    const int first = lineIndex * kDumpBytesPerLine;
    if (wellFormed(line, length, lineIndex)) {
        for (int j = 0; j < kDumpBytesPerLine; ++j) {
            const char* group = line + kAddressEnd + 3 * j;
            content.image.setByte(first + j, uint8_t(hexValue(group[1]) * 16 + hexValue(group[2])));
        }
        return;
    }
    // Bytes this line does not reach keep the image's prior value.
    ++content.malformedLines;
    if (length <= 0)
        return;
    const char* colon = static_cast<const char*>(std::memchr(line, ':', size_t(length)));
    if (!colon)
        return;
    const char* begin = colon + 1;
    const char* end = line + length;
    // Trimming drops the first group's space, so groups start at multiples of 3: "00010h:  1A 2B"
    // yields 0x1A at 0 and 0x2B at 3, then stops at 6.
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    const qsizetype available = end - begin;
    for (int j = 0; j < kDumpBytesPerLine; ++j) {
        const qsizetype at = 3 * j;
        if (at >= available)
            return;
        // Hex digits from the left up to the first other character.
        int value = 0;
        const int high = hexValue(begin[at]);
        if (high >= 0) {
            value = high;
            // A lone digit counts alone ("7 " gives 7); a first character that is not a hex digit
            // gives 0.
            const int low = at + 1 < available ? hexValue(begin[at + 1]) : -1;
            if (low >= 0)
                value = value * 16 + low;
        }
        content.image.setByte(first + j, uint8_t(value));
    }
}

}  // namespace

QByteArray DumpText(const QByteArray& image)
{
    // Rounds up and pads the last line with 0xFF; an empty image gives empty text.
    const int lines = int((image.size() + kDumpBytesPerLine - 1) / kDumpBytesPerLine);
    QByteArray text(qsizetype(lines) * (kDumpLineLength + 2), Qt::Uninitialized);
    char* out = text.data();
    for (int n = 0; n < lines; ++n) {
        const int address = kBaseAddress + n * kDumpBytesPerLine;
        for (int i = kAddressDigits - 1; i >= 0; --i)
            *out++ = kHexDigits[(address >> (4 * i)) & 0xF];
        *out++ = 'h';
        *out++ = ':';
        *out++ = ' ';
        for (int j = 0; j < kDumpBytesPerLine; ++j) {
            const qsizetype at = qsizetype(n) * kDumpBytesPerLine + j;
            const uint8_t byte = at < image.size() ? uint8_t(image[at]) : uint8_t(0xFF);
            *out++ = ' ';
            *out++ = kHexDigits[byte >> 4];
            *out++ = kHexDigits[byte & 0xF];
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

bool WriteDumpFile(const QString& path, const QByteArray& image)
{
    SetFileHidden(path, false);
    // On failure the file stays unhidden; it is hidden again only after a successful write.
    if (!WriteFileAtomic(path, DumpText(image)))
        return false;
    SetFileHidden(path, true);
    return true;
}

DumpContent ParseDumpText(const QByteArray& text)
{
    DumpContent content;
    const char* at = text.constData();
    const char* const end = at + text.size();
    // Text past kDumpLineCount lines is ignored; `lines` counts the lines read, fewer when the
    // text ends early.
    for (int n = 0; n < kDumpLineCount && at < end; ++n) {
        const char* newline = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        const char* lineEnd = newline ? newline : end;
        qsizetype length = lineEnd - at;
        if (length > 0 && at[length - 1] == '\r')
            --length;
        readLine(at, length, n, content);
        content.lines = n + 1;
        at = newline ? newline + 1 : end;
    }
    return content;
}

std::optional<DumpContent> ReadDumpFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only a failed open gives nullopt; an empty file gives content with zero lines.
    return ParseDumpText(file.readAll());
}

int DumpReadProgress(int blockAddress)
{
    // Truncating percentage: kBaseAddress gives 0 and kBaseAddress + kImageSize − 1 gives 100.
    return (blockAddress - kBaseAddress) * 100 / (kImageSize - 1);
}

QString DumpFilePath()
{
    return MacroDataFilePath();
}
