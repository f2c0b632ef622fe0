#pragma once
// Input reports read from a file descriptor: a hidraw node, or a packet
// socket of the simulated mouse. One read is one report.
#include <QString>

#include <memory>

#include "platform/HidBackend.h"

// Opens a device node for reading; nullptr when it cannot be opened.
std::unique_ptr<HidInputStream> OpenFdInputStream(const QString& nodePath);
// Takes ownership of an open descriptor (closed with the stream).
std::unique_ptr<HidInputStream> AdoptFdInputStream(int fd);
