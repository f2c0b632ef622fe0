#include "platform/FileAttributes.h"

bool SetFileHidden(const QString&, bool)
{
    return true;  // POSIX file systems have no hidden attribute
}
