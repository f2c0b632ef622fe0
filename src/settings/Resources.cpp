/*
 * Finds embedded data files by resource name and returns or writes out their text, decoded through
 * TextFile.
 */
#include "settings/Resources.h"

#include <QFile>

#include "settings/TextFile.h"

namespace {

// Resource names carry no extension; the embedded files do.
QString resourcePath(const QString& name)
{
    static const char* const kExtensions[] = {".ini", ".pof", ".mac"};
    // Extensions are tried in this order, and the first existing file wins.
    for (const char* extension : kExtensions) {
        const QString path = QStringLiteral(":/data/") + name + QLatin1String(extension);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

}  // namespace

std::optional<QString> ResourceText(const QString& name)
{
    const QString path = resourcePath(name);
    if (path.isEmpty())
        return std::nullopt;
    // A resource that exists but cannot be read gives an empty text, not nullopt.
    return ReadTextFile(path).value_or(TextFileContent{}).text;
}

bool HasResource(const QString& name)
{
    return !resourcePath(name).isEmpty();
}

bool WriteResourceToFile(const QString& name, const QString& path)
{
    const auto text = ResourceText(name);
    if (!text)
        return false;
    return WriteFileAtomic(path, EncodeText(JoinLinesCrLf(SplitLines(*text)), TextEncoding::Utf16LE));
}
