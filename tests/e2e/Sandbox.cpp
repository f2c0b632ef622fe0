/*
 * Builds a private temporary home for one test and the environment that points the program and its
 * helpers into it, and reads back the UTF-16 INI files the program writes. The folders are made in
 * the constructor, so path, environment and setLanguage rely on valid() having held.
 */
#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace e2e {

// QTemporaryDir replaces XXXXXX with a unique suffix and removes the whole tree when the Sandbox
// is destroyed.
Sandbox::Sandbox() : dir_(QDir::tempPath() + QStringLiteral("/korvo-e2e-XXXXXX"))
{
    for (const char* folder : {"home", "config", "data", "runtime", "sim"}) {
        QDir().mkpath(path(QLatin1String(folder)));
        // The runtime folders must be private, as a session's are.
        QFile::setPermissions(path(QLatin1String(folder)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

QString Sandbox::path(const QString& relative) const
{
    // An empty argument gives the sandbox root itself.
    return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
}

bool Sandbox::setLanguage(const QString& language) const
{
    QFile file(path(QStringLiteral("config/Korvo.conf")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Truncates any earlier file; false when it cannot be opened or nothing was written.
    return file.write(QStringLiteral("[General]\nLanguage=%1\n").arg(language).toUtf8()) > 0;
}

QProcessEnvironment Sandbox::environment(const QString& locale) const
{
    // Starts from the test's own environment, so PATH and the rest carry over, then overrides the
    // folders and locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("KORVO_SIM_DIR"), path(QStringLiteral("sim")));
    environment.insert(QStringLiteral("KORVO_SIM_ONLY"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No desktop session: the tray is the X11 one, if a tray host runs.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP",
                             "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME", "SESSION_MANAGER"})
        environment.remove(QLatin1String(name));
    return environment;
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<QString> ReadUtf16IniValue(const QString& path, const QString& section, const QString& key)
{
    const QByteArray bytes = ReadFileBytes(path);
    // A file without the leading UTF-16 LE byte-order mark is treated as missing; the two mark
    // bytes are skipped before decoding.
    if (!bytes.startsWith("\xFF\xFE"))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes.mid(2));
    bool inSection = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        // Trimming also drops the carriage return of CRLF lines.
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Section and key match case-insensitively and the first match wins; the value keeps
        // spaces after the equals sign, so "Name = x" gives " x". A line starting with = has no
        // key and is skipped.
        if (inSection && equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return std::nullopt;
}

}  // namespace e2e
