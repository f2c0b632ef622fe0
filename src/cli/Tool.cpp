/*
 * Turns the argument list into one command run and returns its exit code. splitArguments first
 * takes the global flags into the shared ToolOptions and separates the command name from the
 * arguments the command gets. RunTool then handles --version and help, finds the command in the
 * Commands() table and calls its run function. A UsageError or KorvoError becomes a one-line
 * message on standard error and exit code BadInput.
 */
#include "cli/Tool.h"

#include <QLoggingCategory>

#include "cli/Command.h"
#include "cli/CommandSupport.h"
#include "settings/Stringprocessunit.h"

namespace {

bool isHelp(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

QString overview()
{
    QString text = QStringLiteral("Usage: korvoctl [OPTIONS] COMMAND [ARGUMENTS]\n"
                                  "Configuration tool of the Korvo mouse.\n\nCommands:\n");
    for (const Command& command : Commands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -14).arg(command.summary);
    text += QStringLiteral(
        "\nOptions (before or after the command):\n"
        "  --device PATH  the mouse to use (default: the first one found)\n"
        "  --json         machine-readable output (devices, info, show, backups, watch)\n"
        "  -v, --verbose  trace every feature report sent and received on standard error\n"
        "  -q, --quiet    no progress bar and no warnings\n"
        "  --version      print the version\n"
        "  -o -           writes the output to standard output; messages then go to standard error\n"
        "\n'korvoctl COMMAND --help' describes a command.\n"
        "Exit codes: 0 success, 1 failure, 2 bad usage or bad input, 3 no mouse found,\n"
        "4 a mouse is there but cannot be opened.");
    return text;
}

const Command* findCommand(const QString& name)
{
    for (const Command& command : Commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

// Control characters are escaped so the message prints on one line. BadInput is the exit code that
// the overview text lists as 2, bad usage or bad input.
int usageFailure(const QString& message)
{
    PrintError(QStringLiteral("korvoctl: %1\nTry 'korvoctl --help'.").arg(EscapeControls(message)));
    return ExitCode::BadInput;
}

// Everything up to "--" except the global options, which go to `options`;
// --device goes back to the command, which is the one that takes it.
struct SplitArguments {
    // The first argument that does not begin with '-', taken only before any -h or --help.
    QString command;
    // The arguments handed to the command, with any --device option placed first.
    QStringList rest;
    // Set by -h or --help only when it comes before a command name; after a command it stays in
    // rest.
    bool help = false;
    bool version = false;
};

// For ["--json", "show", "-o", "-", "x"] this sets options.json, returns command "show" and rest
// ["-o", "-", "x"], and sets outputToStdout. For ["-h", "show"] it returns help with rest
// ["show"], which RunTool prints as the help of show.
SplitArguments splitArguments(const QStringList& arguments, ToolOptions& options)
{
    SplitArguments split;
    QStringList device;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After "--" nothing is read as an option. The "--" itself is kept so that the command
        // also sees where its options end.
        if (optionsEnded) {
            split.rest << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
            split.rest << argument;
        } else if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--verbose")) {
            options.verbose = true;
        } else if (argument == QLatin1String("-q") || argument == QLatin1String("--quiet")) {
            options.quiet = true;
        } else if (argument == QLatin1String("--version")) {
            split.version = true;
        } else if (argument == QLatin1String("--device")) {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("--device needs a path"));
            // Each --device replaces the previous one, so the last one counts. The option and its
            // path are kept as a pair so that the command parses them.
            device = QStringList{argument, arguments[++i]};
        } else if (argument.startsWith(QLatin1String("--device="))) {
            device = QStringList{argument};
        } else if (split.command.isEmpty() && !split.help && !argument.startsWith(QLatin1Char('-'))) {
            split.command = argument;
        } else if (split.command.isEmpty() && isHelp(argument)) {
            split.help = true;
        } else {
            // "-o" is still passed on to the command; only the standard-output mode is noted here.
            if (argument == QLatin1String("-o") && arguments.value(i + 1) == QLatin1String("-"))
                options.outputToStdout = true;
            split.rest << argument;
        }
    }
    // The device option goes in front, so it lies before any "--" in rest.
    split.rest = device + split.rest;
    return split;
}

}  // namespace

int RunTool(const QStringList& arguments)
{
    ToolOptions& options = GlobalToolOptions();
    // Reset so that flags from an earlier call in the same process do not carry over.
    options = {};
    SplitArguments split;
    try {
        split = splitArguments(arguments, options);
    } catch (const UsageError& error) {
        return usageFailure(error.message());
    }
    // --version wins over everything else, even over a command or help.
    if (split.version) {
        PrintLine(QStringLiteral("korvoctl %1").arg(QLatin1String(KORVO_VERSION)));
        return ExitCode::Success;
    }
    if (options.verbose) {
        // Verbose mode turns on the debug output of the HID logging category and stamps each
        // message with the process time and the category.
        QLoggingCategory::setFilterRules(QStringLiteral("korvo.hid.debug=true"));
        qSetMessagePattern(QStringLiteral("%{time process} %{category}: %{message}"));
    }
    const QString& name = split.command;
    // A topic is the first item of rest. A topic that names no command, or no topic at all, gives
    // the overview.
    if (name == QLatin1String("help") || (split.help && name.isEmpty())) {
        const QString topic = split.rest.value(0);
        PrintLine(findCommand(topic) ? findCommand(topic)->help : overview());
        return ExitCode::Success;
    }
    if (name.isEmpty())
        return usageFailure(QStringLiteral("no command given"));
    const Command* command = findCommand(name);
    if (!command)
        return usageFailure(QStringLiteral("unknown command '%1'").arg(name));
    // A help flag after the command counts only before "--"; after it, the flag is an argument for
    // the command.
    for (const QString& argument : split.rest) {
        if (argument == QLatin1String("--"))
            break;
        if (isHelp(argument)) {
            PrintLine(command->help);
            return ExitCode::Success;
        }
    }
    try {
        // The check is inside the try, so this error also gets the hint about the command's own
        // help.
        if (options.json && !command->json)
            throw UsageError(QStringLiteral("--json is not available for this command"));
        return command->run(split.rest);
    } catch (const UsageError& error) {
        PrintError(
            QStringLiteral("korvoctl %1: %2\nTry 'korvoctl %1 --help'.").arg(name, EscapeControls(error.message())));
    } catch (const KorvoError& error) {
        // The message may quote a file's content; it stays one line.
        PrintError(QStringLiteral("korvoctl %1: %2").arg(name, EscapeControls(error.message())));
    }
    // Both kinds of error end with BadInput.
    return ExitCode::BadInput;
}
