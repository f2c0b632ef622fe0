#pragma once
// Reading and writing whole text files in the encodings our files use, and
// atomic replacement of files so that a crash never leaves half a file.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

enum class TextEncoding { Utf16LE, Utf16BE, Utf8Bom, Utf8 };

struct TextFileContent {
    QString text;
    TextEncoding encoding = TextEncoding::Utf16LE;
};

// Decodes bytes: a byte-order mark decides; without one, UTF-16 is recognised
// by its zero bytes, and anything else is read as UTF-8 (Latin-1 when it is
// not valid UTF-8).
TextFileContent DecodeText(const QByteArray& bytes);

// Encodes text with the byte-order mark of the encoding (none for Utf8).
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// nullopt when the file is missing or unreadable.
std::optional<TextFileContent> ReadTextFile(const QString& path);

// Splits at CR LF, LF or CR; a final line end does not make an extra line.
QStringList SplitLines(const QString& text);

// Joins lines, each ended by CR LF.
QString JoinLinesCrLf(const QStringList& lines);

// Writes through a temporary file in the same folder, then replaces the
// target. Returns false (and leaves any old file untouched) on failure.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes);
