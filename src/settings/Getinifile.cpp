/*
 * Reads and edits single values of ini files, by default the profile index in the data folder,
 * through IniDocument, so an edit rewrites the file but keeps its other lines as they were.
 */
#include "settings/Getinifile.h"

#include <QFileInfo>

#include "app/App.h"
#include "platform/FileAttributes.h"
#include "settings/IniDocument.h"
#include "settings/TextFile.h"

QString ProfileIndexPath()
{
    return App().dataDir + QStringLiteral("ProfileData.ini");
}

QString ReadIniValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    const auto content = ReadTextFile(file);
    // A file that cannot be read, or is past the size limit, gives the default, just like a
    // missing key.
    if (!content)
        return defaultValue;
    return IniDocument(content->text).value(section, key).value_or(defaultValue);
}

bool WriteIniValue(const QString& file, const QString& section, const QString& key, const QString& value)
{
    if (!QFileInfo(file).isFile())
        return false;
    const auto content = ReadTextFile(file);
    if (!content)
        return false;
    IniDocument document(content->text);
    document.setValue(section, key, value);
    // The file is unhidden for the write and hidden again whether or not the write succeeded; its
    // lines go back with CR LF ends.
    SetFileHidden(file, false);
    const bool written = WriteFileAtomic(file, EncodeText(JoinLinesCrLf(document.lines()), content->encoding));
    SetFileHidden(file, true);
    return written;
}

QString ReadIndexValue(const QString& section, const QString& key, const QString& defaultValue)
{
    return ReadIniValue(ProfileIndexPath(), section, key, defaultValue);
}

void WriteIndexValue(const QString& section, const QString& key, const QString& value)
{
    WriteIniValue(ProfileIndexPath(), section, key, value);
}
