#pragma once
// Reading and writing whole text files in the encodings our files use, and
// atomic replacement of files so that a crash never leaves half a file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Files the program reads as a whole (profile, macro and index files, dumps,
// scripts) are far smaller; anything larger is refused before it is read.
inline constexpr qint64 kMaxInputFileBytes = 16 * 1024 * 1024;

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

// The bytes of a file; nullopt, with the reason (naming the file), when it
// is missing, unreadable or larger than kMaxInputFileBytes.
std::optional<QByteArray> ReadFileBytes(const QString& path, QString* reason = nullptr);

// nullopt when the file is missing, unreadable or larger than
// kMaxInputFileBytes.
std::optional<TextFileContent> ReadTextFile(const QString& path);

// Splits at CR LF, LF or CR; a final line end does not make an extra line.
QStringList SplitLines(const QString& text);

// Joins lines, each ended by CR LF.
QString JoinLinesCrLf(const QStringList& lines);

// Every line end (CR LF, lone CR, lone LF) as LF, or as CR LF. One pass.
QString LineEndsToLf(QStringView text);
QString LineEndsToCrLf(QStringView text);

// Writes through a temporary file in the same folder, flushed and synced,
// then replaces the target. Returns false, leaving any old file untouched,
// when any step fails (a full disk or a file-size limit included); `reason`
// (when given) then holds the system's reason.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

struct FileOutput {
    QString path;
    QByteArray bytes;
};

// Writes several files as one step: every file is written and synced to its
// temporary first; only when all of them succeeded are the targets replaced.
// False (every old file untouched when a write failed) with `reason` naming
// the file and the system's reason.
bool WriteFilesAtomic(const QList<FileOutput>& files, QString* reason = nullptr);

// The reason the last failed write of this thread (WriteFileAtomic,
// WriteFilesAtomic, SaveXmlFile) gave; empty after a success. For callers
// behind interfaces that return only a bool.
QString LastWriteError();
void SetLastWriteError(const QString& reason);
