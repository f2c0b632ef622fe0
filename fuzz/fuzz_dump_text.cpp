// The memory dump text: any bytes parse into an image without crashing, and
// a parsed image written out again parses back to the same image.
#include <cstdlib>

#include "FuzzSamples.h"
#include "FuzzTarget.h"
#include "device/MacroDump.h"
#include "profile/Profileencode.h"

std::vector<QByteArray> FuzzSeeds()
{
    TProfileEncode encoder;
    encoder.BuildDeviceImage(SampleProfileSet(), ProfileNames{}, [](const QString&) { return SampleMacroScript(); });
    const QByteArray dump = DumpText(encoder.image.bytes());
    return {dump, dump.left(4000), QByteArray("0D800h:  4E E7 FF\r\nxyz\r\n\r\n")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DumpContent parsed = ParseDumpText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QByteArray image = parsed.image.bytes();
    if (ParseDumpText(DumpText(image)).image.bytes() != image)
        std::abort();
    return 0;
}
