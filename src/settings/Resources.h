#pragma once
// The data resources the program carries (translation table, profile index,
// default profile sets, macro template), by resource name.
#include <QString>
#include <QStringList>

#include <optional>

// The text of a resource, or nullopt when the program has none of that name.
std::optional<QString> ResourceText(const QString& name);

// True when the program carries a resource of that name.
bool HasResource(const QString& name);

// Writes a resource as a UTF-16 LE text file with byte-order mark and CR LF
// line ends, one resource line per line, atomically. False when the resource
// is missing or the file cannot be written.
bool WriteResourceToFile(const QString& name, const QString& path);
