#pragma once
// Test executables never reach a real device. Before main they install a
// stand-in for the hidapi backend that lists nothing and aborts the test on
// any open, beside the simulated mice; and they point the simulators'
// runtime folder at a private folder of the process.
#include <QList>

#include <memory>

#include "platform/HidBackend.h"

// Installs `first`, then the guard's own backends.
void InstallTestHidBackends(QList<std::shared_ptr<HidBackend>> first = {});
