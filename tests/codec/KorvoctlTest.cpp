// korvoctl's offline commands, run as the user runs them.
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

#include "codec/CodecFixtures.h"
#include "device/MacroDump.h"
#include "macro/Db_profilemacrocontent.h"
#include "support/TestSupport.h"

namespace {

// Result of one tool run; exitCode stays -1 when the process did not exit normally, so a crash
// never matches an expected 0, 1 or 2.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `fileSizeLimit` (bytes, when not 0) runs the tool as `ulimit -f` would,
// with SIGXFSZ ignored so that a write fails instead of killing it.
ToolRun korvoctl(const QStringList& arguments, const QByteArray& input = {}, rlim_t fileSizeLimit = 0)
{
    QProcess process;
    if (fileSizeLimit != 0) {
        // The modifier runs in the child between fork and exec, so the limit binds only the tool
        // and not the test process.
        process.setChildProcessModifier([fileSizeLimit] {
            // By default exceeding RLIMIT_FSIZE delivers SIGXFSZ and kills the process; ignored,
            // the write instead fails with EFBIG, whose text "File too large" the failed-write
            // test looks for.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are set alike, so the tool cannot raise its own limit back.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(QStringLiteral(KORVOCTL_PATH), arguments);
    EXPECT_TRUE(process.waitForStarted());
    // Input is written and standard input closed before waiting, so a command reading standard
    // input sees end of file; without the close, compile with no file would block until the
    // timeout.
    process.write(input);
    process.closeWriteChannel();
    // EXPECT rather than ASSERT, so a hung or failed run still returns whatever output was
    // captured for the caller's own checks.
    EXPECT_TRUE(process.waitForFinished(60000));
    // An abnormal exit (a signal, for example) is mapped to -1 instead of reading exitCode, which
    // is meaningless in that case.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Each test gets its own temporary directory holding a default.pof written from the English
// default resource; every path the tests pass lives under it.
class Korvoctl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test when the resource cannot be written, since every case
        // starts from this file.
        ASSERT_TRUE(WriteResourceToFile(QStringLiteral("DefaultScript_English"), path("default.pof")));
    }
    // Names may contain subdirectories, as "m/Spam.mac"; the caller creates those directories
    // first.
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // Creates the macro file `file` and assigns it, named Spam, to a button
    // of default.pof.
    void addSpamMacro(int profile, int button, const char* file, int repeatType, const QString& script)
    {
        SdbMacro macro;
        macro.RepeatType = repeatType;
        macro.Syntax = script;
        ASSERT_TRUE(CreateMacroFile(path(file), macro));
        // The whole profile file is rewritten from DefaultProfileSet, so each call replaces
        // default.pof and leaves only this one button differing from the defaults.
        SdbProfileSet set = DefaultProfileSet();
        set[profile].triggers[button] = {SimulatorCode::Macro, repeatType, QStringLiteral("Spam"), path(file),
                                         QStringLiteral("Spam"), {}};
        ASSERT_TRUE(WriteProfileFile(path("default.pof"), set));
    }

    // Removed with its contents when the fixture is destroyed, so no test sees another's files.
    QTemporaryDir dir;
};

TEST_F(Korvoctl, HelpForTheToolAndEachCommand)
{
    const ToolRun overview = korvoctl({"--help"});
    EXPECT_EQ(overview.exitCode, 0);
    // Every command must be named in the tool's overview and have its own help that begins with a
    // "Usage: korvoctl <command>" line.
    for (const char* command : {"compile", "encode", "dump", "undump", "decode", "export-macro"}) {
        EXPECT_TRUE(overview.out.contains(command)) << command;
        const ToolRun help = korvoctl({QLatin1String(command), "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.startsWith(QByteArray("Usage: korvoctl ") + command)) << help.out.toStdString();
    }
    // "help dump", "--help dump" and "dump -h" must print the same text.
    EXPECT_EQ(korvoctl({"help", "dump"}).out, korvoctl({"dump", "-h"}).out);
    EXPECT_EQ(korvoctl({"--help", "dump"}).out, korvoctl({"dump", "-h"}).out);
}

TEST_F(Korvoctl, BadUsageExitsWith2)
{
    // Each case is a usage error: no or unknown command, bad option, a repeat outside 1 to 5, a
    // missing input, a missing -o, three names, an input of the wrong kind, an out-of-range
    // profile or two inputs.
    const QList<QStringList> cases = {
        {},
        {"frobnicate"},
        {"compile", "--bogus"},
        {"compile", "--repeat", "x"},
        {"compile", "--repeat", "0"},
        {"compile", "--repeat", "6"},
        {"compile", "--repeat", "-1"},
        {"compile", path("missing.txt")},
        {"encode", path("default.pof")},
        {"encode", path("missing.pof"), "-o", path("x.bin")},
        {"encode", path("default.pof"), "--names", "a,b,c", "-o", path("x.bin")},
        {"dump", path("default.pof")},
        {"undump", path("default.pof"), "-o", path("x.bin")},
        {"decode", path("default.pof"), "--pof", path("default.pof"), "--macro-dir", dir.path()},
        {"export-macro", path("x.txt"), "--profile", "4", "--button", "0", "-o", path("x.mac")},
        {"dump", "a", "b"},
    };
    for (const QStringList& arguments : cases) {
        const ToolRun run = korvoctl(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        // A usage error must also say something on standard error, not just exit with 2.
        EXPECT_FALSE(run.err.isEmpty()) << arguments.join(u' ').toStdString();
    }
    // No failing case may leave an output file behind.
    EXPECT_FALSE(QFile::exists(path("x.bin")));
}

TEST_F(Korvoctl, CompilePrintsWordsFromFileOrInput)
{
    // Repeat type 3 ends the words with "1203 1201", as in the terminator test; words print one
    // per line in upper-case hex.
    const ToolRun piped = korvoctl({"compile", "--repeat", "3"}, "KeyDown 4 1 1\r\nDelay 1500\r\ncomplexkey 110\r\n");
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.out, "0104\n1C01\n19F4\n0701\n0106\n0006\n0601\n1203\n1201\n");

    // The script file is UTF-16 with CRLF line ends and is read as such.
    WriteUtf16(path("script.txt"), QStringLiteral("leftdown\r\ndelays 0.0129"));
    const ToolRun file = korvoctl({"compile", path("script.txt")});
    EXPECT_EQ(file.exitCode, 0);
    EXPECT_EQ(file.out, "0301\n180C\n1202\n");

    // A conversion error is a usage error (exit 2) and the message quotes the offending value.
    const ToolRun bad = korvoctl({"compile"}, "delay 12.5\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("12.5")) << bad.err.toStdString();
}

TEST_F(Korvoctl, EncodeTheDefaultProfileFileAndDecodeItsDump)
{
    const ToolRun encode = korvoctl({"encode", path("default.pof"), "-o", path("image.bin")});
    ASSERT_EQ(encode.exitCode, 0) << encode.err.toStdString();
    const DeviceImage image = DeviceImage::FromBytes(ReadBytes(path("image.bin")));
    // The image must be exactly kImageSize bytes; the checks below pin fixed words and bytes of
    // the default image.
    ASSERT_EQ(ReadBytes(path("image.bin")).size(), ImageLayout::kImageSize);
    EXPECT_EQ(HexWords(ImageWords(image, 0x020, 1)), "0020");
    EXPECT_EQ(HexWords(ImageWords(image, 0x028, 1)), "0101");
    EXPECT_EQ(ReadBytes(path("image.bin")).mid(0x030, 16).toHex(' ').toUpper(),
              "08 08 00 00 10 10 00 00 20 20 00 00 52 52 00 00");
    EXPECT_EQ(ReadBytes(path("image.bin")).mid(0x070, 4).toHex(' ').toUpper(), "A1 FF DA AA");
    EXPECT_EQ(HexWords(ImageWords(image, 0x090, 14)),
              "1224 1224 1224 1224 1224 1224 1224 1224 1224 1224 1223 1224 1221 1224");

    // -o -: the same image on standard output, the message on standard error.
    const ToolRun piped = korvoctl({"encode", path("default.pof"), "-o", "-"});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.out, ReadBytes(path("image.bin")));
    EXPECT_TRUE(piped.err.contains("checksum")) << piped.err.toStdString();

    const ToolRun dump = korvoctl({"dump", path("image.bin"), "-o", path("MacroData.txt")});
    ASSERT_EQ(dump.exitCode, 0);
    // dump without -o prints the same text it writes to a file.
    EXPECT_EQ(korvoctl({"dump", path("image.bin")}).out, ReadBytes(path("MacroData.txt")));

    WriteBytes(path("decoded.pof"), ReadBytes(path("default.pof")));
    const ToolRun decode = korvoctl({"decode", path("MacroData.txt"), "--pof", path("decoded.pof"), "--macro-dir",
                                 path("macros")});
    ASSERT_EQ(decode.exitCode, 0) << decode.err.toStdString();
    // decode prints one profile name per line; the default file yields Profile 0 to Profile 3.
    EXPECT_EQ(decode.out, "Profile 0\nProfile 1\nProfile 2\nProfile 3\n");
    SdbProfileSet decoded{};
    ASSERT_TRUE(ReadTriggers(path("decoded.pof"), decoded) && ReadAdvanced(path("decoded.pof"), decoded));
    // Decoding the dump of the default profile file gives back exactly the default set, and with
    // no macros assigned no macro file is written.
    EXPECT_EQ(decoded, DefaultProfileSet());
    EXPECT_TRUE(QDir(path("macros")).isEmpty());

    const ToolRun fromImage = korvoctl({"decode", path("image.bin"), "--pof", path("decoded.pof"), "--macro-dir",
                                    path("macros"), "--names"});
    // decode takes no --names option, so this is a usage error.
    EXPECT_EQ(fromImage.exitCode, 2);  // unknown option
}

TEST_F(Korvoctl, NamesMacrosAndExport)
{
    // Profile 1, button 3 gets a macro with repeat type 3.
    addSpamMacro(1, 3, "Spam.mac", 3, QStringLiteral("KeyDown 4 1 1\r\nDelay 12\r\nKeyUp 4 1 1\r\nDelay 12"));

    // Four names, one per profile; decode below must print them back in this order.
    ASSERT_EQ(korvoctl({"encode", path("default.pof"), "--names", "Work,Game,Art,Zzz", "-o", path("image.bin")}).exitCode, 0);
    ASSERT_EQ(korvoctl({"dump", path("image.bin"), "-o", path("dump.txt")}).exitCode, 0);
    const ToolRun undump = korvoctl({"undump", path("dump.txt"), "-o", path("again.bin")});
    EXPECT_EQ(undump.exitCode, 0);
    // undump of an unaltered dump rebuilds the same bytes and prints no warning.
    EXPECT_TRUE(undump.err.isEmpty()) << undump.err.toStdString();
    EXPECT_EQ(ReadBytes(path("again.bin")), ReadBytes(path("image.bin")));

    const ToolRun exported = korvoctl({"export-macro", path("dump.txt"), "--profile", "1", "--button", "3", "-o", path("out.mac")});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    TdbProfileMacroContent file;
    ASSERT_TRUE(file.LoadMacro(path("out.mac")));
    EXPECT_EQ(file.macro.RepeatType, 3);
    // The third argument of each key line is not carried through the image, so the exported script
    // has "KeyDown 4 1" where the source had "KeyDown 4 1 1".
    EXPECT_EQ(file.macro.Syntax, QStringLiteral("KeyDown 4 1\r\nDelay 12\r\nKeyUp 4 1\r\nDelay 12"));

    // export-macro on a button without a macro exits with 1 and creates no output file.
    const ToolRun none = korvoctl({"export-macro", path("image.bin"), "--profile", "0", "--button", "3", "-o", path("none.mac")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_FALSE(QFile::exists(path("none.mac")));

    WriteBytes(path("target.pof"), ReadBytes(path("default.pof")));
    const ToolRun decode = korvoctl({"decode", path("image.bin"), "--pof", path("target.pof"), "--macro-dir", path("m")});
    EXPECT_EQ(decode.exitCode, 0) << decode.err.toStdString();
    EXPECT_EQ(decode.out, "Work\nGame\nArt\nZzz\n");
    // decode writes each macro into the macro directory under its file name from the trigger.
    EXPECT_TRUE(QFile::exists(path("m/Spam.mac")));
}

TEST_F(Korvoctl, OverflowingImageIsRefused)
{
    SdbMacro macro;
    macro.RepeatType = 1;
    // 36000 lines, each compiling to one word, do not fit in the image, so encode must refuse.
    macro.Syntax = QStringLiteral("keydown 4\r\n").repeated(36000);
    ASSERT_TRUE(CreateMacroFile(path("Huge.mac"), macro));
    SdbProfileSet set = DefaultProfileSet();
    set[0].triggers[0] = {SimulatorCode::Macro, 1, QStringLiteral("Huge"), path("Huge.mac"), QStringLiteral("Huge"), {}};
    ASSERT_TRUE(WriteTriggers(path("default.pof"), set));
    const ToolRun run = korvoctl({"encode", path("default.pof"), "-o", path("image.bin")});
    EXPECT_EQ(run.exitCode, 2);
    // The refusal is a usage error, the message must contain "0x12", and no partial image file may
    // be left.
    EXPECT_TRUE(run.err.contains("0x12")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("image.bin")));
}

TEST_F(Korvoctl, DamagedDumpsAreReadWithAWarning)
{
    // An image of 0x11 bytes is dumped, one line is spoiled and only the first 100 lines are kept,
    // giving both a malformed and a short dump.
    QByteArray image(ImageLayout::kImageSize, char(0x11));
    QList<QByteArray> lines = DumpText(image).split('\n');
    lines[5] = "0D850h:  zz\r";
    WriteBytes(path("dump.txt"), lines.mid(0, 100).join('\n'));
    const ToolRun run = korvoctl({"undump", path("dump.txt"), "-o", path("image.bin")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("1 malformed")) << run.err.toStdString();
    // The warning reports the malformed count and how many of the 4608 expected lines were read.
    EXPECT_TRUE(run.err.contains("100 of 4608")) << run.err.toStdString();
    const QByteArray bytes = ReadBytes(path("image.bin"));
    EXPECT_EQ(bytes.mid(0x50, 2), QByteArray("\x00\xFF", 2));
    // The checks assume 16 bytes per dump line: lines[5] holds offset 0x50, and 100 lines cover
    // 1600 bytes, past which every byte is 0xFF.
    EXPECT_EQ(bytes.mid(1600), QByteArray(ImageLayout::kImageSize - 1600, char(0xFF)));
}

// A command never writes over its own input, nor two outputs over each
// other: it refuses before doing anything, and the files stay as they were.
TEST_F(Korvoctl, OutputsThatWouldClobberInputsAreRefused)
{
    QDir().mkpath(path("m"));
    addSpamMacro(0, 3, "m/Spam.mac", 1, QStringLiteral("leftdown\r\nleftup"));
    ASSERT_EQ(korvoctl({"encode", path("default.pof"), "-o", path("image.bin")}).exitCode, 0);
    ASSERT_EQ(korvoctl({"dump", path("image.bin"), "-o", path("dump.txt")}).exitCode, 0);
    QDir().mkpath(path("n"));
    // A copy of the profile file under the macro's file name, in a directory of its own.
    WriteBytes(path("n/Spam.mac"), ReadBytes(path("default.pof")));  // a profile file by the macro's name
    // A symbolic link to the image, so writing to link.bin would overwrite image.bin.
    QFile::link(path("image.bin"), path("link.bin"));

    // Conflicts are caught through "..", symbolic links and files the command would write itself,
    // such as a profile's macro or decode's macro output landing on its own --pof.
    const QList<QStringList> cases = {
        {"encode", path("default.pof"), "-o", path("default.pof")},
        {"encode", path("default.pof"), "-o", path("m/Spam.mac")},
        {"encode", path("default.pof"), "-o", path("m/../default.pof")},
        {"dump", path("image.bin"), "-o", path("link.bin")},
        {"undump", path("dump.txt"), "-o", path("dump.txt")},
        {"export-macro", path("dump.txt"), "--profile", "0", "--button", "3", "-o", path("dump.txt")},
        {"decode", path("dump.txt"), "--pof", path("dump.txt"), "--macro-dir", path("m")},
        // The macro file the read-back would write is the profile file.
        {"decode", path("image.bin"), "--pof", path("n/Spam.mac"), "--macro-dir", path("n")},
        {"read", "-o", path("same.x"), "--dump", path("m/../same.x")},
    };
    // Every file's bytes are saved first and compared after each case, proving the refusal comes
    // before any write.
    const QStringList files = {"default.pof", "image.bin", "dump.txt", "m/Spam.mac", "n/Spam.mac"};
    QList<QByteArray> before;
    for (const QString& file : files)
        before << ReadBytes(path(file.toLatin1().constData()));
    for (const QStringList& arguments : cases) {
        const ToolRun run = korvoctl(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains("overwritten") || run.err.contains("the same file")) << run.err.toStdString();
        for (qsizetype i = 0; i < files.size(); ++i)
            EXPECT_EQ(ReadBytes(path(files[i].toLatin1().constData())), before[i]) << files[i].toStdString();
    }
    // read is refused on the two outputs alone and creates neither.
    EXPECT_FALSE(QFile::exists(path("same.x")));
}

// Under a file-size limit (a full disk acts alike) a write fails with the
// system's reason, exit code 1, and the older file stays whole.
TEST_F(Korvoctl, FailedWritesSayWhyAndKeepTheOldFiles)
{
    addSpamMacro(1, 3, "Spam.mac", 1, QStringLiteral("leftdown\r\nleftup"));
    ASSERT_EQ(korvoctl({"encode", path("default.pof"), "-o", path("image.bin")}).exitCode, 0);
    // 400 bytes stays under the 512-byte limit, so an older file can exist while each command's
    // new output exceeds it.
    WriteBytes(path("keep.mac"), QByteArray(400, 'k'));
    WriteBytes(path("target.pof"), ReadBytes(path("default.pof")));
    const QByteArray profileBefore = ReadBytes(path("target.pof"));

    const struct {
        QStringList arguments;
        QString kept;
        QByteArray bytes;
    } cases[] = {
        {{"export-macro", path("image.bin"), "--profile", "1", "--button", "3", "-o", path("keep.mac")}, path("keep.mac"),
         QByteArray(400, 'k')},
        {{"decode", path("image.bin"), "--pof", path("target.pof"), "--macro-dir", path("m")}, path("target.pof"),
         profileBefore},
        {{"dump", path("image.bin"), "-o", path("keep.mac")}, path("keep.mac"), QByteArray(400, 'k')},
    };
    for (const auto& c : cases) {
        // Each run gets the 512-byte limit and empty standard input.
        const ToolRun run = korvoctl(c.arguments, {}, 512);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains("File too large")) << run.err.toStdString();
        // The file the command meant to replace must still hold its earlier bytes.
        EXPECT_EQ(ReadBytes(c.kept), c.bytes) << c.arguments.join(u' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("m/Spam.mac")));  // decode writes all of its files or none
}

// Names from an image reach the terminal with their control characters
// shown as escapes.
TEST_F(Korvoctl, PrintedNamesCannotSteerTheTerminal)
{
    // Names carry ESC, BEL and CR; encode stores them as given.
    ASSERT_EQ(korvoctl({"encode", path("default.pof"), "--names", "\x1b[31mRed\x07,B\rC,D\x1b]0;title\x07,E", "-o",
                        path("image.bin")})
                  .exitCode,
              0);
    WriteBytes(path("target.pof"), ReadBytes(path("default.pof")));
    const ToolRun decode = korvoctl({"decode", path("image.bin"), "--pof", path("target.pof"), "--macro-dir", path("m")});
    EXPECT_EQ(decode.exitCode, 0) << decode.err.toStdString();
    EXPECT_FALSE(decode.out.contains('\x1b'));
    EXPECT_FALSE(decode.out.contains('\x07'));
    EXPECT_FALSE(decode.out.contains('\r'));
    // Exactly four newlines: one per name, so the CR was printed as an escape and did not start a
    // line.
    EXPECT_EQ(decode.out.count('\n'), 4);

    // The bad file name reaches the error message with ESC written as "\e".
    const ToolRun bad = korvoctl({"encode", path("bad\x1b[2J.pof"), "-o", path("x.bin")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_FALSE(bad.err.contains('\x1b')) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains("\\e[2J")) << bad.err.toStdString();
}

}  // namespace
