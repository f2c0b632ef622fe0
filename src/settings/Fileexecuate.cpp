/*
 * Lists a data folder's files of one extension and copies one file whole, both through the
 * TextFile helpers for size-limited reading and atomic writing.
 */
#include "settings/Fileexecuate.h"

#include <QDir>

#include "settings/TextFile.h"

int ListFiles(const QString& folder, const QString& extension, QStringList& list)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    const QString wanted = extension.toLower();
    int count = 0;
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        // Only the text from the last dot counts, so "a.b.MAC" matches ".mac", and a name without
        // a dot never matches.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0 || name.mid(dot).toLower() != wanted)
            continue;
        if (name == QLatin1String("DefaultMacro.mac") || name == QLatin1String("DefaultScript.pof"))
            continue;
        list << name;
        ++count;
    }
    return count;
}

bool CopyFileReplacing(const QString& source, const QString& target)
{
    const std::optional<QByteArray> bytes = ReadFileBytes(source);
    return bytes && WriteFileAtomic(target, *bytes);
}
