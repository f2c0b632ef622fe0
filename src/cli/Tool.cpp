#include "cli/Tool.h"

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
    QString text = QStringLiteral("Usage: korvoctl COMMAND [ARGUMENTS]\n"
                                  "Configuration tool of the Korvo mouse.\n\nCommands:\n");
    for (const Command& command : Commands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -14).arg(command.summary);
    text += QStringLiteral("\n'korvoctl COMMAND --help' describes a command.\n"
                           "Exit codes: 0 success, 1 failure, 2 bad usage or bad input, 3 no mouse found.");
    return text;
}

const Command* findCommand(const QString& name)
{
    for (const Command& command : Commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

}  // namespace

int RunTool(const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        PrintError(overview());
        return ExitCode::BadInput;
    }
    const QString name = arguments.first();
    if (isHelp(name) || name == QLatin1String("help")) {
        if (arguments.size() > 1 && findCommand(arguments[1])) {
            PrintLine(findCommand(arguments[1])->help);
            return ExitCode::Success;
        }
        PrintLine(overview());
        return ExitCode::Success;
    }
    const Command* command = findCommand(name);
    if (!command) {
        PrintError(QStringLiteral("korvoctl: unknown command '%1'\n\n%2").arg(name, overview()));
        return ExitCode::BadInput;
    }
    const QStringList rest = arguments.mid(1);
    for (const QString& argument : rest) {
        if (argument == QLatin1String("--"))
            break;
        if (isHelp(argument)) {
            PrintLine(command->help);
            return ExitCode::Success;
        }
    }
    try {
        return command->run(rest);
    } catch (const UsageError& error) {
        PrintError(
            QStringLiteral("korvoctl %1: %2\nTry 'korvoctl %1 --help'.").arg(name, EscapeControls(error.message())));
    } catch (const KorvoError& error) {
        // The message may quote a file's content; it stays one line.
        PrintError(QStringLiteral("korvoctl %1: %2").arg(name, EscapeControls(error.message())));
    }
    return ExitCode::BadInput;
}
