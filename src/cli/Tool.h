#pragma once
#include <QStringList>

// Runs korvoctl with its arguments (program name left out) and returns the
// exit code: --help for the tool and for each command, dispatch, and the
// translation of a KorvoError into its message and exit code 2.
int RunTool(const QStringList& arguments);
