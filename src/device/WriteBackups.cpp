/*
 * Keeps what makes a write recoverable: timestamped backups trimmed to the newest kBackupsKept, a
 * marker file of key=value lines, and a per-device cache of the last image seen. Files are written
 * through QSaveFile, so a failed save leaves any older file as it was. The cache is a process-wide
 * map guarded by a mutex, so the worker thread and the window can share it.
 */
#include "device/WriteBackups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <map>
#include <mutex>

namespace {

const QString kMarkerName = QStringLiteral("write-in-progress");
const QString kBackupPattern = QStringLiteral("backup-*.bin");

QString markerPath()
{
    return KorvoDataFolder() + QLatin1Char('/') + kMarkerName;
}

// Writes a whole file or nothing; the reason of a failure in plain words.
bool saveWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).path())) {
        *error = QStringLiteral("the folder %1 cannot be created").arg(QFileInfo(path).path());
        return false;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    // A full disk is recognized either by the resource error or by the word "space" in the error
    // text, and gets its own wording.
    const bool full = file.error() == QFileDevice::ResourceError || file.errorString().contains(QLatin1String("space"));
    *error = full ? QStringLiteral("%1 could not be written because the disk is full (%2)").arg(path, file.errorString())
                  : QStringLiteral("%1 could not be written (%2)").arg(path, file.errorString());
    return false;
}

struct Remembered {
    std::mutex mutex;
    std::map<QString, QByteArray> images;
};

Remembered& remembered()
{
    static Remembered instance;
    return instance;
}

}  // namespace

QString KorvoDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Korvo");
}

QString BackupFolder()
{
    return KorvoDataFolder() + QStringLiteral("/backups");
}

QStringList ListBackups()
{
    const QDir folder(BackupFolder());
    QStringList backups;
    // The names carry the time, so the name order is the time order.
    for (const QString& name : folder.entryList({kBackupPattern}, QDir::Files, QDir::Name | QDir::Reversed))
        backups.append(folder.filePath(name));
    return backups;
}

std::optional<QString> SaveBackup(const QByteArray& image, QString* error)
{
    // Names sort as the backups were made: one made within the millisecond
    // of the newest (or with the clock set back) comes just after it.
    const QString format = QStringLiteral("yyyyMMdd-HHmmss-zzz");
    QDateTime when = QDateTime::currentDateTime();
    const QStringList existing = ListBackups();
    if (!existing.isEmpty()) {
        const QString newest = QFileInfo(existing.first()).completeBaseName().mid(7);  // after "backup-"
        const QDateTime newestTime = QDateTime::fromString(newest, format);
        // If the newest name does not parse, the current time is used unchanged.
        if (newestTime.isValid() && when <= newestTime)
            when = newestTime.addMSecs(1);
    }
    const QString path = BackupFolder() + QStringLiteral("/backup-%1.bin").arg(when.toString(format));
    if (!saveWhole(path, image, error))
        return std::nullopt;
    const QStringList backups = ListBackups();
    // The list is newest first, so the entries from index kBackupsKept on are the oldest ones, and
    // they are removed.
    for (qsizetype i = kBackupsKept; i < backups.size(); ++i)
        QFile::remove(backups[i]);
    return path;
}

bool PlaceWriteMarker(const InterruptedWrite& write, QString* error)
{
    const QString text = QStringLiteral("backup=%1\ndevice=%2\nstarted=%3\n")
                             .arg(write.backupPath, write.devicePath, write.started.toString(Qt::ISODate));
    return saveWhole(markerPath(), text.toUtf8(), error);
}

void RemoveWriteMarker()
{
    QFile::remove(markerPath());
}

std::optional<InterruptedWrite> FindInterruptedWrite()
{
    QFile file(markerPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    InterruptedWrite write;
    // At most 64 KiB is read and unknown keys are skipped; a value keeps any further '=' signs,
    // because section(…, 1) takes everything after the first one.
    for (const QString& line : QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const QString value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("backup"))
            write.backupPath = value;
        else if (key == QLatin1String("device"))
            write.devicePath = value;
        else if (key == QLatin1String("started"))
            write.started = QDateTime::fromString(value, Qt::ISODate);
    }
    // A marker with no recognized lines still yields a write, with empty paths and an invalid
    // start time.
    return write;
}

void RememberDeviceImage(const QString& devicePath, const QByteArray& image)
{
    Remembered& store = remembered();
    const std::lock_guard lock(store.mutex);
    // A newer image for the same path replaces the earlier one.
    store.images[devicePath] = image;
}

void ForgetDeviceImage(const QString& devicePath)
{
    Remembered& store = remembered();
    const std::lock_guard lock(store.mutex);
    store.images.erase(devicePath);
}

std::optional<QByteArray> RememberedDeviceImage(const QString& devicePath)
{
    Remembered& store = remembered();
    const std::lock_guard lock(store.mutex);
    const auto found = store.images.find(devicePath);
    if (found == store.images.end())
        return std::nullopt;
    return found->second;
}
