#pragma once
// The commands of korvoctl. Each group of commands lives in a file of its
// own and returns its commands; CommandList.cpp names the groups.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ExitCode {
constexpr int Success = 0;
constexpr int Failure = 1;   // the command could not do its work
constexpr int BadInput = 2;  // bad usage or bad input: a KorvoError reached the top
constexpr int NoDevice = 3;  // no mouse found
constexpr int NoAccess = 4;  // a mouse is there but cannot be opened
}  // namespace ExitCode

struct Command {
    QString name;
    QString summary;  // one line in the tool's overview
    QString help;     // usage, arguments and options, shown by --help
    // Runs with the arguments after the command's name; returns the exit
    // code. Bad usage and bad input are thrown as KorvoError.
    std::function<int(const QStringList& arguments)> run;
    bool json = false;  // takes the global --json
};

// Every command of the tool, in the order the overview lists them.
const std::vector<Command>& Commands();

// The command groups.
std::vector<Command> OfflineCommands();
std::vector<Command> DeviceCommands();
std::vector<Command> SettingsCommands();
