// Commands that work on files alone: the macro compiler, the image encoder,
// the memory dump and its decoding.
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "cli/Command.h"
#include "cli/CommandSupport.h"
#include "device/ConfigurationReadback.h"
#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/MacroCompiler.h"
#include "profile/MacroDecoder.h"
#include "profile/Profileencode.h"
#include "settings/Languagemanagement.h"
#include "settings/Stringprocessunit.h"
#include "settings/Subroutines.h"
#include "settings/TextFile.h"
#include "settings/XmlFile.h"

namespace {

// Shared by encode, dump, undump and export-macro. Where it is mandatory, the command asks for it
// with required().
const QCommandLineOption kOutput(QStringLiteral("o"), QStringLiteral("Output file."), QStringLiteral("FILE"));

// Zero-padded upper-case hexadecimal: hex(255, 4) gives "00FF", hex(0x1A3, 5) gives "001A3".
QString hex(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

int compile(const QStringList& arguments)
{
    const QCommandLineOption repeat(QStringLiteral("repeat"), QString(), QStringLiteral("N"), QStringLiteral("1"));
    const CommandArguments args(arguments, {repeat}, 0, 1);
    // The repeat type decides the terminator word; it is 1 without --repeat and must lie in 1..5
    // with it.
    const int repeatType = args.isSet(QStringLiteral("repeat")) ? args.number(QStringLiteral("repeat"), 1, 5) : 1;
    // With no positional argument the script is read from standard input.
    const QByteArray bytes = args.positional().isEmpty() ? ReadStandardInput() : ReadInputFile(args.positional()[0]);
    QString words;
    // The raw bytes are decoded to text first. Each compiled word, terminator included, then
    // prints on its own line, e.g. 0x1A3 as "01A3".
    for (uint16_t word : CompileMacroTextWords(DecodeText(bytes).text, repeatType))
        words += hex(word, 4) + QLatin1Char('\n');
    // Latin-1 suffices because the text holds only hex digits and newlines.
    return WriteStandardOutput(words.toLatin1()) ? ExitCode::Success : ExitCode::Failure;
}

int encode(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kNamesOption, kOutput}, 1, 1);
    const QString output = args.required(QStringLiteral("o"));
    const QString input = args.positional()[0];
    const ProfileNames names = ProfileNamesArgument(args);
    const SdbProfileSet set = LoadProfileFile(input);
    // The image path is checked against the profile file and every macro file the set names,
    // before any encoding.
    CheckOutputPaths(QStringList{input} + MacroFilesOf(set), {output});
    // EncodeProfileSet stores here the offset where the macro area ends; the summary prints it as
    // five hex digits.
    int nextMacroOffset = 0;
    const QByteArray image = EncodeProfileSet(set, names, &nextMacroOffset);
    if (!WriteOutputFile(output, image))
        return ExitCode::Failure;
    PrintLine(QStringLiteral("%1: %2 bytes, checksum %3, macros end at offset 0x%4")
                  .arg(output)
                  .arg(image.size())
                  .arg(hex(ImageChecksum(image), 4), hex(nextMacroOffset, 5)));
    return ExitCode::Success;
}

int dump(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kOutput}, 1, 1);
    const QString input = args.positional()[0];
    // With -o, the output path is checked against the input before the image is even read.
    if (args.isSet(QStringLiteral("o")))
        CheckOutputPaths({input}, {args.value(QStringLiteral("o"))});
    const QByteArray image = ReadInputFile(input);
    // Only the exact image size is accepted; a dump text has to go through undump.
    if (image.size() != ImageLayout::kImageSize)
        throw KorvoError(QStringLiteral("%1: an image has %2 bytes, this file %3")
                             .arg(input)
                             .arg(ImageLayout::kImageSize)
                             .arg(image.size()));
    const QByteArray text = DumpText(image);
    if (!args.isSet(QStringLiteral("o")))
        return WriteStandardOutput(text) ? ExitCode::Success : ExitCode::Failure;
    return WriteOutputFile(args.value(QStringLiteral("o")), text) ? ExitCode::Success : ExitCode::Failure;
}

int undump(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kOutput}, 1, 1);
    const QString output = args.required(QStringLiteral("o"));
    const QString input = args.positional()[0];
    CheckOutputPaths({input}, {output});
    const QByteArray text = ReadInputFile(input);
    const DumpContent dump = ParseDumpText(text);
    // Rejected only when every line is malformed. An empty file also lands here, since both counts
    // are 0. Otherwise the problems are reported and the image is still written.
    if (dump.lines == dump.malformedLines)
        throw KorvoError(QStringLiteral("%1: not a memory dump").arg(input));
    WarnAboutDump(input, dump);
    return WriteOutputFile(output, dump.image.bytes()) ? ExitCode::Success : ExitCode::Failure;
}

// Two buttons may name one macro: the later one wins, as it would on disk.
QList<FileOutput> lastOutputPerPath(const QList<FileOutput>& outputs)
{
    // Each path keeps its first position but the bytes of its last occurrence: outputs A(1), B,
    // A(2) give A with the bytes of A(2), then B.
    QList<FileOutput> files;
    for (const FileOutput& output : outputs) {
        const auto same = std::find_if(files.begin(), files.end(),
                                       [&](const FileOutput& file) { return file.path == output.path; });
        if (same != files.end())
            same->bytes = output.bytes;
        else
            files.append(output);
    }
    return files;
}

// Runs the read-back with the macro files kept in memory, so that the
// profile file and every macro file are written together at the end, and
// only when nothing clobbers an input.
int decode(const QStringList& arguments)
{
    const QCommandLineOption pof(QStringLiteral("pof"), QString(), QStringLiteral("PROFILE.pof"));
    const QCommandLineOption macroDir(QStringLiteral("macro-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("LANGUAGE"),
                                      QStringLiteral("English"));
    const CommandArguments args(arguments, {pof, macroDir, language}, 1, 1);
    const QString profileFile = args.required(QStringLiteral("pof"));
    const QString input = args.positional()[0];
    // cleanPath drops a trailing slash, so appending one always gives exactly one: "macros" and
    // "macros/" both become "macros/".
    QString folder = QDir::cleanPath(args.required(QStringLiteral("macro-dir"))) + QLatin1Char('/');
    const QString languageName = args.value(QStringLiteral("language"));
    // The language name is checked before any file is read.
    if (!LanguageNames().contains(languageName))
        throw UsageError(QStringLiteral("unknown language '%1'; one of %2")
                             .arg(languageName, LanguageNames().join(QStringLiteral(", "))));
    // Only the profile file is known as an output yet. The macro file paths come out of the
    // decoding and are checked later, together with it.
    CheckOutputPaths({input}, {profileFile});

    const DeviceImage image = LoadImageOrDump(input);
    // The profile file must already exist, because the decoded settings are merged into it rather
    // than into a new document.
    if (!QFileInfo(profileFile).isFile())
        throw KorvoError(QStringLiteral("%1: no such profile file").arg(profileFile));
    QDomDocument document = LoadXmlFile(profileFile);
    SdbProfileSet profiles{};
    ReadProfileDocument(document, profileFile, profiles);

    TLanguageManagement texts;
    texts.LoadLanguageTexts();
    ProfileNames names = DefaultProfileNames();
    QList<FileOutput> outputs;
    QString failure;
    // The macro callback writes nothing. It serializes each macro into outputs, and a false return
    // puts that path into macroFilesFailed. failure keeps only the latest reason, so every failed
    // file below is printed with that same text.
    const ReadbackResult result = DecodeImageIntoProfiles(
        image, profiles, names, folder, [&](const QString& text) { return texts.Translate(languageName, text); },
        [&](const QString& path, const SdbMacro& macro) {
            const std::optional<QByteArray> bytes = MacroFileBytes(macro, &failure);
            if (bytes)
                outputs.append({path, *bytes});
            return bytes.has_value();
        });
    for (const QString& failed : result.macroFilesFailed)
        PrintError(QStringLiteral("korvoctl: %1: the macro file cannot be written: %2").arg(failed, failure));
    // Any macro failure stops the command before the document is changed or any file is written.
    if (!result.macroFilesFailed.isEmpty())
        return ExitCode::Failure;
    // The decoded profiles go into the in-memory document. SerializeXml gives its bytes, or
    // nothing plus a reason in failure.
    WriteProfileDocument(document, profiles);
    const std::optional<QByteArray> profileBytes = SerializeXml(document, &failure);
    if (!profileBytes) {
        PrintError(QStringLiteral("korvoctl: %1: the profile file cannot be written: %2").arg(profileFile, failure));
        return ExitCode::Failure;
    }
    QList<FileOutput> files = lastOutputPerPath(outputs);
    QStringList written;
    for (const FileOutput& file : files)
        written << file.path;
    // Now every destination is known. The macro files and the profile file are checked together
    // against the input before anything touches the disk.
    CheckOutputPaths({input}, written + QStringList{profileFile});
    files.append({profileFile, *profileBytes});
    // mkpath also succeeds when the folder exists. It runs after every check, so a failed check
    // creates no folder.
    if (!QDir().mkpath(folder))
        throw KorvoError(QStringLiteral("%1: the folder cannot be created").arg(folder));
    // All files are written in one call, the profile file last in the list.
    if (!WriteOutputFiles(files))
        return ExitCode::Failure;
    // names was filled by the read-back; each is printed with its control characters escaped.
    for (const QString& name : names)
        PrintLine(EscapeControls(name));
    return ExitCode::Success;
}

int exportMacro(const QStringList& arguments)
{
    const QCommandLineOption profile(QStringLiteral("profile"), QString(), QStringLiteral("P"));
    const QCommandLineOption button(QStringLiteral("button"), QString(), QStringLiteral("B"));
    const CommandArguments args(arguments, {profile, button, kOutput}, 1, 1);
    // Profile and button indices count from 0, bounded by kProfileCount and kButtonCount.
    const int p = args.number(QStringLiteral("profile"), 0, kProfileCount - 1);
    const int b = args.number(QStringLiteral("button"), 0, kButtonCount - 1);
    const QString output = args.required(QStringLiteral("o"));
    CheckOutputPaths({args.positional()[0]}, {output});

    // No macro on that button means the command exits with failure and writes no file.
    const std::optional<DecodedMacro> macro = DecodeButtonMacro(LoadImageOrDump(args.positional()[0]), p, b);
    if (!macro) {
        PrintError(QStringLiteral("korvoctl: profile %1 button %2 holds no macro").arg(p).arg(b));
        return ExitCode::Failure;
    }
    QString reason;
    if (!CreateMacroFile(output, DecodedMacroFile(*macro), &reason)) {
        PrintError(QStringLiteral("korvoctl: %1: the macro file cannot be written: %2").arg(output, reason));
        return ExitCode::Failure;
    }
    PrintLine(QStringLiteral("%1: %2 lines, repeat type %3").arg(output).arg(macro->lines.size()).arg(macro->mode));
    return ExitCode::Success;
}

}  // namespace

// Each entry pairs a command name, its one-line summary and full usage text with the function that
// runs it.
std::vector<Command> OfflineCommands()
{
    return {
        {QStringLiteral("compile"), QStringLiteral("compile macro script text into device words"),
         QStringLiteral("Usage: korvoctl compile [--repeat N] [FILE]\n"
                        "Compiles macro script lines (from FILE, or standard input) and prints the device\n"
                        "words, one per line, as four upper-case hexadecimal digits, terminator included.\n"
                        "  --repeat N   repeat type 1..5 that decides the terminator (default 1)"),
         compile},
        {QStringLiteral("encode"), QStringLiteral("build the device image of a profile file"),
         QStringLiteral("Usage: korvoctl encode PROFILE.pof [--names \"N0,N1,N2,N3\"] -o IMAGE.bin\n"
                        "Builds the 73,728-byte device image, checksum stored, from the four profiles of\n"
                        "PROFILE.pof and the macro files their buttons name.\n"
                        "  --names      the four profile names (default \"Profile 0\" .. \"Profile 3\")\n"
                        "  -o FILE      the image file to write"),
         encode},
        {QStringLiteral("dump"), QStringLiteral("write the memory dump text of an image"),
         QStringLiteral("Usage: korvoctl dump IMAGE.bin [-o FILE]\n"
                        "Writes the MacroData.txt text of a 73,728-byte image: 4,608 lines of 16 bytes,\n"
                        "ASCII, CR LF. Without -o the text goes to standard output."),
         dump},
        {QStringLiteral("undump"), QStringLiteral("turn a memory dump back into an image"),
         QStringLiteral("Usage: korvoctl undump DUMP -o IMAGE.bin\n"
                        "Reads a MacroData.txt dump and writes the 73,728 bytes it holds. Bytes of missing\n"
                        "or short lines read as FF; malformed lines are reported on standard error."),
         undump},
        {QStringLiteral("decode"), QStringLiteral("decode a dump into a profile file and macro files"),
         QStringLiteral("Usage: korvoctl decode DUMP --pof PROFILE.pof --macro-dir DIR [--language L]\n"
                        "Decodes a memory dump (or a 73,728-byte image) into the existing profile file:\n"
                        "settings, profile names and button assignments, with a macro file in DIR for\n"
                        "every macro button. Prints the four profile names, one per line.\n"
                        "  --pof FILE        the profile file to update\n"
                        "  --macro-dir DIR   where the macro files go (created when missing)\n"
                        "  --language L      language of the display texts (default English)"),
         decode},
        {QStringLiteral("export-macro"), QStringLiteral("write one button's macro from a dump"),
         QStringLiteral("Usage: korvoctl export-macro DUMP --profile P --button B -o FILE.mac\n"
                        "Decodes the macro of one button from a memory dump (or image) into a macro file.\n"
                        "Exits with 1, writing nothing, when the button holds no macro.\n"
                        "  --profile P   profile 0..3\n"
                        "  --button B    button index 0..6 (0 left, 1 right, 2 middle, 3 and 4 the side\n"
                        "                buttons, 5 and 6 the DPI buttons)\n"
                        "  -o FILE       the macro file to write"),
         exportMacro},
    };
}
