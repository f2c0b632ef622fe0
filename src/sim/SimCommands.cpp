/*
 * Carries out control commands on a simulated mouse and sends them to a running simulator.
 * SendSimCommand joins the words with NUL characters and sends them as UTF-8 over the named
 * simulator's control socket. It reads a reply whose first byte 0 means success and whose
 * remaining bytes are UTF-8 text. ExecuteSimCommand acts on a word list of the same shape and
 * returns ok with a message.
 */
#include "sim/SimCommands.h"

#include <QDir>

#include "settings/TextFile.h"
#include "sim/SimMouse.h"
#include "sim/SimPaths.h"
#include "sim/SimSocket.h"

SimCommandResult ExecuteSimCommand(SimMouse& mouse, const QStringList& words)
{
    const QString command = words.value(0);
    // argumentCount(n) holds when exactly n words follow the command. An empty list gives an empty
    // command, which matches nothing.
    const auto argumentCount = [&](int count) { return words.size() == count + 1; };
    // switch-profile takes one word, or two when the second is exactly lost: [switch-profile, 2,
    // lost] sets reportLost.
    const bool reportLost = words.size() == 3 && words[2] == QLatin1String("lost");
    if (command == QLatin1String("switch-profile") && (argumentCount(1) || reportLost)) {
        bool ok = false;
        const int profile = words[1].toInt(&ok);
        // The number is checked before the plug state, so a bad profile is reported even while
        // unplugged.
        if (!ok || profile < 0 || profile > 3)
            return {false, QStringLiteral("the profile is a number from 0 to 3")};
        if (!mouse.plugged())
            return {false, QStringLiteral("the mouse is unplugged")};
        mouse.SwitchProfile(profile, reportLost);
        return {true, QStringLiteral("profile %1").arg(profile)};
    }
    if (command == QLatin1String("unplug") && argumentCount(0)) {
        mouse.Unplug();
        return {true, QStringLiteral("unplugged")};
    }
    if (command == QLatin1String("plug") && argumentCount(0)) {
        mouse.Plug();
        return {true, QStringLiteral("plugged")};
    }
    if (command == QLatin1String("fault") && argumentCount(1)) {
        QString error;
        const auto fault = ParseSimFault(words[1], &error);
        if (!fault)
            return {false, error};
        mouse.InjectFault(*fault);
        return {true, QStringLiteral("fault %1").arg(words[1])};
    }
    if (command == QLatin1String("save-image") && argumentCount(1)) {
        // A relative path would resolve against the simulator's own current folder, so it is
        // refused.
        if (QDir::isRelativePath(words[1]))
            return {false, QStringLiteral("save-image needs an absolute path")};
        if (!WriteFileAtomic(words[1], mouse.memory()))
            return {false, QStringLiteral("cannot write %1").arg(words[1])};
        return {true, QStringLiteral("saved %1").arg(words[1])};
    }
    if (command == QLatin1String("log") && argumentCount(0))
    {
        const QStringList lines = mouse.LogText();
        return {true, lines.isEmpty() ? QStringLiteral("no exchanges") : lines.join(QLatin1Char('\n'))};
    }
    if (command == QLatin1String("violations") && argumentCount(0)) {
        const QStringList violations = mouse.violations();
        return {true, violations.isEmpty() ? QStringLiteral("no violations") : violations.join(QLatin1Char('\n'))};
    }
    return {false, QStringLiteral("unknown command; use switch-profile N, unplug, plug, fault FAULT, save-image FILE, "
                                  "log or violations")};
}

SimCommandResult SendSimCommand(const QString& folder, const QString& name, const QStringList& words)
{
    if (!IsValidSimName(name))
        return {false, QStringLiteral("not a simulated mouse's name: %1").arg(name)};
    // An empty reply counts the same as no reply.
    const auto reply = SimRequest(SimControlSocket(folder, name), words.join(QChar(0)).toUtf8());
    if (!reply || reply->isEmpty())
        return {false, QStringLiteral("no simulated mouse named %1 is running in %2").arg(name, folder)};
    // A first byte of 0 means ok and any other value means failure; the remaining bytes are the
    // message.
    return {reply->at(0) == 0, QString::fromUtf8(reply->mid(1))};
}
