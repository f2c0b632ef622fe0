#include "sim/SimDefaultImage.h"

#include "device/TarvoxProtocol.h"

QByteArray DefaultSimImage()
{
    return QByteArray(tarvox::kMemorySize, '\xFF');
}
