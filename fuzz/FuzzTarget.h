#pragma once
// One fuzz target: the entry libFuzzer calls, and seed inputs from which the
// deterministic driver (used by the test suite) builds its mutations.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

std::vector<QByteArray> FuzzSeeds();
