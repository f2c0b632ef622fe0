#pragma once
// The profile index, "ProfileData.ini" in the data folder: per language the
// profile set to load, the four profile names and their pictures.
#include <QString>

// The value of `key` in `section`, or `defaultValue` when the file, section
// or key is missing. Names match without regard to case.
QString ReadIndexValue(const QString& section, const QString& key, const QString& defaultValue);

// Sets `key` in `section` when the file exists (nothing happens otherwise),
// writing the file back atomically in the encoding it was read in and
// keeping it hidden.
void WriteIndexValue(const QString& section, const QString& key, const QString& value);

// The same on an explicit file, for the index and for tools.
QString ReadIniValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue);
bool WriteIniValue(const QString& file, const QString& section, const QString& key, const QString& value);

// Full path of the profile index.
QString ProfileIndexPath();
