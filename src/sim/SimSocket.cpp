/*
 * Wraps Unix-domain SOCK_SEQPACKET sockets, where each send is one record and each receive returns
 * one, so packets need no framing. Clients connect in blocking mode with three-second send and
 * receive timeouts; listeners are non-blocking and appear under their final name only after bind
 * and listen have succeeded, by renaming from a temporary name. SimRequest joins connect, one send
 * and one receive.
 */
#include "sim/SimSocket.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kMaxPacket = 4096;
constexpr int kTimeoutSeconds = 3;

bool fillAddress(const QString& socketPath, sockaddr_un& address)
{
    const QByteArray encoded = QFile::encodeName(socketPath);
    // sun_path must also hold a terminating NUL, which the memset provides, so a path exactly as
    // long as sun_path is rejected.
    if (encoded.isEmpty() || static_cast<size_t>(encoded.size()) >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return true;
}

}  // namespace

int ConnectSimSocket(const QString& socketPath)
{
    sockaddr_un address;
    if (!fillAddress(socketPath, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const timeval timeout{kTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ListenSimSocket(const QString& socketPath, QString* error)
{
    // The temporary name, four bytes longer, is the one that must fit in sun_path.
    const QString temporary = socketPath + QStringLiteral(".new");
    sockaddr_un address;
    if (!fillAddress(temporary, address)) {
        *error = QStringLiteral("socket path too long: %1").arg(socketPath);
        return -1;
    }
    QFile::remove(temporary);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // rename atomically replaces any file already at socketPath, so clients find either the old
    // file or a socket that already listens.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0
        || ::rename(address.sun_path, QFile::encodeName(socketPath).constData()) != 0) {
        *error =
            QStringLiteral("cannot listen at %1: %2").arg(socketPath, QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        QFile::remove(temporary);
        return -1;
    }
    return fd;
}

bool SendPacket(int fd, const QByteArray& packet)
{
    // MSG_NOSIGNAL turns a send to a closed peer into an error instead of SIGPIPE; a short send
    // counts as failure.
    return ::send(fd, packet.constData(), static_cast<size_t>(packet.size()), MSG_NOSIGNAL) == packet.size();
}

std::optional<QByteArray> ReceivePacket(int fd)
{
    // A record longer than kMaxPacket is cut to that size; the rest of it is lost.
    QByteArray packet(kMaxPacket, Qt::Uninitialized);
    ssize_t got = -1;
    do {
        got = ::recv(fd, packet.data(), kMaxPacket, 0);
    } while (got < 0 && errno == EINTR);
    // 0 is end of stream, negative an error or an expired timeout; both give nullopt.
    if (got <= 0)
        return std::nullopt;
    packet.truncate(static_cast<int>(got));
    return packet;
}

std::optional<QByteArray> SimRequest(const QString& socketPath, const QByteArray& request)
{
    const int fd = ConnectSimSocket(socketPath);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> reply;
    if (SendPacket(fd, request))
        reply = ReceivePacket(fd);
    ::close(fd);
    return reply;
}
