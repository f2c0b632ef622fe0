#pragma once
// The two transfers of the whole configuration memory: the write sequence
// (access, erase, blocks, verify, end) and the read into a dump.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Writes a 73,728-byte image (checksum already in bytes 0..1) to the mouse:
// the bare sequence, without lock or backup (SafeWrite.h adds them). False
// when the image has another size or a step fails; `failedStep` then names
// the step (the operation's name). `keepGoing` is asked before each block.
bool WriteDeviceImage(const QString& devicePath, const QByteArray& image, QString* failedStep = nullptr,
                      const std::function<void(uint32_t address)>& onBlock = {},
                      const std::function<bool()>& keepGoing = {});

class TProfileEncode;

// Packs the encoder's image with its checksum and writes it safely
// (SafeWrite.h) to the application's mouse (`devicePath`). False without any
// traffic when the encoder's macros reach 0x12000; false as well when a step
// fails.
bool WriteImageToDevice(const TProfileEncode& encoder);

// The whole memory, or nullopt when a step fails (named in `failedStep`).
// `progress` gets the percentage after each block, 0 for the first and 99
// for the last. Holds the mouse's lock (DeviceLock.h) meanwhile; when
// another program holds it, `failedStep` says who. The image is remembered,
// so that the next write backs it up without reading again.
std::optional<QByteArray> ReadDeviceMemory(const QString& devicePath,
                                           const std::function<void(int percent)>& progress = {},
                                           QString* failedStep = nullptr);

// Reads the memory and saves its dump as MacroData.txt (DumpFilePath()),
// replacing an older one only once the new one is complete. False, with no
// file written and an older one left as it was, when the read fails or the
// file cannot be written.
bool ReadDeviceMemoryToFile(const QString& devicePath, const std::function<void(int percent)>& progress = {});
