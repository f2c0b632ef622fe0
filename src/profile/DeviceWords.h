#pragma once
// The mouse's configuration memory: where things sit in the image and the
// 16-bit words it holds. Offsets count bytes from device address 0xD800.
#include <array>
#include <cstdint>

namespace ImageLayout {
constexpr int kImageSize = 0x12000;  // 73,728 bytes
constexpr int kImageWordCount = kImageSize / 2;
constexpr int kBaseAddress = 0xD800;  // device address of offset 0

constexpr int kChecksum = 0x000;
constexpr int kResponseTimeTable = 0x020;
constexpr int kReportRateTable = 0x028;
constexpr int kDpiTable = 0x030;
constexpr int kLedTable = 0x070;
constexpr int kFixedPairTable = 0x080;
constexpr int kButtonTable = 0x090;
constexpr int kFarAddressTable = 0x100;
constexpr int kProfileNames = 0x200;
constexpr int kButtonTexts = 0x300;
constexpr int kMacroArea = 0xA00;

constexpr int kTextSlotBytes = 64;
constexpr int kTextSlotUnits = kTextSlotBytes / 2;
// Up to 31 units of a text fit its slot together with the 0x0000 terminator.
constexpr int kMaxTextUnits = kTextSlotUnits - 1;

constexpr int ResponseTimeOffset(int profile) { return kResponseTimeTable + 2 * profile; }
constexpr int ReportRateOffset(int profile) { return kReportRateTable + 2 * profile; }
constexpr int DpiOffset(int profile, int level) { return kDpiTable + 16 * profile + 4 * level; }
constexpr int LedOffset(int profile) { return kLedTable + 4 * profile; }
constexpr int FixedPairOffset(int profile) { return kFixedPairTable + 4 * profile; }
// Press word at the slot, release word at slot + 2.
constexpr int ButtonSlotOffset(int profile, int button) { return kButtonTable + 28 * profile + 4 * button; }
constexpr int FarAddressSlotOffset(int profile, int button) { return kFarAddressTable + 56 * profile + 8 * button; }
constexpr int ProfileNameOffset(int profile) { return kProfileNames + 64 * profile; }
constexpr int ButtonTextOffset(int profile, int button) { return kButtonTexts + 448 * profile + 64 * button; }
}  // namespace ImageLayout

// How the profile settings are stored.
namespace ImageFields {
// Response time codes 1..10 as the stored time in units of 250 us.
constexpr std::array<uint8_t, 10> kResponseTimes{1, 2, 4, 8, 16, 32, 48, 64, 96, 128};
constexpr int kEnableDpiShift = 14;
// LED byte 0: brightness 0..5 in the high nibble, angle snapping, mode 0..3.
constexpr std::array<uint8_t, 6> kBrightness{0x00, 0x20, 0x40, 0x60, 0x80, 0xA0};
constexpr uint8_t kBrightnessMask = 0xF0;
constexpr uint8_t kAngleSnapping = 0x08;
constexpr uint8_t kModeMask = 0x07;

struct Rgb {
    uint8_t red, green, blue;
};
// LED bytes 1..3 of the colours 0..6.
constexpr std::array<Rgb, 7> kColors{{
    {0xFF, 0x00, 0x00},  // red
    {0xFF, 0xDA, 0xAA},  // white
    {0x9E, 0xA0, 0x00},  // yellow
    {0x00, 0xFF, 0x00},  // green
    {0x00, 0x00, 0xFF},  // blue
    {0x00, 0x4E, 0xA0},  // aqua
    {0x52, 0x00, 0xA0},  // fuchsia
}};
}  // namespace ImageFields

// The words of the image by class. Low bytes carry the key usage, button or
// modifier mask, consumer usage, delay amount or address part.
namespace DeviceWord {
constexpr uint16_t KeyRelease = 0x0000;
constexpr uint16_t KeyPress = 0x0100;
constexpr uint16_t MouseRelease = 0x0200;
constexpr uint16_t MousePress = 0x0300;
constexpr uint16_t ModifierRelease = 0x0600;
constexpr uint16_t ModifierPress = 0x0700;
constexpr uint16_t ConsumerRelease = 0x0800;
constexpr uint16_t ConsumerPress = 0x0C00;

constexpr uint16_t Disabled = 0x1200;
constexpr uint16_t LoopEnd = 0x1201;  // ends repeat types 3, 4 and 5
constexpr uint16_t End = 0x1202;      // ends types 1 and 2; release word of type 5
constexpr uint16_t LoopMark = 0x1203; // precedes LoopEnd for types 3 and 4
constexpr uint16_t Profile0 = 0x1208; // .. 0x120B for profile 3
constexpr uint16_t ProfileCycleDown = 0x1210;
constexpr uint16_t PreviousProfile = 0x1211;
constexpr uint16_t ProfileCycleUp = 0x1212;
constexpr uint16_t NextProfile = 0x1213;
constexpr uint16_t SensorOnOff = 0x1214;
constexpr uint16_t WheelUp = 0x1216;
constexpr uint16_t WheelDown = 0x1217;
constexpr uint16_t DpiLevel1 = 0x1218;  // .. 0x121B for level 4
constexpr uint16_t DpiCycleDown = 0x1220;
constexpr uint16_t DpiDown = 0x1221;
constexpr uint16_t DpiCycleUp = 0x1222;
constexpr uint16_t DpiUp = 0x1223;
constexpr uint16_t Native = 0x1224;  // the button keeps its own function

constexpr uint16_t DelayMilliseconds = 0x1800;
constexpr uint16_t DelaySeconds = 0x1C00;
constexpr uint16_t DelayMinutes = 0x1E00;
constexpr uint16_t DelayLongest = 0x1FFF;  // 511 minutes
constexpr int kMaxDelayMinutes = 511;

constexpr uint16_t Jump = 0xE000;  // low 12 bits: distance to a far-address record
constexpr uint16_t FarAddressHigh = 0xE400;
constexpr uint16_t FarAddressMiddle = 0xE300;
constexpr uint16_t FarAddressLow = 0xE200;

// The Open Explorer command is the consumer usage AC Home pressed and released.
constexpr uint16_t OpenExplorerPress = ConsumerPress + 0x223;
constexpr uint16_t OpenExplorerRelease = ConsumerRelease + 0x223;
}  // namespace DeviceWord

// Mouse button bits of the mouse event words.
namespace MouseBit {
constexpr uint16_t Left = 0x01;
constexpr uint16_t Right = 0x02;
constexpr uint16_t Middle = 0x04;
constexpr uint16_t Button5 = 0x08;
constexpr uint16_t Button4 = 0x10;
}  // namespace MouseBit

// Modifier bits of the modifier words, and the key codes they stand for.
namespace ModifierBit {
constexpr uint16_t LeftCtrl = 0x01;
constexpr uint16_t LeftAlt = 0x04;
constexpr uint16_t LeftWindows = 0x08;
constexpr int kFirstModifierKey = 224;  // left Ctrl; bit i is key 224 + i
constexpr int kLastModifierKey = 231;
}  // namespace ModifierBit
