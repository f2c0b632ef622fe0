#pragma once
// What keeps a write undoable: the image the mouse held before it, saved as
// a backup in the user's data folder (one file per write, the newest
// kBackupsKept kept), and a marker that stands from before the erase until
// the verified end, so that a write cut off is noticed at the next start.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

inline constexpr int kBackupsKept = 10;

// ~/.local/share/Korvo (XDG_DATA_HOME honoured).
QString KorvoDataFolder();
QString BackupFolder();

// Saves `image` as a new backup (backup-YYYYMMDD-HHMMSS-mmm.bin) and drops
// the oldest beyond kBackupsKept. The path, or nullopt with the reason in
// plain words (the system's own, such as a full disk) in `error`.
std::optional<QString> SaveBackup(const QByteArray& image, QString* error);
// The backups, newest first.
QStringList ListBackups();

struct InterruptedWrite {
    QString backupPath;
    QString devicePath;
    QDateTime started;
};
// Written atomically before the erase; false (with the reason) when it
// cannot be, and the write then does not start.
bool PlaceWriteMarker(const InterruptedWrite& write, QString* error);
void RemoveWriteMarker();
// The write that was cut off, when a marker is left.
std::optional<InterruptedWrite> FindInterruptedWrite();

// The image last read from or verified on a mouse by this process, so that
// the first write of a session can back it up without reading again.
void RememberDeviceImage(const QString& devicePath, const QByteArray& image);
void ForgetDeviceImage(const QString& devicePath);
std::optional<QByteArray> RememberedDeviceImage(const QString& devicePath);
