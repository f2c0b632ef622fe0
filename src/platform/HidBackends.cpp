#include "platform/HidBackend.h"

#include <algorithm>

namespace {

struct BackendSet {
    QList<std::shared_ptr<HidBackend>> owned;
    QList<HidBackend*> order;
    bool installed = false;
};

BackendSet& backendSet()
{
    static BackendSet set;
    return set;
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
    return backendSet().order;
}

void InstallHidBackends(QList<std::shared_ptr<HidBackend>> backends)
{
    adopt(std::move(backends));
    backendSet().installed = true;
}

bool HidBackendsInstalled()
{
    return backendSet().installed;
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
