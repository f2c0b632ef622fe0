#pragma once
// Folders that only this user may change: where locks and sockets live.
#include <QString>

// $XDG_RUNTIME_DIR/NAME, else NAME-UID in the temporary folder.
QString UserRuntimeFolder(const QString& name);
// A real folder (not a link) owned by this user and writable by nobody else.
bool IsPrivateFolder(const QString& folder);
// Creates the folder with access for this user only when it is missing;
// true when it is then private.
bool EnsurePrivateFolder(const QString& folder);
