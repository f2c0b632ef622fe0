/*
 * Checks how an encoder's image is packed for the device. A 16-bit sum of every byte from offset 2
 * on is stored little-endian in the first two bytes. Packing is refused once the next macro offset
 * reaches the device limit.
 */
#include <gtest/gtest.h>

#include "codec/CodecFixtures.h"
#include "device/MacroImage.h"

namespace {

TEST(MacroImage, ChecksumIsTheByteSumStoredLittleEndian)
{
    const TProfileEncode encoder = EncodeSet(DefaultProfileSet());
    const auto image = PackDeviceImage(encoder);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), ImageLayout::kImageSize);

    uint32_t sum = 0;
    // Starting at 2 leaves the checksum bytes out of their own sum.
    for (qsizetype i = 2; i < image->size(); ++i)
        sum += uint8_t(image->at(i));
    const uint16_t stored = uint16_t(uint8_t(image->at(0)) | (uint8_t(image->at(1)) << 8));
    EXPECT_EQ(stored, uint16_t(sum));
    // Everything else is the encoder's image unchanged.
    EXPECT_EQ(image->mid(2), encoder.image.bytes().mid(2));
    EXPECT_EQ(ImageChecksum(*image), uint16_t(sum));
}

TEST(MacroImage, ChecksumWrapsAtSixteenBits)
{
    QByteArray bytes(ImageLayout::kImageSize, char(0xFF));
    bytes[0] = 0;
    bytes[1] = 0;
    StoreImageChecksum(bytes);
    // 73,726 bytes of 0xFF sum to 0x11E_DE02, kept as 0xDE02.
    EXPECT_EQ(bytes.left(2), QByteArray("\x02\xDE", 2));
    StoreImageChecksum(bytes);  // its own bytes do not count
    EXPECT_EQ(bytes.left(2), QByteArray("\x02\xDE", 2));

    // A buffer too short to hold the two checksum bytes is left as it was.
    QByteArray tiny(1, 'x');
    StoreImageChecksum(tiny);
    EXPECT_EQ(tiny, QByteArray(1, 'x'));
}

TEST(MacroImage, RefusesImagesWhoseMacrosReachTheLimit)
{
    TProfileEncode encoder;
    // 0x11FFE still fits; the first refused offset, 0x12000, equals the image size.
    for (const auto& [offset, fits] : {std::pair{0x0A00, true}, std::pair{0x11FFE, true}, std::pair{0x12000, false},
                                      std::pair{0x20000, false}}) {
        encoder.nextMacroOffset = offset;
        EXPECT_EQ(ImageFitsDevice(offset), fits) << std::hex << offset;
        EXPECT_EQ(PackDeviceImage(encoder).has_value(), fits) << std::hex << offset;
    }
}

}  // namespace
