#pragma once
// The transport backends of the device link, put together here rather than
// in the platform layer, which knows none of them: hidapi for real mice and
// the simulated mouse's backend beside it.
#include <QList>

#include <memory>

#include "platform/HidBackend.h"

// Set to 1, the standard backends leave out hidapi: only simulated mice.
inline constexpr char kSimOnlyVariable[] = "KORVO_SIM_ONLY";

// Real mice first, then simulated ones (only those with KORVO_SIM_ONLY=1).
QList<std::shared_ptr<HidBackend>> StandardHidBackends();
// Installs the standard backends unless some are installed already; once.
void EnsureHidBackends();
