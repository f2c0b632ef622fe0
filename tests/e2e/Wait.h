#pragma once
// Waiting with a deadline: every wait in the end-to-end tests polls a
// condition and, when time runs out, says what it waited for.
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace e2e {

// Polls `done` every few milliseconds until it holds or `timeoutMs` passes.
// On failure the message names `what` and adds `details()` when given.
::testing::AssertionResult WaitUntil(const QString& what, int timeoutMs, const std::function<bool()>& done,
                                     const std::function<QString()>& details = {});

}  // namespace e2e
