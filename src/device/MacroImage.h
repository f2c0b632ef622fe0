#pragma once
// The byte image that goes to the mouse: the encoder's words, low byte
// first, with the checksum in bytes 0..1.
#include <QByteArray>

#include <cstdint>
#include <optional>

class TProfileEncode;

// Macros that end at this offset or beyond do not fit the mouse's memory.
constexpr int kMacroImageLimit = 0x12000;

// True when an encoder's macros end below the limit.
bool ImageFitsDevice(int nextMacroOffset);

// The 16-bit wrap-around sum of bytes 2..73,727, the checksum's own bytes
// left out. For the encoder's image, whose bytes 0..1 are 0, that is the sum
// of all bytes; it is also the sum the memory write reports for the blocks
// it sends.
uint16_t ImageChecksum(const QByteArray& image);

// Stores ImageChecksum little-endian in bytes 0..1; an image shorter than
// two bytes is left as it is.
void StoreImageChecksum(QByteArray& image);

// The 73,728 bytes to write, checksum stored; nullopt when the macros do
// not fit (the image must then be refused).
std::optional<QByteArray> PackDeviceImage(const TProfileEncode& encoder);
