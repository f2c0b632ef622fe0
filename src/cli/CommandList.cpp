/*
 * Builds the tool's whole command list once, on first call, by joining the offline, device and
 * settings groups in that order.
 */
#include "cli/Command.h"

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = [] {
        std::vector<Command> all;
        for (std::vector<Command> group : {
                 OfflineCommands(),
                 DeviceCommands(),
                 SettingsCommands(),
             })
            all.insert(all.end(), group.begin(), group.end());
        return all;
    }();
    return commands;
}
