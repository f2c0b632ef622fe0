#pragma once
// A test's own home: HOME, the XDG folders, the simulated mice's folder and
// the settings file, all in a temporary folder removed afterwards.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace e2e {

class Sandbox {
public:
    Sandbox();

    bool valid() const { return dir_.isValid(); }
    QString path(const QString& relative = {}) const;
    QString home() const { return path(QStringLiteral("home")); }
    // Where the program keeps ProfileData.ini, Profile/, Macro/ and Image/.
    QString dataFolder() const { return home() + QStringLiteral("/Documents/Velmora/Tarvox/Korvo/"); }
    QString profileIndex() const { return dataFolder() + QStringLiteral("ProfileData.ini"); }
    QString workingProfile() const { return dataFolder() + QStringLiteral("Profile/DefaultScript.pof"); }

    // Writes Korvo.conf with this Language (English, Japanese, Russian, ...).
    bool setLanguage(const QString& language) const;

    // The environment for the program and its helpers: everything points
    // into the sandbox, only simulated mice are seen, the locale is `locale`.
    QProcessEnvironment environment(const QString& locale = QStringLiteral("C.UTF-8")) const;

private:
    QTemporaryDir dir_;
};

QByteArray ReadFileBytes(const QString& path);
// A value of an INI file the program wrote in UTF-16 LE (with byte-order
// mark); nothing when the file, section or key is missing.
std::optional<QString> ReadUtf16IniValue(const QString& path, const QString& section, const QString& key);

}  // namespace e2e
