/*
 * Routes feature-report exchanges, enumeration and input streams to whichever installed backend
 * claims a path, and installs the standard backends on first use. While a HidTransferScope lives,
 * it keeps one handle open for its path in a thread-local table, and every read and write on that
 * path and thread goes through that handle. Each exchange is timed for the thread's statistics and
 * traced under korvo.hid. Matching treats -1 as any value and requires one collection to meet both
 * usage page and usage.
 */
#include "device/Io_hid.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <chrono>
#include <map>
#include <span>

#include "device/ExchangeStats.h"
#include "device/HidTransports.h"
#include "device/TarvoxProtocol.h"

// Every feature report sent and received, for a bug report: korvoctl -v, or
// QT_LOGGING_RULES="korvo.hid.debug=true" for the desktop program.
Q_LOGGING_CATEGORY(lcHid, "korvo.hid", QtWarningMsg)

namespace {

void traceReport(const char* direction, const QString& path, const uint8_t* buffer, int length, bool ok)
{
    qCDebug(lcHid).noquote() << direction << path
                             << QByteArray::fromRawData(reinterpret_cast<const char*>(buffer), length).toHex(' ')
                             << (ok ? "" : "(failed)");
}

bool passes(int criterion, uint16_t value)
{
    // -1 is the wildcard; any other criterion must equal the value exactly, so a criterion outside
    // 0..65535 matches nothing.
    return criterion == -1 || criterion == value;
}

bool matches(const HidInterface& candidate, int vendorId, int productId, int usagePage, int usage)
{
    if (!passes(vendorId, candidate.vendorId) || !passes(productId, candidate.productId))
        return false;
    // The same collection must meet both page and usage: collections page 1 usage 6 and page 12
    // usage 1 do not match page 1 usage 1.
    for (const HidCollection& collection : candidate.collections) {
        if (passes(usagePage, collection.usagePage) && passes(usage, collection.usage))
            return true;
    }
    return false;
}

const HidInterface* findPresent(const HidDeviceInfoSet& set, const QString& path)
{
    for (const HidInterface& candidate : set) {
        if (candidate.path == path)
            return &candidate;
    }
    return nullptr;
}

// The handles that transfer scopes of this thread keep open, by path.
thread_local std::map<QString, HidHandle*> openHandles;

// Returns the handle that a live scope on this thread keeps for the path; a null result sends the
// exchange through the backend's per-call functions.
HidHandle* openHandleFor(const QString& path)
{
    const auto found = openHandles.find(path);
    return found == openHandles.end() ? nullptr : found->second;
}

HidBackend* backendFor(const QString& path)
{
    EnsureHidBackends();
    return HidBackendFor(path);
}

// Times one exchange for the statistics of the calling thread.
template <typename Exchange> bool timedExchange(Exchange&& exchange)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = exchange();
    CountExchange(std::chrono::steady_clock::now() - start);
    return ok;
}

}  // namespace

HidTransferScope::HidTransferScope(const QString& path) : path_(path)
{
    HidBackend* backend = backendFor(path);
    // A nested scope for a path already open on this thread, or a path no backend claims, opens
    // nothing and leaves handle_ empty, so only the outermost scope removes the entry.
    if (!backend || openHandleFor(path))
        return;
    handle_ = backend->Open(path);
    // A failed open also leaves no entry, and exchanges fall back to the backend's per-call
    // functions.
    if (handle_)
        openHandles[path] = handle_.get();
}

HidTransferScope::~HidTransferScope()
{
    if (handle_)
        openHandles.erase(path_);
}

HidDeviceInfoSet HidGetDeviceInfoSet()
{
    EnsureHidBackends();
    HidDeviceInfoSet set;
    for (HidBackend* backend : HidBackends())
        set.append(backend->Enumerate());
    return set;
}

bool HidWriteFeature(const QString& path, const uint8_t* buffer, int length)
{
    HidBackend* backend = backendFor(path);
    // A null buffer, a length of zero or below, or an unclaimed path fails before any exchange, so
    // nothing is counted or traced.
    if (!backend || !buffer || length <= 0)
        return false;
    const std::span report(buffer, static_cast<size_t>(length));
    HidHandle* handle = openHandleFor(path);
    const bool ok = handle ? timedExchange([&] { return handle->SetFeature(report); })
                           : timedExchange([&] { return backend->SetFeature(path, report); });
    // Traced whether or not the exchange succeeded; a failure is marked.
    traceReport("sent", path, buffer, length, ok);
    return ok;
}

bool HidReadFeature(const QString& path, uint8_t* buffer, int length)
{
    HidBackend* backend = backendFor(path);
    if (!backend || !buffer || length <= 0)
        return false;
    const std::span report(buffer, static_cast<size_t>(length));
    HidHandle* handle = openHandleFor(path);
    const bool ok = handle ? timedExchange([&] { return handle->GetFeature(report); })
                           : timedExchange([&] { return backend->GetFeature(path, report); });
    traceReport("received", path, buffer, length, ok);
    return ok;
}

int HidFindDevices(QStringList* list, int vendorId, int productId, int usagePage, int usage)
{
    const HidDeviceInfoSet set = HidGetDeviceInfoSet();
    int count = 0;
    // The loop stops at the first index for which HidGetDevicePath gives an empty path: the end of
    // the set, or an earlier interface whose path is empty.
    for (int index = 0;; ++index) {
        const QString path = HidGetDevicePath(set, index);
        if (path.isEmpty())
            break;
        const HidInterface& candidate = set[index];
        if (!matches(candidate, vendorId, productId, usagePage, usage))
            continue;
        HidBackend* backend = backendFor(path);
        if (!backend || !backend->CanOpen(path))
            continue;  // held exclusively, or no access
        if (list)
            list->append(path);
        ++count;
    }
    return count;
}

QStringList HidFindUnopenable(int vendorId, int productId, int usagePage, int usage)
{
    QStringList paths;
    for (const HidInterface& candidate : HidGetDeviceInfoSet()) {
        if (!matches(candidate, vendorId, productId, usagePage, usage))
            continue;
        HidBackend* backend = backendFor(candidate.path);
        // Lists interfaces that match and belong to a backend but cannot be opened, the ones
        // HidFindDevices skips for the same criteria.
        if (backend && !backend->CanOpen(candidate.path))
            paths.append(candidate.path);
    }
    return paths;
}

QString HidGetDevicePath(const HidDeviceInfoSet& deviceInfoSet, int memberIndex)
{
    if (memberIndex < 0 || memberIndex >= deviceInfoSet.size())
        return {};
    return deviceInfoSet[memberIndex].path;
}

bool HidGetDeviceInfo(const QString& path, uint16_t* vendorId, uint16_t* productId, uint16_t* usagePage,
                      uint16_t* usage)
{
    HidBackend* backend = backendFor(path);
    if (!backend)
        return false;
    // Only the path's own backend is enumerated; the path must still be listed, carry at least one
    // collection and be openable.
    const HidDeviceInfoSet set = backend->Enumerate();
    const HidInterface* found = findPresent(set, path);
    if (!found || found->collections.isEmpty() || !backend->CanOpen(path))
        return false;
    if (vendorId)
        *vendorId = found->vendorId;
    if (productId)
        *productId = found->productId;
    // A node of the main identity carries the keyboard collection beside
    // others; that is the one the mouse is known by.
    HidCollection identity = found->collections.first();
    // The last matching collection wins; when none matches, the first collection is reported.
    for (const HidCollection& collection : found->collections) {
        if (collection.usagePage == tarvox::kMainUsagePage && collection.usage == tarvox::kMainUsage)
            identity = collection;
    }
    if (usagePage)
        *usagePage = identity.usagePage;
    if (usage)
        *usage = identity.usage;
    return true;
}

bool HidMatchDevice(const QString& path, int vendorId, int productId, int usagePage, int usage)
{
    HidBackend* backend = backendFor(path);
    if (!backend)
        return false;
    const HidDeviceInfoSet set = backend->Enumerate();
    const HidInterface* found = findPresent(set, path);
    return found && matches(*found, vendorId, productId, usagePage, usage) && backend->CanOpen(path);
}

std::unique_ptr<HidInputStream> HidOpenInput(const QString& path)
{
    HidBackend* backend = backendFor(path);
    return backend ? backend->OpenInput(path) : nullptr;
}

void HidRegisterDeviceNotify(QObject* window)
{
    EnsureHidBackends();
    for (HidBackend* backend : HidBackends())
        backend->WatchDevices(window);
}
