#pragma once
// The two transfers of the whole configuration memory: the write sequence
// (access, erase, blocks, verify, end) and the read into a dump.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Percent done after the block at `address`: 0 for the first, 99 for the last.
int ReadProgressPercent(uint32_t address);

// Writes a 73,728-byte image (checksum already in bytes 0..1) to the mouse.
// False when the image has another size or a step fails; `failedStep` then
// names the step (the operation's name).
bool WriteDeviceImage(const QString& devicePath, const QByteArray& image, QString* failedStep = nullptr,
                      const std::function<void(uint32_t address)>& onBlock = {});

// The whole memory, or nullopt when a step fails (named in `failedStep`).
// `progress` gets the percentage after each block.
std::optional<QByteArray> ReadDeviceMemory(const QString& devicePath, const std::function<void(int percent)>& progress = {},
                                           QString* failedStep = nullptr);
