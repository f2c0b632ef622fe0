#pragma once
#include <QStringList>

// korvoctl watch: the listener's profile messages, printed until a signal
// or an unplug ends it.
int RunWatch(const QStringList& arguments);
