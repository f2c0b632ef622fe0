/*
 * Serves one SimMouse over two listening packet sockets in a single poll loop. Run watches a stop
 * descriptor, the control listener, the device listener and every accepted connection, and serves
 * one packet per readable connection: control packets as text commands, device packets as
 * identity, set, get or listen requests. After each served packet the device listener is brought
 * in line with the mouse's plug state, and after each round an unplugged mouse loses its device
 * connections while control connections stay. A listen request hands its descriptor to the mouse,
 * after which the server neither polls nor closes it.
 */
#include "sim/SimServer.h"

#include <QFile>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "device/ReportBytes.h"
#include "sim/SimCommands.h"
#include "sim/SimMouse.h"
#include "sim/SimPaths.h"
#include "sim/SimSocket.h"

namespace {

// Reply to 'I': kind byte, little-endian vendor and product id at bytes 1 and 3, interface count
// at byte 5, then four bytes per interface. With two interfaces that is 6 + 4*2 = 14 bytes,
// interface 1's usage page and usage at bytes 10 and 12.
QByteArray identityPacket(const SimMouse& mouse)
{
    std::vector<uint8_t> bytes(6 + 4 * SimMouse::kInterfaceCount);
    bytes[0] = static_cast<uint8_t>(kSimInfo);
    PutLe16(bytes, 1, mouse.vendorId());
    PutLe16(bytes, 3, mouse.productId());
    bytes[5] = SimMouse::kInterfaceCount;
    for (int index = 0; index < SimMouse::kInterfaceCount; ++index) {
        PutLe16(bytes, 6 + 4 * static_cast<size_t>(index), mouse.usagePage(index));
        PutLe16(bytes, 8 + 4 * static_cast<size_t>(index), mouse.usage(index));
    }
    QByteArray packet;
    AppendBytes(packet, bytes);
    return packet;
}

}  // namespace

SimServer::SimServer(std::shared_ptr<SimMouse> mouse, QString folder)
    : mouse_(std::move(mouse)), folder_(std::move(folder))
{
}

SimServer::~SimServer()
{
    // Device listener and device connections go first, then control connections; the control file
    // is removed only when Start got as far as listening on it.
    closeDevice();
    for (const Connection& connection : connections_)
        ::close(connection.fd);
    if (controlFd_ >= 0) {
        QFile::remove(SimControlSocket(folder_, mouse_->name()));
        ::close(controlFd_);
    }
}

QString SimServer::devicePath() const
{
    return SimInterfacePath(mouse_->name(), SimMouse::kCommandInterface);
}

bool SimServer::Start(QString* error)
{
    const QString name = mouse_->name();
    if (!IsValidSimName(name)) {
        *error = QStringLiteral("the name may hold letters, digits, '-' and '_' (at most 40)");
        return false;
    }
    if (!EnsureSimRuntimeFolder(folder_)) {
        *error = QStringLiteral("cannot use the folder %1").arg(folder_);
        return false;
    }
    const QString control = SimControlSocket(folder_, name);
    // A successful connect means another process listens on the control socket; a refused one
    // leaves a stale file or none, which is removed below.
    const int probe = ConnectSimSocket(control);
    if (probe >= 0) {
        ::close(probe);
        *error = QStringLiteral("a simulated mouse named %1 is running already").arg(name);
        return false;
    }
    // Left behind by a simulator that was killed.
    QFile::remove(control);
    QFile::remove(SimDeviceSocket(folder_, name));
    controlFd_ = ListenSimSocket(control, error);
    if (controlFd_ < 0)
        return false;
    // An unplugged mouse starts without a device socket; syncDevice opens it once the mouse is
    // plugged in.
    return !mouse_->plugged() || openDevice(error);
}

bool SimServer::openDevice(QString* error)
{
    deviceFd_ = ListenSimSocket(SimDeviceSocket(folder_, mouse_->name()), error);
    return deviceFd_ >= 0;
}

void SimServer::withdrawDevice()
{
    if (deviceFd_ < 0)
        return;
    // The file goes first, so that nobody connects to a mouse that is gone.
    QFile::remove(SimDeviceSocket(folder_, mouse_->name()));
    ::close(deviceFd_);
    deviceFd_ = -1;
}

void SimServer::syncDevice()
{
    QString error;
    // The error text is dropped; if reopening fails, the next sync after a served packet tries
    // again.
    if (mouse_->plugged() && deviceFd_ < 0)
        openDevice(&error);
    else if (!mouse_->plugged())
        withdrawDevice();
}

void SimServer::closeDevice()
{
    withdrawDevice();
    // Only device connections are closed and dropped; control connections stay, as the control
    // socket lives as long as the server.
    std::erase_if(connections_, [](const Connection& connection) {
        if (!connection.control)
            ::close(connection.fd);
        return !connection.control;
    });
}

void SimServer::Run(int stopFd)
{
    for (;;) {
        // Rebuilt each round as connections come and go: slots 0 to 2 are stop, control and
        // device, connection i sits at slot i + 3. A withdrawn device listener is -1, which poll
        // ignores.
        std::vector<pollfd> fds{{stopFd, POLLIN, 0}, {controlFd_, POLLIN, 0}, {deviceFd_, POLLIN, 0}};
        for (const Connection& connection : connections_)
            fds.push_back({connection.fd, POLLIN, 0});
        // Waits without timeout; a signal interruption restarts the round, any other error ends
        // serving.
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;
        // Copies, because serving may erase from connections_ and shift its elements.
        std::vector<Connection> ready;
        for (size_t i = 3; i < fds.size(); ++i) {
            if (fds[i].revents != 0)
                ready.push_back(connections_[i - 3]);
        }
        for (Connection& connection : ready) {
            // An unplug while serving an earlier one may have closed it.
            if (std::none_of(connections_.begin(), connections_.end(),
                             [&](const Connection& c) { return c.fd == connection.fd; }))
                continue;
            const Next next = connection.control ? serveControl(connection.fd) : serveDevice(connection.fd);
            if (next == Next::Keep)
                continue;
            // HandedOver skips the close, since the mouse now owns the descriptor, but the server
            // still forgets it.
            if (next == Next::Close)
                ::close(connection.fd);
            std::erase_if(connections_, [&](const Connection& c) { return c.fd == connection.fd; });
        }
        // Accepted after serving, so new connections are first polled in the next round.
        if (fds[1].revents & POLLIN)
            accept(controlFd_, true);
        // deviceFd_ is checked anew because serving may have withdrawn the listener that fds[2]
        // was polling.
        if (deviceFd_ >= 0 && (fds[2].revents & POLLIN))
            accept(deviceFd_, false);

        // The connections of a mouse that was unplugged go with it.
        if (!mouse_->plugged())
            closeDevice();
    }
}

void SimServer::accept(int listenFd, bool control)
{
    for (;;) {
        // The listeners are non-blocking, so this accepts every pending connection and stops at
        // the first failure, such as EAGAIN when none is left.
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        connections_.push_back({fd, control});
    }
}

SimServer::Next SimServer::serveDevice(int fd)
{
    const auto packet = ReceivePacket(fd);
    if (!packet || packet->isEmpty())
        return Next::Close;
    const char kind = packet->at(0);
    // -1 marks a packet without an index byte and is passed on to the mouse as it is.
    const int interfaceIndex = packet->size() > 1 ? static_cast<uint8_t>(packet->at(1)) : -1;
    // The device socket follows the cable before the answer goes out, so
    // that whoever gets it finds the mouse as it now is.
    const auto reply = [this, fd](const QByteArray& bytes) {
        syncDevice();
        return SendPacket(fd, bytes) ? Next::Keep : Next::Close;
    };
    if (kind == kSimInfo)
        return reply(identityPacket(*mouse_));
    if (kind == kSimListen) {
        if (!SendPacket(fd, QByteArray(1, kSimListen)))
            return Next::Close;
        mouse_->AddInputReader(interfaceIndex, fd);
        return Next::HandedOver;
    }
    // Bytes from 2 on are the report for 'S' and the buffer for 'G', so a get reply carries as
    // many report bytes as the host sent.
    std::vector<uint8_t> report = BytesOf(packet->mid(2));
    if (kind == kSimSet)
        return reply(QByteArray(1, mouse_->SetFeature(interfaceIndex, report) ? 1 : 0));
    if (kind == kSimGet) {
        if (!mouse_->GetFeature(interfaceIndex, report))
            return reply(QByteArray(1, 0));
        QByteArray answer(1, 1);
        AppendBytes(answer, report);
        return reply(answer);
    }
    // An unknown kind closes the connection.
    return Next::Close;
}

SimServer::Next SimServer::serveControl(int fd)
{
    const auto packet = ReceivePacket(fd);
    if (!packet)
        return Next::Close;
    // Words are separated by NUL characters, so an argument may hold spaces.
    const QStringList words = QString::fromUtf8(*packet).split(QChar(0));
    const SimCommandResult result = ExecuteSimCommand(*mouse_, words);
    QByteArray answer(1, result.ok ? 0 : 1);
    answer.append(result.text.toUtf8());
    // A command may plug or unplug the mouse, so the device socket is synced before the answer
    // goes out.
    syncDevice();
    return SendPacket(fd, answer) ? Next::Keep : Next::Close;
}
