/*
 * Packs an encoder's image for the mouse: it is refused when its macros end at the limit or
 * beyond; otherwise the wrap-around sum of bytes 2 onward is stored little-endian in bytes 0..1.
 */
#include "device/MacroImage.h"

#include "profile/Profileencode.h"

bool ImageFitsDevice(int nextMacroOffset)
{
    return nextMacroOffset < kMacroImageLimit;
}

uint16_t ImageChecksum(const QByteArray& image)
{
    uint32_t sum = 0;
    // Starting at index 2 keeps the checksum out of its own sum, so recomputing over a packed
    // image gives the stored value again.
    for (qsizetype i = 2; i < image.size(); ++i)
        sum += uint8_t(image[i]);
    return uint16_t(sum);
}

void StoreImageChecksum(QByteArray& image)
{
    if (image.size() < 2)
        return;
    const uint16_t checksum = ImageChecksum(image);
    image[0] = char(checksum & 0xFF);
    image[1] = char(checksum >> 8);
}

std::optional<QByteArray> PackDeviceImage(const TProfileEncode& encoder)
{
    if (!ImageFitsDevice(encoder.nextMacroOffset))
        return std::nullopt;
    QByteArray bytes = encoder.image.bytes();
    StoreImageChecksum(bytes);
    return bytes;
}
