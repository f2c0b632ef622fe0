// The macro compiler: any script compiles or raises a conversion error, and
// never writes past the end of the image.
#include <cstdlib>

#include "FuzzSamples.h"
#include "FuzzTarget.h"
#include "profile/MacroCompiler.h"
#include "profile/Profileencode.h"
#include "settings/Errors.h"

std::vector<QByteArray> FuzzSeeds()
{
    return {SampleMacroScript().toUtf8(), QByteArray("delays 99999999999\r\ndelay -5\r\nkeydown 300 1\r\n"),
            QByteArray("mouseclick 108 1\nmouseclick 1000000 1\ncomplexkey 125 1\n")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int repeatType = 0; repeatType <= 6; ++repeatType) {
        TProfileEncode encoder;
        encoder.nextMacroOffset = ImageLayout::kImageSize - 64;  // close to the end: overflow paths
        try {
            CompileMacroText(encoder, script, repeatType);
        } catch (const ConversionError&) {
        }
        if (encoder.image.bytes().size() != ImageLayout::kImageSize)
            std::abort();
    }
    return 0;
}
