/*
 * Gives the report buffers their protocol sizes, checked at compile time. It also provides
 * little-endian readers and writers for 16- and 32-bit fields at a byte offset, and copies between
 * QByteArray and unsigned bytes.
 */
#pragma once
// Fixed-size report buffers and explicit little-endian access to them.
#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/TarvoxProtocol.h"

using FeatureReport = std::array<uint8_t, tarvox::kReportLength>;
using CommandHeader = std::array<uint8_t, tarvox::kHeaderLength>;
using InputReport = std::array<uint8_t, tarvox::kInputReportLength>;
static_assert(sizeof(FeatureReport) == 65);
static_assert(sizeof(CommandHeader) == 16);
static_assert(sizeof(InputReport) == 16);

inline void PutLe16(std::span<uint8_t> bytes, size_t at, uint16_t value)
{
    // `at` plus the field's width must lie inside the buffer; the span's operator[] does not check
    // this.
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLe32(std::span<uint8_t> bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

inline uint16_t GetLe16(std::span<const uint8_t> bytes, size_t at)
{
    // The shift happens after promotion to int, so the high byte survives until the cast; for
    // example, bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline uint32_t GetLe32(std::span<const uint8_t> bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// Between Qt's byte arrays and unsigned bytes, by value.
inline std::vector<uint8_t> BytesOf(const QByteArray& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline void AppendBytes(QByteArray& target, std::span<const uint8_t> bytes)
{
    for (const uint8_t byte : bytes)
        target.append(static_cast<char>(byte));
}
