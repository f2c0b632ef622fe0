#include "device/HidTransports.h"

#include <QtGlobal>

#include <mutex>

#include "platform/HidapiBackend.h"
#include "sim/SimHidBackend.h"

QList<std::shared_ptr<HidBackend>> StandardHidBackends()
{
    // KORVO_SIM_ONLY=1 leaves real mice alone, for demonstrations and for
    // the tests that run the programs: hidapi is then never set up.
    if (qEnvironmentVariableIntValue(kSimOnlyVariable) == 1)
        return {std::make_shared<SimHidBackend>()};
    return {std::make_shared<HidapiBackend>(), std::make_shared<SimHidBackend>()};
}

void EnsureHidBackends()
{
    static std::once_flag flag;
    std::call_once(flag, [] {
        if (!HidBackendsInstalled())
            InstallHidBackends(StandardHidBackends());
    });
}
