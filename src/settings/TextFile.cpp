/*
 * Reads and writes text files. Reading caps the size, then detects the encoding from a byte-order
 * mark or the byte pattern and decodes it, and EncodeText writes that same encoding back, so an
 * edited file keeps its form. Writing goes through a synced temporary per target, which replaces
 * the target only when whole. The last write failure is kept per thread for callers that only get
 * a bool.
 */
#include "settings/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Set by finish after every WriteFileAtomic or WriteFilesAtomic call, and empty on success; being
// thread_local, one thread's write does not overwrite another's.
thread_local QString lastWriteError;

QString decodeUtf16(const QByteArray& bytes, qsizetype start, bool littleEndian)
{
    QString text;
    text.reserve((bytes.size() - start) / 2);
    // An odd trailing byte is dropped.
    for (qsizetype i = start; i + 1 < bytes.size(); i += 2) {
        const auto lo = uchar(bytes[littleEndian ? i : i + 1]);
        const auto hi = uchar(bytes[littleEndian ? i + 1 : i]);
        text.append(QChar(char16_t(lo | (hi << 8))));
    }
    return text;
}

// Without a mark, ASCII-heavy UTF-16 shows zero bytes on one side only.
std::optional<bool> guessUtf16LittleEndian(const QByteArray& bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype zeroEven = 0, zeroOdd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == 0)
            ++(i % 2 == 0 ? zeroEven : zeroOdd);
    const qsizetype half = bytes.size() / 2;
    // The zeros must fill more than half the code units on one side and none on the other: "AB" as
    // 41 00 42 00 has two odd zeros in two units, so it is little-endian.
    if (zeroOdd * 2 > half && zeroEven == 0)
        return true;
    if (zeroEven * 2 > half && zeroOdd == 0)
        return false;
    return std::nullopt;
}

}  // namespace

TextFileContent DecodeText(const QByteArray& bytes)
{
    // Byte-order marks decide first; the guess is tried only when there is none.
    if (bytes.startsWith("\xFF\xFE"))
        return {decodeUtf16(bytes, 2, true), TextEncoding::Utf16LE};
    if (bytes.startsWith("\xFE\xFF"))
        return {decodeUtf16(bytes, 2, false), TextEncoding::Utf16BE};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {QString::fromUtf8(bytes.mid(3)), TextEncoding::Utf8Bom};
    if (const auto little = guessUtf16LittleEndian(bytes))
        return {decodeUtf16(bytes, 0, *little), *little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Invalid UTF-8 falls back to Latin-1, which accepts any bytes, but is still reported as Utf8,
    // so writing it back stores it as UTF-8.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return {text, TextEncoding::Utf8};
}

QByteArray EncodeText(const QString& text, TextEncoding encoding)
{
    QByteArray bytes;
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool little = encoding == TextEncoding::Utf16LE;
        bytes.reserve(2 + text.size() * 2);
        // UTF-16 output always gets a mark, even for a text read without one, and each code unit
        // is written as its two bytes.
        bytes.append(little ? "\xFF\xFE" : "\xFE\xFF", 2);
        for (QChar c : text) {
            const char lo = char(c.unicode() & 0xFF);
            const char hi = char(c.unicode() >> 8);
            bytes.append(little ? lo : hi);
            bytes.append(little ? hi : lo);
        }
        return bytes;
    }
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf8:
        return text.toUtf8();
    }
    // Reached only for a value outside the enumeration, giving empty bytes.
    return bytes;
}

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* reason)
{
    QFile file(path);
    QString failure;
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("%1: the file cannot be read: %2").arg(path, file.errorString());
    } else if (file.size() > kMaxInputFileBytes) {
        failure = QStringLiteral("%1: the file holds %2 bytes; at most %3 are read")
                      .arg(path)
                      .arg(file.size())
                      .arg(kMaxInputFileBytes);
    } else {
        bytes = file.read(kMaxInputFileBytes + 1);  // the size may have grown since
        if (file.error() != QFileDevice::NoError)
            failure = QStringLiteral("%1: the file cannot be read: %2").arg(path, file.errorString());
        else if (bytes.size() > kMaxInputFileBytes)
            failure = QStringLiteral("%1: the file holds more than %2 bytes").arg(path).arg(kMaxInputFileBytes);
    }
    // When asked for, the reason is always set, and emptied on success.
    if (reason)
        *reason = failure;
    if (!failure.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<TextFileContent> ReadTextFile(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return DecodeText(*bytes);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines = LineEndsToLf(text).split(QLatin1Char('\n'));
    // Only the one empty element after a final line end is dropped: "a\r\nb\r\n" gives "a", "b",
    // and an empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString JoinLinesCrLf(const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    // Every line, the last included, ends in CR LF, so SplitLines of the result gives the same
    // lines back when no line holds a CR or LF.
    for (const QString& line : lines)
        text.append(line).append(QLatin1String("\r\n"));
    return text;
}

namespace {

QString convertLineEnds(QStringView text, QLatin1String lineEnd)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    qsizetype start = 0;  // of the run of characters not yet copied
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        // CR LF, a lone CR and a lone LF each become one lineEnd: "a\r\nb\rc" gives "a\nb\nc" for
        // LF.
        result.append(text.mid(start, i - start)).append(lineEnd);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    result.append(text.mid(start));
    return result;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The temporary of one target, written, flushed and synced; not yet in place.
std::unique_ptr<QSaveFile> writeTemporary(const QString& path, const QByteArray& bytes, QString& reason)
{
    // The caller must commit the returned file; destroying it uncommitted discards the temporary
    // and leaves the target as it was.
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        reason = file->errorString();
        return nullptr;
    }
    // QSaveFile::commit() can miss a failure of its last buffered write (a
    // full disk, a file-size limit) and says "Unknown error" for others, so
    // the bytes go straight to the descriptor and are synced here, each
    // result checked, before the target is replaced.
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file->handle(), data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes cannot progress and is reported as a full disk.
        if (written <= 0) {
            reason = systemReason(written < 0 ? errno : ENOSPC);
            file->cancelWriting();
            return nullptr;
        }
        data += written;
        left -= written;
    }
    if (::fsync(file->handle()) != 0) {
        reason = systemReason(errno);
        file->cancelWriting();
        return nullptr;
    }
    return file;
}

bool finish(bool ok, const QString& failure, QString* reason)
{
    SetLastWriteError(ok ? QString() : failure);
    if (reason)
        *reason = ok ? QString() : failure;
    return ok;
}

}  // namespace

QString LineEndsToLf(QStringView text)
{
    return convertLineEnds(text, QLatin1String("\n"));
}

QString LineEndsToCrLf(QStringView text)
{
    return convertLineEnds(text, QLatin1String("\r\n"));
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* reason)
{
    QString failure;
    const std::unique_ptr<QSaveFile> file = writeTemporary(path, bytes, failure);
    // A temporary that failed already holds its reason; a commit failure sets it here.
    if (file && !file->commit())
        failure = file->errorString();
    return finish(file && failure.isEmpty(), failure, reason);
}

bool WriteFilesAtomic(const QList<FileOutput>& files, QString* reason)
{
    std::vector<std::unique_ptr<QSaveFile>> temporaries;
    QString failure;
    for (const FileOutput& output : files) {
        // All temporaries are written before any commit, so a failure here replaces no target: the
        // ones made so far are discarded as the vector goes.
        temporaries.push_back(writeTemporary(output.path, output.bytes, failure));
        if (!temporaries.back())
            return finish(false, QStringLiteral("%1: %2").arg(output.path, failure), reason);
    }
    // Commits run in list order and stop at the first failure, naming that file's path.
    for (size_t i = 0; i < temporaries.size(); ++i)
        if (!temporaries[i]->commit())
            return finish(false, QStringLiteral("%1: %2").arg(files[qsizetype(i)].path, temporaries[i]->errorString()),
                          reason);
    return finish(true, {}, reason);
}

QString LastWriteError()
{
    return lastWriteError;
}

void SetLastWriteError(const QString& reason)
{
    lastWriteError = reason;
}
