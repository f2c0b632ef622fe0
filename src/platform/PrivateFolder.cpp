/*
 * Chooses a per-user runtime folder, and creates or checks it so that only this user can change
 * it.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

QString UserRuntimeFolder(const QString& name)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir::cleanPath(runtime) + QLatin1Char('/') + name;
    // Without XDG_RUNTIME_DIR the uid suffix keeps users of a shared temporary folder apart, for
    // example NAME-1000.
    return QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::getuid());
}

bool IsPrivateFolder(const QString& folder)
{
    struct stat info {};
    // lstat rather than stat: a symbolic link to a folder fails S_ISDIR and is refused.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool EnsurePrivateFolder(const QString& folder)
{
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return false;
        // Permissions are set only on a folder created here; an existing folder is judged as it
        // is.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A folder someone else made, or opened to others, is not used.
    return IsPrivateFolder(folder);
}
