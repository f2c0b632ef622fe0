/*
 * Builds and parses the names of simulated mice: interface paths made of the prefix, a name and an
 * interface index, and the socket files NAME.dev and NAME.ctl in the runtime folder. Parsing
 * accepts only what SimInterfacePath could have written for a valid name and an index below
 * kInterfaceCount.
 */
#include "sim/SimPaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

#include "platform/PrivateFolder.h"
#include "sim/SimMouse.h"

QString SimInterfacePath(const QString& name, int interfaceIndex)
{
    return QLatin1String(kSimPathPrefix) + name + QLatin1Char('/') + QString::number(interfaceIndex);
}

std::optional<SimInterfaceRef> ParseSimInterfacePath(const QString& path)
{
    if (!path.startsWith(QLatin1String(kSimPathPrefix)))
        return std::nullopt;
    const QString rest = path.mid(static_cast<int>(qstrlen(kSimPathPrefix)));
    // The last slash splits name from index, so "sim:a/b/0" yields the name "a/b", which the name
    // check then rejects.
    const int slash = rest.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    const QString name = rest.left(slash);
    bool ok = false;
    const int index = rest.mid(slash + 1).toInt(&ok);
    // The round-trip comparison rejects index texts that toInt accepts but SimInterfacePath never
    // writes, such as "01" or "+1", so each interface has exactly one path.
    if (!ok || !IsValidSimName(name) || index < 0 || index >= SimMouse::kInterfaceCount
        || rest.mid(slash + 1) != QString::number(index))
        return std::nullopt;
    return SimInterfaceRef{name, index};
}

bool IsValidSimName(const QString& name)
{
    // Anchored at both ends with a minimum of one character, so an empty name, a slash or a dot
    // never gets into a path.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
    return pattern.match(name).hasMatch();
}

QString SimRuntimeFolder()
{
    // An empty variable counts as unset and falls through to the per-user folder.
    const QString configured = qEnvironmentVariable(kSimFolderVariable);
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return UserRuntimeFolder(QStringLiteral("korvo-sim"));
}

QString SimDeviceSocket(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".dev");
}

QString SimControlSocket(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".ctl");
}

bool EnsureSimRuntimeFolder(const QString& folder)
{
    return EnsurePrivateFolder(folder);
}
