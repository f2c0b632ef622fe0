#pragma once
#include <QString>
#include <QStringList>

// Appends to `list` the names of the entries of `folder` whose extension
// equals `extension` (dot included, compared without case), except
// "DefaultMacro.mac" and "DefaultScript.pof" (compared with case). Returns
// how many were appended; 0 for a missing folder.
int ListFiles(const QString& folder, const QString& extension, QStringList& list);

// Copies `source` to `target` through a temporary file beside the target, so
// a target that exists is replaced only by a whole copy. False (the target
// untouched) when the source cannot be read (or is larger than the program
// reads) or the target not written.
bool CopyFileReplacing(const QString& source, const QString& target);
