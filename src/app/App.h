#pragma once
// The application state: folders, language, profile names, the connected
// mouse's path, the four profiles and the language table. One instance for
// the program's lifetime, installed before anything else runs.
#include <QString>

#include <array>
#include <memory>

#include "profile/Db_profilecontent.h"
#include "settings/Languagemanagement.h"

// What the constructor takes from the platform; tests fill it themselves.
struct TAppEnvironment {
    QString executableFolder;  // without trailing separator
    QString documentsFolder;   // without trailing separator
    QString registryLanguage;  // empty: not set
    QString registryAppPath;   // empty: not set
    int systemLanguageId = 1033;
    bool changeCurrentDirectory = true;

    static TAppEnvironment FromSystem();
};

class TApp {
public:
    // Folders, each ending with a separator ("/").
    QString appDir;
    QString dataDir;
    QString macroDir;
    QString profileDir;
    QString defaultProfileDir;
    QString imageDir;

    QString language;
    QString profileSetName;
    std::array<QString, kProfileCount> profileNames;
    QString devicePath;
    bool defaultScriptCreated = false;
    // Why the profile set could not be read at start (a damaged file), for
    // the main window to show; empty when it was read. The file is left as
    // it is, so nothing of it is lost.
    QString startupError;

    TdbProfileContent profileContent;
    TLanguageManagement languageTexts;

    // Builds the state: folders under the documents folder, default files
    // written from the resources when missing or damaged, language chosen,
    // profile index read, profile set loaded, language table filled. A
    // damaged profile set file does not stop the start: see startupError.
    explicit TApp(const TAppEnvironment& environment);
    TApp(const TApp&) = delete;
    TApp& operator=(const TApp&) = delete;

    // Shorthand for languageTexts.Translate(language, text).
    QString Translate(const QString& text) const;
};

// The installed application state; installing replaces the previous one.
TApp& App();
bool HasApp();
void InstallApp(std::unique_ptr<TApp> app);
