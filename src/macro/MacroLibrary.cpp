/*
 * Checks for library macro files. MacroFileProblem loads the file and returns the message of any
 * KorvoError it throws. The extension test is case-sensitive, and repeat types outside 1..5 run as
 * mode 1.
 */
#include "macro/MacroLibrary.h"

#include <QFileInfo>

#include "macro/Db_profilemacrocontent.h"
#include "settings/Errors.h"

std::optional<QString> MacroFileProblem(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The file does not exist.");
    TdbProfileMacroContent content;
    try {
        content.LoadMacro(path);
    } catch (const KorvoError& error) {
        return error.message();
    }
    return std::nullopt;
}

QString WithMacroExtension(const QString& path)
{
    return path.endsWith(QLatin1String(".mac")) ? path : path + QStringLiteral(".mac");
}

int MacroExecutionMode(int repeatType)
{
    return repeatType >= 1 && repeatType <= 5 ? repeatType : 1;
}
