/*
 * Chooses the dump file's path: the program's folder when it is a writable directory, else a fixed
 * subfolder of the user's generic data location, which is not created here.
 */
#include "device/MacroDataLocation.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "app/App.h"

QString MacroDataFilePath(const QString& appDir, const QString& userDataFolder)
{
    const QFileInfo folder(appDir);
    // `appDir` is joined without a separator since it ends with one; the user folder gets a '/'.
    if (folder.isDir() && folder.isWritable())
        return appDir + QLatin1String(kMacroDataFileName);
    return userDataFolder + QLatin1Char('/') + QLatin1String(kMacroDataFileName);
}

QString MacroDataFilePath()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return MacroDataFilePath(App().appDir, dataHome + QStringLiteral("/Korvo"));
}
