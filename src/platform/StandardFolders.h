#pragma once
#include <QString>

// The user's documents folder, without trailing separator.
QString DocumentsFolder();

// The folder of the running executable, without trailing separator.
QString ExecutableFolder();
