// The firmware version as the version dialog shows it.
#include <gtest/gtest.h>

#include "device/FirmwareVersion.h"

namespace {

TEST(FirmwareVersionTest, FourHexDigitsReadAsADecimalNumber)
{
    const std::vector<std::pair<uint16_t, const char*>> cases = {
        {0x0108, "0.1.0"}, {0x1234, "1.2.3"}, {0x0012, "0.0.1"},  // two digits are padded to four
        {0x0123, "0.1.2"},  // three as well
        {0x0005, "5.."},  // one is not
        {0x0000, "0.."},   {0x9999, "9.9.9"}, {0x01A0, "0.1.A"},  // not decimal: the hexadecimal digits as they are
        {0xFFFF, "F.F.F"},
    };
    for (const auto& [version, shown] : cases)
        EXPECT_EQ(FirmwareVersionText(version).toStdString(), shown) << std::hex << version;
}

}  // namespace
