#pragma once
// The 73,728-byte configuration memory as the program builds and reads it:
// 16-bit little-endian words at byte offsets from device address 0xD800.
#include <QByteArray>

#include <cstdint>
#include <vector>

#include "profile/DeviceWords.h"

class DeviceImage {
public:
    // Every byte 0xFF, as erased memory reads.
    DeviceImage() : bytes_(ImageLayout::kImageSize, 0xFF) {}

    // Takes up to 73,728 bytes; missing bytes stay 0xFF, extra ones are ignored.
    static DeviceImage FromBytes(const QByteArray& bytes);

    // The word whose low byte is at `offset`; 0xFFFF where a byte lies
    // outside the image.
    uint16_t word(int offset) const { return uint16_t(byte(offset) | (byte(offset + 1) << 8)); }
    // Writes low byte then high byte; bytes outside the image are dropped.
    void setWord(int offset, uint16_t value)
    {
        setByte(offset, uint8_t(value & 0xFF));
        setByte(offset + 1, uint8_t(value >> 8));
    }

    uint8_t byte(int offset) const { return inside(offset) ? bytes_[size_t(offset)] : uint8_t(0xFF); }
    void setByte(int offset, uint8_t value)
    {
        if (inside(offset))
            bytes_[size_t(offset)] = value;
    }

    void fill(uint8_t value);

    // A copy of the 73,728 bytes.
    QByteArray bytes() const;

    bool operator==(const DeviceImage&) const = default;

private:
    static bool inside(int offset) { return offset >= 0 && offset < ImageLayout::kImageSize; }

    std::vector<uint8_t> bytes_;
};
