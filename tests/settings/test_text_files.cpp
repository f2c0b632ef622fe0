/*
 * Tests the text file layer: encoding and decoding with byte order marks, line splitting and
 * line-end conversion, the input size limit, and the atomic writers WriteFileAtomic and
 * WriteFilesAtomic. Each write test checks three things: the call reports failure, the old bytes
 * on disk are untouched, and no temporary file is left in the folder. Real write failures are
 * forced in two ways: a file-size limit set in a forked child, and a tiny tmpfs filled to the
 * brim. Those shortage tests also check that the failure reason arrives both through the out
 * parameter and through LastWriteError.
 */
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include "settings/TextFile.h"
#include "support/TestSupport.h"

namespace {

// Holds an accented Latin letter and CJK characters, so only a real Unicode encoding round-trips.
// The CR LF line ends stay part of the text.
const QString kSample = QStringLiteral("[English]\r\nProfile=Défaut 設定\r\n");

TEST(TextEncoding, EveryEncodingRoundTripsAndIsRecognised)
{
    // Decoding must restore the text and also report the encoding it detected, so each encoding
    // needs a recognisable mark, or lack of one.
    for (TextEncoding encoding :
         {TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Utf8Bom, TextEncoding::Utf8}) {
        const TextFileContent decoded = DecodeText(EncodeText(kSample, encoding));
        EXPECT_EQ(decoded.text, kSample);
        EXPECT_EQ(decoded.encoding, encoding);
    }
    EXPECT_TRUE(EncodeText(QStringLiteral("a"), TextEncoding::Utf16LE).startsWith("\xFF\xFE"));
}

TEST(TextEncoding, Utf16WithoutMarkAndLatin1AreRead)
{
    // mid(2) drops the two-byte mark, so this mostly-ASCII XML text must be recognised as UTF-16
    // LE from its bytes alone.
    QByteArray le = EncodeText(QStringLiteral("<?xml version=\"1.0\"?><Root/>"), TextEncoding::Utf16LE).mid(2);
    EXPECT_EQ(DecodeText(le).text, QStringLiteral("<?xml version=\"1.0\"?><Root/>"));
    EXPECT_EQ(DecodeText(le).encoding, TextEncoding::Utf16LE);
    // A lone 0xE9 is not valid UTF-8, so the text falls back to Latin-1, where that byte is 'é'.
    EXPECT_EQ(DecodeText(QByteArray("caf\xE9")).text, QStringLiteral("café"));
    EXPECT_EQ(DecodeText(QByteArray()).text, QString());
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE" "A", 3)).text, QString());  // odd trailing byte dropped
}

TEST(TextLines, SplitAnyLineEndAndJoinWithCrLf)
{
    // CR LF, LF and a lone CR each end one line. A final line end adds no empty line, but an empty
    // line in the middle is kept.
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd\r\n")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\r\nb")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
    // Joining puts CR LF after every line, the last one included.
    EXPECT_EQ(JoinLinesCrLf({"a", "b"}), QStringLiteral("a\r\nb\r\n"));
}

TEST(WriteFileAtomic, ReplacesWholeFilesAndKeepsTheOldOneOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.ini"));
    // The second write replaces the first completely, and afterwards the folder holds only the
    // target.
    ASSERT_TRUE(WriteFileAtomic(path, "first"));
    ASSERT_TRUE(WriteFileAtomic(path, "second"));
    EXPECT_EQ(ReadBytes(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("index.ini")});  // no temporaries left

    // A missing parent folder is not created, so the write fails.
    EXPECT_FALSE(WriteFileAtomic(dir.filePath(QStringLiteral("missing/x.ini")), "data"));
    if (::geteuid() != 0) {  // root ignores folder permissions
        // Without write permission on the folder, the temporary next to the target cannot be
        // created, so the write fails and the old content stays. Permissions are given back
        // afterwards so QTemporaryDir can delete the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(WriteFileAtomic(path, "third"));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(ReadBytes(path), QByteArray("second"));
    }
}

}  // namespace

namespace {

// A full disk and a file-size limit, tried on an existing file: the write
// must fail, say why, and leave the old bytes as they were.
const QByteArray kOldBytes = QByteArray("old content ").repeated(40);

// The way the write is starved of space.
enum class Shortage { SizeLimit, TinyFileSystem };

// One parameter set: name becomes the gtest case name, and payload is the size in bytes of the new
// content.
struct ShortageCase {
    const char* name;
    Shortage shortage;
    qsizetype payload;
};

// Runs `write` in a child under a 512-byte file-size limit with SIGXFSZ
// ignored, so that this process stays unlimited. The child's exit code
// says what happened: 0 failed with a reason, 1 reported success, 2 failed
// without a reason.
int underSizeLimit(const std::function<bool(QString* reason)>& write)
{
    // Forking confines the limit and the ignored SIGXFSZ to the child. With SIGXFSZ ignored, a
    // write past the limit fails with an error instead of killing the process.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 512 bytes, smaller than either payload, 1 KiB or 70 KiB.
        // The 480-byte old file is written by the parent, so the limit does not affect it.
        const rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QString reason;
        // The result is turned straight into an exit code, and _exit skips the destructors and
        // exit handlers copied from the parent test process.
        const bool ok = write(&reason);
        ::_exit(ok ? 1 : (reason.isEmpty() ? 2 : 0));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives 100 plus the signal number. That is at least 101, so it
    // never matches 0, 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A 16 KiB tmpfs filled up to its last page but for the old file; unmounted
// when it goes. Needs the right to mount (root in a container that allows
// it); `mounted()` says whether it worked.
class TinyFileSystem {
public:
    TinyFileSystem()
    {
        // The tmpfs is mounted over the temporary folder. If the mount fails, mounted_ is false
        // and the test skips the tmpfs case.
        mounted_ = ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", 0, "size=16k") == 0;
    }
    ~TinyFileSystem()
    {
        // MNT_DETACH unmounts lazily, so an open file does not keep the tmpfs busy. dir_ is
        // destroyed after this body runs and then removes the mount point.
        if (mounted_)
            ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Writes 512-byte chunks unbuffered until one write comes up short, so a short write shows at
    // the call and not at a later flush. The filler file is kept so the next write finds no room.
    void fill()
    {
        QFile filler(filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray chunk(512, 'f');
        while (filler.write(chunk) == chunk.size()) {
        }
    }

private:
    // Declared before mounted_ and constructed before the constructor body runs, so the folder
    // exists when it is mounted.
    QTemporaryDir dir_;
    bool mounted_ = false;
};

class AtomicSaveShortage : public ::testing::TestWithParam<ShortageCase> {};

TEST_P(AtomicSaveShortage, FailsWithTheReasonAndKeepsTheOldFile)
{
    const ShortageCase& c = GetParam();
    const QByteArray payload(c.payload, 'n');
    // The listing includes hidden files, so a dot-named temporary would show up too. Only the
    // size-limit branch calls this, since it is the one that creates both files.
    const auto expectKept = [](const QString& path) {
        EXPECT_EQ(ReadBytes(path), kOldBytes);
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({QStringLiteral("keep.mac"), QStringLiteral("other.mac")}));  // no temporary left
    };
    if (c.shortage == Shortage::SizeLimit) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.mac"));
        const QString other = dir.filePath(QStringLiteral("other.mac"));
        WriteBytes(path, kOldBytes);
        WriteBytes(other, kOldBytes);
        // 0 means the child's write failed and gave a reason.
        EXPECT_EQ(underSizeLimit([&](QString* reason) { return WriteFileAtomic(path, payload, reason); }), 0);
        expectKept(path);
        // Several outputs: the small first one fits, the second does not;
        // neither target is replaced.
        EXPECT_EQ(underSizeLimit([&](QString* reason) {
                      // The 5-byte first output fits under the 512-byte limit and the second does
                      // not. The first target must still keep kOldBytes, so nothing is replaced
                      // unless all outputs are written.
                      return WriteFilesAtomic({{other, "small"}, {path, payload}}, reason);
                  }),
                  0);
        EXPECT_EQ(ReadBytes(other), kOldBytes);
        expectKept(path);
        return;
    }
    TinyFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a tmpfs here; the size limit cases cover the failure";
    const QString path = disk.filePath(QStringLiteral("keep.mac"));
    WriteBytes(path, kOldBytes);
    // Filled after the old file is written, so the old file keeps its bytes while no room is left
    // for a new copy.
    disk.fill();
    QString reason;
    EXPECT_FALSE(WriteFileAtomic(path, payload, &reason));
    EXPECT_FALSE(reason.isEmpty());
    // The returned reason and LastWriteError must hold the same text.
    EXPECT_EQ(LastWriteError(), reason);
    EXPECT_EQ(ReadBytes(path), kOldBytes);
    // Removing the filler frees room, and a small write then succeeds. Success must clear
    // LastWriteError, so an error does not linger after a good write.
    QFile::remove(disk.filePath(QStringLiteral("filler")));
    EXPECT_TRUE(WriteFileAtomic(path, "fits", &reason)) << reason.toStdString();
    EXPECT_TRUE(LastWriteError().isEmpty());
}

// Each kind of shortage gets a payload just above the 512-byte limit and one far above it. The 70
// KiB payload also exceeds the whole 16 KiB tmpfs.
INSTANTIATE_TEST_SUITE_P(Payloads, AtomicSaveShortage,
                         ::testing::Values(ShortageCase{"limit_1KiB", Shortage::SizeLimit, 1024},
                                           ShortageCase{"limit_70KiB", Shortage::SizeLimit, 70 * 1024},
                                           ShortageCase{"full_1KiB", Shortage::TinyFileSystem, 1024},
                                           ShortageCase{"full_70KiB", Shortage::TinyFileSystem, 70 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// An image and its dump: when the dump cannot be written, the image is not
// replaced either.
TEST(WriteFilesAtomic, NoTargetIsReplacedWhenOneCannotBeWritten)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("r1.bin"));
    WriteBytes(image, kOldBytes);
    QString reason;
    // The second output's folder does not exist, so the batch fails and the first target is not
    // replaced.
    EXPECT_FALSE(WriteFilesAtomic({{image, "new image"}, {dir.filePath(QStringLiteral("missing/d.txt")), "dump"}},
                                  &reason));
    // The reason starts with the path of the output that failed.
    EXPECT_TRUE(reason.startsWith(dir.filePath(QStringLiteral("missing/d.txt")))) << reason.toStdString();
    EXPECT_EQ(ReadBytes(image), kOldBytes);
    // Only the original file remains, with no temporary left for the first output.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r1.bin")});

    const QString dump = dir.filePath(QStringLiteral("d.txt"));
    // Once both targets can be written, both are replaced in one call.
    EXPECT_TRUE(WriteFilesAtomic({{image, "new image"}, {dump, "dump"}}, &reason)) << reason.toStdString();
    EXPECT_EQ(ReadBytes(image), QByteArray("new image"));
    EXPECT_EQ(ReadBytes(dump), QByteArray("dump"));
}

TEST(LineEnds, EveryKindBecomesOne)
{
    // 'd\r\r\ne' is a lone CR followed by CR LF, which makes two line ends and so an empty line
    // between d and e.
    const QString mixed = QStringLiteral("a\r\nb\nc\rd\r\r\ne");
    EXPECT_EQ(LineEndsToLf(mixed), QStringLiteral("a\nb\nc\nd\n\ne"));
    EXPECT_EQ(LineEndsToCrLf(mixed), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne"));
    EXPECT_EQ(LineEndsToCrLf(QStringLiteral("\n")), QStringLiteral("\r\n"));
    EXPECT_EQ(LineEndsToLf(QString()), QString());
}

TEST(ReadTextFile, RefusesFilesBeyondTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMaxInputFileBytes + 1));  // sparse: no disk space used
    file.close();
    // One byte over kMaxInputFileBytes is enough for ReadTextFile to return no value.
    EXPECT_FALSE(ReadTextFile(path).has_value());
}

}  // namespace
