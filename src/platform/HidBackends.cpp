#include "platform/HidBackend.h"

#include <algorithm>
#include <mutex>

#include "platform/HidapiBackend.h"
#include "sim/SimHidBackend.h"

namespace {

struct BackendSet {
    QList<std::shared_ptr<HidBackend>> owned;
    QList<HidBackend*> order;
};

BackendSet& backendSet()
{
    static BackendSet set;
    return set;
}

std::once_flag& defaultsFlag()
{
    static std::once_flag flag;
    return flag;
}

void adopt(QList<std::shared_ptr<HidBackend>> backends)
{
    BackendSet& set = backendSet();
    set.owned = std::move(backends);
    set.order.clear();
    for (const auto& backend : set.owned)
        set.order.append(backend.get());
}

}  // namespace

const QList<HidBackend*>& HidBackends()
{
    std::call_once(defaultsFlag(), [] {
        // KORVO_SIM_ONLY=1 leaves real mice alone, for demonstrations and for
        // the tests that run the programs: hidapi is then never set up.
        if (qEnvironmentVariableIntValue(kSimOnlyVariable) == 1)
            adopt({std::make_shared<SimHidBackend>()});
        else
            adopt({std::make_shared<HidapiBackend>(), std::make_shared<SimHidBackend>()});
    });
    return backendSet().order;
}

void InstallHidBackends(QList<std::shared_ptr<HidBackend>> backends)
{
    // Marks the defaults as done so that they are never built afterwards.
    std::call_once(defaultsFlag(), [] {});
    adopt(std::move(backends));
}

HidBackend* HidBackendFor(const QString& path)
{
    for (HidBackend* backend : HidBackends()) {
        if (backend->OwnsPath(path))
            return backend;
    }
    return nullptr;
}

QList<HidInterface> GatherInterfaces(const QList<HidCollectionEntry>& entries)
{
    QList<HidInterface> interfaces;
    for (const HidCollectionEntry& entry : entries) {
        auto same = std::find_if(interfaces.begin(), interfaces.end(),
                                 [&](const HidInterface& known) { return known.path == entry.path; });
        if (same == interfaces.end()) {
            interfaces.append({entry.path, entry.vendorId, entry.productId, {}});
            same = interfaces.end() - 1;
        }
        same->collections.append({entry.usagePage, entry.usage});
    }
    return interfaces;
}
