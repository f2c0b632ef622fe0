/*
 * Builds an image from raw bytes by copying at most the image size over an all-0xFF image, refills
 * it with one value, and returns its bytes as a QByteArray.
 */
#include "profile/DeviceImage.h"

#include <algorithm>

DeviceImage DeviceImage::FromBytes(const QByteArray& bytes)
{
    DeviceImage image;
    const qsizetype count = qMin<qsizetype>(bytes.size(), ImageLayout::kImageSize);
    std::copy_n(bytes.constData(), count, image.bytes_.begin());
    return image;
}

void DeviceImage::fill(uint8_t value)
{
    std::fill(bytes_.begin(), bytes_.end(), value);
}

QByteArray DeviceImage::bytes() const
{
    return QByteArray(reinterpret_cast<const char*>(bytes_.data()), qsizetype(bytes_.size()));
}
