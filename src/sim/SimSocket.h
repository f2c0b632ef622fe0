#pragma once
// The packet sockets between simulated mice and the program. One packet is
// one message:
//   device socket   'I'                    -> 'I' vid pid count {usagePage usage}...
//                   'S' interface report   -> 1 (accepted) or 0
//                   'G' interface buffer   -> 1 report, or 0
//                   'L' interface          -> 'L', then one packet per input report
//   control socket  command text           -> 0 reply text, or 1 error text
#include <QByteArray>
#include <QString>

#include <optional>

inline constexpr char kSimInfo = 'I';
inline constexpr char kSimSet = 'S';
inline constexpr char kSimGet = 'G';
inline constexpr char kSimListen = 'L';

// Connects to a socket file; -1 when nobody listens there. Sends and
// receives give up after a few seconds, so a stopped simulator never hangs
// the program.
int ConnectSimSocket(const QString& socketPath);
// Binds and listens under a temporary name, then renames the socket into
// place, so that it appears only once it accepts. -1 (and `error`) on failure.
int ListenSimSocket(const QString& socketPath, QString* error);

bool SendPacket(int fd, const QByteArray& packet);
// nullopt on error or end of stream.
std::optional<QByteArray> ReceivePacket(int fd);
// One request on a fresh connection; nullopt when any step fails.
std::optional<QByteArray> SimRequest(const QString& socketPath, const QByteArray& request);
