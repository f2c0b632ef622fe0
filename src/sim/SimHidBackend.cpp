/*
 * Presents simulated mice as HID interfaces and routes each path either to a mouse registered in
 * this process or to a simulator reached through its device socket in the runtime folder.
 * Enumerate lists local mice first, then asks each socket's simulator for its identity. Remote
 * feature exchanges open a fresh connection per call, while Open keeps one connection in a
 * SocketHandle for a whole transfer. Every request packet is a kind byte, an interface index byte
 * and the report bytes; set and get replies begin with 1 on success.
 */
#include "sim/SimHidBackend.h"

#include <QDir>

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "device/ReportBytes.h"
#include "platform/FdInputStream.h"
#include "platform/PrivateFolder.h"
#include "sim/SimDeviceWatch.h"
#include "sim/SimPaths.h"
#include "sim/SimRegistry.h"
#include "sim/SimSocket.h"

namespace {

// The collection's position becomes the interface index in the path, so the first collection is
// interface 0, the second interface 1, and so on.
QList<HidInterface> interfacesOf(const QString& name, uint16_t vendorId, uint16_t productId,
                                 const QList<HidCollection>& collections)
{
    QList<HidInterface> interfaces;
    for (int index = 0; index < collections.size(); ++index)
        interfaces.append({SimInterfacePath(name, index), vendorId, productId, {collections[index]}});
    return interfaces;
}

// The identity a running simulator reports; empty when it does not answer.
QList<HidInterface> askSimulator(const QString& folder, const QString& name)
{
    const auto reply = SimRequest(SimDeviceSocket(folder, name), QByteArray(1, kSimInfo));
    // The info reply is read as: byte 0 echoing kSimInfo, vendor at bytes 1–2 and product at 3–4
    // (little-endian), the collection count at byte 5, then 4 bytes per collection holding usage
    // page and usage.
    if (!reply || reply->size() < 6 || reply->at(0) != kSimInfo)
        return {};
    const std::vector<uint8_t> bytes = BytesOf(*reply);
    const int count = bytes[5];
    // The length must match the count exactly, so with a count of 2 only a 14-byte reply is used;
    // a short or padded reply lists nothing for that simulator.
    if (reply->size() != 6 + 4 * count)
        return {};
    QList<HidCollection> collections;
    for (int i = 0; i < count; ++i)
        collections.append({GetLe16(bytes, 6 + 4 * i), GetLe16(bytes, 8 + 4 * i)});
    return interfacesOf(name, GetLe16(bytes, 1), GetLe16(bytes, 3), collections);
}

// The interface index travels as a single byte, and the report bytes follow it unchanged;
// OpenInput passes an empty report.
QByteArray exchangePacket(char kind, int interfaceIndex, std::span<const uint8_t> report)
{
    QByteArray packet;
    packet.append(kind);
    packet.append(static_cast<char>(interfaceIndex));
    AppendBytes(packet, report);
    return packet;
}

bool setOver(int fd, int interfaceIndex, std::span<const uint8_t> report)
{
    if (!SendPacket(fd, exchangePacket(kSimSet, interfaceIndex, report)))
        return false;
    const auto reply = ReceivePacket(fd);
    // Only a one-byte reply of 1 counts as success; any other reply, or a connection that closes,
    // is a failure.
    return reply && reply->size() == 1 && reply->at(0) == 1;
}

bool getOver(int fd, int interfaceIndex, std::span<uint8_t> report)
{
    // The caller's buffer goes out as the request bytes, and the reply must be a status byte of 1
    // followed by exactly as many bytes as the buffer holds; only then is the buffer overwritten.
    if (!SendPacket(fd, exchangePacket(kSimGet, interfaceIndex, report)))
        return false;
    const auto reply = ReceivePacket(fd);
    if (!reply || reply->size() != 1 + static_cast<int>(report.size()) || reply->at(0) != 1)
        return false;
    std::copy(reply->begin() + 1, reply->end(), report.begin());
    return true;
}

// One connection to a simulator's device socket for a whole transfer; the
// simulator drops it when its mouse is unplugged.
class SocketHandle : public HidHandle {
public:
    // Takes ownership of the descriptor; because copying is deleted, the destructor closes it
    // exactly once.
    SocketHandle(int fd, int interfaceIndex) : fd_(fd), interfaceIndex_(interfaceIndex) { }
    ~SocketHandle() override { ::close(fd_); }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    bool SetFeature(std::span<const uint8_t> report) override { return setOver(fd_, interfaceIndex_, report); }
    bool GetFeature(std::span<uint8_t> report) override { return getOver(fd_, interfaceIndex_, report); }

private:
    const int fd_;
    const int interfaceIndex_;
};

// A fresh connection for one exchange.
template <typename Exchange> bool exchangeOnce(const QString& name, Exchange&& exchange)
{
    // A simulator whose socket cannot be reached yields false without any exchange, and the
    // connection is closed whatever the exchange returns.
    const int fd = ConnectSimSocket(SimDeviceSocket(SimRuntimeFolder(), name));
    if (fd < 0)
        return false;
    const bool ok = exchange(fd);
    ::close(fd);
    return ok;
}

}  // namespace

bool SimHidBackend::OwnsPath(const QString& path) const
{
    return path.startsWith(QLatin1String(kSimPathPrefix));
}

// Local names are recorded even for unplugged mice, so a socket with the same name as a local
// mouse is never asked, whether or not that mouse is plugged.
QList<HidInterface> SimHidBackend::Enumerate()
{
    QList<HidInterface> interfaces;
    QStringList local;
    for (const auto& mouse : SimRegistry::Instance().Mice()) {
        local.append(mouse->name());
        if (!mouse->plugged())
            continue;
        QList<HidCollection> collections;
        for (int index = 0; index < SimMouse::kInterfaceCount; ++index)
            collections.append({mouse->usagePage(index), mouse->usage(index)});
        interfaces.append(interfacesOf(mouse->name(), mouse->vendorId(), mouse->productId(), collections));
    }
    // Sockets in a folder that others can change are nobody's to trust.
    const QString folder = SimRuntimeFolder();
    if (!IsPrivateFolder(folder))
        return interfaces;
    // QDir::System picks up the socket entries; they are sorted by name, and chopped(4) strips the
    // ".dev" suffix to recover the simulator name.
    const QStringList sockets = QDir(folder).entryList({QStringLiteral("*.dev")}, QDir::System, QDir::Name);
    for (const QString& file : sockets) {
        const QString name = file.chopped(4);
        if (IsValidSimName(name) && !local.contains(name))
            interfaces.append(askSimulator(folder, name));
    }
    return interfaces;
}

bool SimHidBackend::CanOpen(const QString& path)
{
    const auto ref = ParseSimInterfacePath(path);
    if (!ref)
        return false;
    // A local mouse answers from its plug state; for a remote one, a successful connect is enough,
    // and the probe connection is closed at once.
    if (const auto mouse = SimRegistry::Instance().Find(ref->name))
        return mouse->plugged();
    const int fd = ConnectSimSocket(SimDeviceSocket(SimRuntimeFolder(), ref->name));
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool SimHidBackend::SetFeature(const QString& path, std::span<const uint8_t> report)
{
    const auto ref = ParseSimInterfacePath(path);
    if (!ref)
        return false;
    if (const auto mouse = SimRegistry::Instance().Find(ref->name))
        return mouse->SetFeature(ref->interfaceIndex, report);
    return exchangeOnce(ref->name, [&](int fd) { return setOver(fd, ref->interfaceIndex, report); });
}

bool SimHidBackend::GetFeature(const QString& path, std::span<uint8_t> report)
{
    const auto ref = ParseSimInterfacePath(path);
    if (!ref)
        return false;
    if (const auto mouse = SimRegistry::Instance().Find(ref->name))
        return mouse->GetFeature(ref->interfaceIndex, report);
    return exchangeOnce(ref->name, [&](int fd) { return getOver(fd, ref->interfaceIndex, report); });
}

std::unique_ptr<HidHandle> SimHidBackend::Open(const QString& path)
{
    // A mouse of this process is reached directly; a handle gains nothing.
    const auto ref = ParseSimInterfacePath(path);
    // Returning nullptr here leaves the caller to use the backend's SetFeature and GetFeature,
    // which reach the local mouse.
    if (!ref || SimRegistry::Instance().Find(ref->name))
        return nullptr;
    const int fd = ConnectSimSocket(SimDeviceSocket(SimRuntimeFolder(), ref->name));
    if (fd < 0)
        return nullptr;
    // The handle keeps this connection open, so once the simulator drops it on unplug, every later
    // exchange through the handle fails.
    return std::make_unique<SocketHandle>(fd, ref->interfaceIndex);
}

std::unique_ptr<HidInputStream> SimHidBackend::OpenInput(const QString& path)
{
    const auto ref = ParseSimInterfacePath(path);
    if (!ref)
        return nullptr;
    if (const auto mouse = SimRegistry::Instance().Find(ref->name))
        return AdoptFdInputStream(mouse->OpenInput(ref->interfaceIndex));
    const int fd = ConnectSimSocket(SimDeviceSocket(SimRuntimeFolder(), ref->name));
    if (fd < 0)
        return nullptr;
    // The listen request carries no report, and the simulator must answer with exactly the single
    // kSimListen byte; after that, the socket carries input reports and is handed to the stream.
    const auto ack =
        SendPacket(fd, exchangePacket(kSimListen, ref->interfaceIndex, {})) ? ReceivePacket(fd) : std::nullopt;
    if (!ack || *ack != QByteArray(1, kSimListen)) {
        ::close(fd);
        return nullptr;
    }
    return AdoptFdInputStream(fd);
}

void SimHidBackend::WatchDevices(QObject* window)
{
    // The pointer is not kept here; the watch is only given the window.
    new SimDeviceWatch(window);
}
