#pragma once
// MacroData.txt, the text dump of the mouse's configuration memory read at
// start: one line per 16 bytes ("0D800h:  12 AB ..."), ASCII, CR LF.
#include <QByteArray>
#include <QString>

#include <optional>

#include "profile/DeviceImage.h"

constexpr int kDumpBytesPerLine = 16;
constexpr int kDumpLineCount = ImageLayout::kImageSize / kDumpBytesPerLine;  // 4,608
constexpr int kDumpLineLength = 56;  // without the line end

// The dump text of a byte image: for each 16 bytes the device address in 5
// upper-case hex digits, "h: ", then " XX" per byte; every line ends with
// CR LF. A 73,728-byte image gives 4,608 lines; bytes missing from a last
// partial line are written as FF.
QByteArray DumpText(const QByteArray& image);

// Writes DumpText(image) to `path` and hides the file. The old file is
// replaced in one step, so it stays whole until the new one is complete.
// False when the file cannot be written.
bool WriteDumpFile(const QString& path, const QByteArray& image);

struct DumpContent {
    DeviceImage image;
    int lines = 0;           // lines read, at most 4,608
    int malformedLines = 0;  // of those, lines not exactly in the dump's form
};

// Reads dump text into an image that starts as all 0xFF: line n fills bytes
// 16n..16n+15 from the two-digit groups after its first colon. Lines past
// the image are ignored. A byte whose characters are missing keeps 0xFF; a
// group with non-hexadecimal characters takes the hex digits before them.
// Never fails; malformedLines tells how much of it was not a proper dump.
DumpContent ParseDumpText(const QByteArray& text);

// nullopt when the file is missing or unreadable.
std::optional<DumpContent> ReadDumpFile(const QString& path);

// Progress 0..99 shown after the block read at device address
// `blockAddress` (0xD800 .. 0x1F7C0).
int DumpReadProgress(int blockAddress);

// The dump file of the installed application: appDir + "MacroData.txt", or
// the user's data folder when appDir is not writable (MacroDataLocation.h).
QString DumpFilePath();
