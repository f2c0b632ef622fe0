/*
 * Builds and holds the program's single application state. TAppEnvironment::FromSystem gathers the
 * executable and documents folders, the registry values and the system language. The TApp
 * constructor turns these into folders ending in "/", creates the data folder tree, restores the
 * profile index and default script from resources when needed, reads the profile names and loads
 * the profile set. The instance lives behind a function-local pointer that InstallApp replaces and
 * App and HasApp read, so App may only be called after InstallApp.
 */
#include "app/App.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileAttributes.h"
#include "platform/Registry.h"
#include "platform/StandardFolders.h"
#include "platform/SystemLanguage.h"
#include "settings/Errors.h"
#include "settings/Getinifile.h"
#include "settings/Resources.h"
#include "settings/TextFile.h"

namespace {

std::unique_ptr<TApp>& installedApp()
{
    // Empty until InstallApp; being function-local, it exists at first use whatever the order of
    // static initialisation.
    static std::unique_ptr<TApp> app;
    return app;
}

QString withSeparator(const QString& folder)
{
    // Adds "/" only when it is missing: "C:/x" becomes "C:/x/", "C:/x/" stays as it is, and an
    // empty folder becomes "/".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The profile index is rewritten when it is missing or too short to hold the
// sections (a damaged file).
void ensureProfileIndex(const QString& path)
{
    if (QFileInfo::exists(path)) {
        const auto content = ReadTextFile(path);
        // A readable file with more than ten lines is kept; ten lines or fewer counts as damaged
        // and is replaced.
        if (content && SplitLines(content->text).size() > 10)
            return;
        // Clears the hidden attribute set when the file was written, before removing it.
        SetFileHidden(path, false);
        QFile::remove(path);
    }
    // Marked hidden only when writing the resource succeeded.
    if (WriteResourceToFile(QStringLiteral("ProfileData"), path))
        SetFileHidden(path, true);
}

}  // namespace

TAppEnvironment TAppEnvironment::FromSystem()
{
    const KorvoRegistryValues registry = ReadKorvoRegistry();
    TAppEnvironment environment;
    environment.executableFolder = ExecutableFolder();
    environment.documentsFolder = DocumentsFolder();
    environment.registryLanguage = registry.language;
    environment.registryAppPath = registry.appPath;
    environment.systemLanguageId = SystemDefaultLanguageId();
    return environment;
}

TApp::TApp(const TAppEnvironment& environment)
{
    appDir = withSeparator(environment.executableFolder);
    if (environment.changeCurrentDirectory)
        QDir::setCurrent(appDir);

    // A language set in the registry wins over the system default.
    const QString chosen = environment.registryLanguage.isEmpty()
                               ? LanguageNameFromId(environment.systemLanguageId)
                               : environment.registryLanguage;
    // Going through the id maps any name to the spelling LanguageNameFromId gives for it, and that
    // name is used as the ini section.
    language = LanguageNameFromId(LanguageIdFromName(chosen));

    const QString documents = withSeparator(environment.documentsFolder);
    dataDir = documents + QStringLiteral("Velmora/Tarvox/Korvo/");
    macroDir = dataDir + QStringLiteral("Macro/");
    profileDir = dataDir + QStringLiteral("Profile/");
    imageDir = dataDir + QStringLiteral("Image/");
    // Level by level, each only when missing; failures show up later.
    QDir().mkpath(dataDir);
    for (const QString& folder : {macroDir, profileDir, imageDir})
        QDir().mkdir(folder);

    const QString indexPath = dataDir + QStringLiteral("ProfileData.ini");
    ensureProfileIndex(indexPath);
    profileSetName = ReadIniValue(indexPath, language, QStringLiteral("Profile"), QString());
    for (int i = 0; i < kProfileCount; ++i)
        profileNames[i] = ReadIniValue(indexPath, language, QStringLiteral("ProfileName%1").arg(i), QString());

    defaultProfileDir = environment.registryAppPath.isEmpty() ? profileDir : withSeparator(environment.registryAppPath);

    const QString defaultScript = defaultProfileDir + QStringLiteral("DefaultScript.pof");
    // An existing default script is never overwritten. defaultScriptCreated stays false when the
    // file already exists or the write fails.
    if (!QFileInfo::exists(defaultScript)) {
        QString resource = QStringLiteral("DefaultScript_") + language;
        if (!HasResource(resource))
            resource = QStringLiteral("DefaultScript_English");
        defaultScriptCreated = WriteResourceToFile(resource, defaultScript);
    }

    // A damaged profile set does not stop construction: its message is kept in startupError for
    // the main window to show.
    try {
        profileContent.LoadProfileSet(defaultProfileDir, profileSetName);
    } catch (const KorvoError& error) {
        startupError = error.message();
    }
    languageTexts.LoadLanguageTexts();
}

QString TApp::Translate(const QString& text) const
{
    return languageTexts.Translate(language, text);
}

TApp& App()
{
    // Checked only in debug builds; InstallApp must come first.
    Q_ASSERT(installedApp());
    return *installedApp();
}

bool HasApp()
{
    return installedApp() != nullptr;
}

void InstallApp(std::unique_ptr<TApp> app)
{
    // Replacing the pointer destroys any previously installed state.
    installedApp() = std::move(app);
}
