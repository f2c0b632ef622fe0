/*
 * Checks the application state that the sandbox's start builds. Covered are the data folders under
 * the documents folder, default files created on the first start and left alone later, the
 * language chosen from the registry value and the system locale, when the profile index is
 * replaced, where the default profile set lives, and how a damaged set is reported. Each test
 * makes its own sandbox, and calling start again on the same sandbox plays a later program start
 * over the same files.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "settings/Getinifile.h"
#include "settings/TextFile.h"
#include "support/TestSupport.h"

namespace {

TEST(AppState, FirstStartMakesFoldersAndDefaultFiles)
{
    AppSandbox sandbox;
    TApp& app = sandbox.start();
    const QString base = sandbox.documents() + QStringLiteral("/Velmora/Tarvox/Korvo/");
    EXPECT_EQ(app.dataDir, base);
    EXPECT_EQ(app.macroDir, base + QStringLiteral("Macro/"));
    EXPECT_EQ(app.profileDir, base + QStringLiteral("Profile/"));
    EXPECT_EQ(app.imageDir, base + QStringLiteral("Image/"));
    // With no app path from the registry, the default set lives in the profile folder.
    EXPECT_EQ(app.defaultProfileDir, app.profileDir);
    EXPECT_EQ(app.appDir, sandbox.root() + QStringLiteral("/bin/"));
    for (const QString& folder : {app.macroDir, app.profileDir, app.imageDir})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();

    EXPECT_TRUE(QFileInfo::exists(app.dataDir + QStringLiteral("ProfileData.ini")));
    EXPECT_TRUE(app.defaultScriptCreated);
    EXPECT_EQ(app.profileSetName, QStringLiteral("DefaultScript"));
    EXPECT_EQ(app.profileNames[0], QStringLiteral("Profile 0"));
    EXPECT_EQ(app.profileNames[3], QStringLiteral("Profile 3"));
    EXPECT_EQ(app.profileContent.profilesFile, app.profileDir + QStringLiteral("DefaultScript.pof"));
    // These values come from the default set created on this first start.
    EXPECT_EQ(app.profileContent.profiles[2].EnableDPI, 2);
    EXPECT_EQ(app.profileContent.profiles[0].triggers[5].Text, QStringLiteral("DPI [+]"));
    EXPECT_TRUE(app.devicePath.isEmpty());

    // The second start finds everything in place.
    TApp& again = sandbox.start();
    EXPECT_FALSE(again.defaultScriptCreated);
}

TEST(AppState, RegistryLanguageChoosesTextsSectionAndDefaultSet)
{
    // The registry value German wins over a French system locale, and both the profile names and
    // the trigger texts are translated.
    AppSandbox sandbox(QStringLiteral("German"), {}, 1036 /* French system */);
    TApp& app = sandbox.start();
    EXPECT_EQ(app.language, QStringLiteral("German"));
    EXPECT_EQ(app.profileNames[1], app.Translate(QStringLiteral("Profile 1")));
    EXPECT_NE(app.profileNames[1], QStringLiteral("Profile 1"));
    EXPECT_EQ(app.profileContent.profiles[0].triggers[0].Text, app.Translate(QStringLiteral("Left click")));
    EXPECT_NE(app.Translate(QStringLiteral("Left click")), QStringLiteral("Left click"));
}

TEST(AppState, LanguageIsNormalised)
{
    // A non-empty registry value is used only when it names a supported language exactly.
    // "Klingon", the lower-case "german" and "Dutch" all give English, even with system 1031. With
    // an empty registry value the system id decides, and an id without a supported language gives
    // English.
    const struct {
        const char* registry;
        int system;
        const char* language;
    } cases[] = {
        {"Klingon", 1031, "English"}, {"german", 1031, "English"}, {"Dutch", 1031, "English"},
        {"", 2058, "Spanish"},        {"", 1041, "Japanese"},      {"", 1043, "English"},
        {"Swedish", 1033, "Swedish"},
    };
    for (const auto& c : cases) {
        AppSandbox sandbox(QString::fromUtf8(c.registry), {}, c.system);
        EXPECT_EQ(sandbox.start().language, QString::fromUtf8(c.language)) << c.registry << " / " << c.system;
    }
}

TEST(AppState, ProfileIndexIsRewrittenOnlyWhenTenLinesOrFewer)
{
    // The index is built with two fixed lines plus ProfileName<n> lines; for 10 lines that adds
    // ProfileName2 through ProfileName9. At ten lines the file is replaced and the set name
    // returns to DefaultScript. At eleven lines it is kept and the set name is Mine.
    for (const int lines : {10, 11}) {
        AppSandbox sandbox;
        const QString dataDir = sandbox.documents() + QStringLiteral("/Velmora/Tarvox/Korvo/");
        QDir().mkpath(dataDir);
        QStringList content{QStringLiteral("[English]"), QStringLiteral("Profile=Mine")};
        while (content.size() < lines)
            content << QStringLiteral("ProfileName%1=Name").arg(content.size());
        WriteUtf16(dataDir + QStringLiteral("ProfileData.ini"), content.join(QLatin1Char('\n')));

        TApp& app = sandbox.start();
        EXPECT_EQ(app.profileSetName, lines == 10 ? QStringLiteral("DefaultScript") : QStringLiteral("Mine")) << lines;
    }
}

TEST(AppState, AppPathHoldsTheDefaultSet)
{
    AppSandbox sandbox;
    const QString tools = sandbox.root() + QStringLiteral("/Tools");
    QDir().mkpath(tools);
    TAppEnvironment environment = sandbox.environment();
    // A registry app path moves the default profile folder there, and the default set is created
    // in that folder instead of the profile folder.
    environment.registryAppPath = tools;

    TApp& app = sandbox.start(environment);
    EXPECT_EQ(app.defaultProfileDir, tools + QLatin1Char('/'));
    EXPECT_TRUE(app.defaultScriptCreated);
    EXPECT_TRUE(QFileInfo::exists(tools + QStringLiteral("/DefaultScript.pof")));
    EXPECT_FALSE(QFileInfo::exists(app.profileDir + QStringLiteral("DefaultScript.pof")));
    // A second start finds the set already in that folder and does not create it again.
    EXPECT_FALSE(sandbox.start(environment).defaultScriptCreated);

    // A default folder that does not exist: nothing is loaded, nothing fails.
    environment.registryAppPath = sandbox.root() + QStringLiteral("/Gone");
    TApp& missing = sandbox.start(environment);
    EXPECT_FALSE(missing.defaultScriptCreated);
    EXPECT_TRUE(missing.profileContent.profilesFile.isEmpty());
    // A Simulator value of 0 in the first trigger shows that no profile data was loaded.
    EXPECT_EQ(missing.profileContent.profiles[0].triggers[0].Simulator, 0);
}

TEST(AppState, DamagedProfileSetIsReportedAndLeftAlone)
{
    AppSandbox sandbox;
    const QString file = sandbox.start().profileContent.profilesFile;
    // The damaged content is UTF-16LE text that is cut short. The start must name the file in its
    // error and leave its bytes exactly as they were.
    const QByteArray damaged = EncodeText(QStringLiteral("<Root><DefaultScript>"), TextEncoding::Utf16LE);
    WriteBytes(file, damaged);

    TApp& app = sandbox.start();
    EXPECT_TRUE(app.startupError.contains(file)) << app.startupError.toStdString();
    EXPECT_EQ(app.profileContent.profilesFile, file);
    EXPECT_EQ(ReadBytes(file), damaged);
}

TEST(AppState, IndexWritesGoToTheInstalledDataFolder)
{
    AppSandbox sandbox;
    TApp& app = sandbox.start();
    // The value written through the index is read back by the next start as profile 2's name.
    WriteIndexValue(app.language, QStringLiteral("ProfileName2"), QStringLiteral("Sniper"));
    EXPECT_EQ(sandbox.start().profileNames[2], QStringLiteral("Sniper"));
}

TEST(AppState, RegistryValuesComeFromTheUserSettings)
{
    QTemporaryDir config;
    // Points user-scope native QSettings at the temporary folder, so the file written below is
    // where the registry values are read from.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    EXPECT_EQ(ReadKorvoRegistry().language, QString());  // no key: both empty
    WriteBytes(config.filePath(QStringLiteral("Korvo.conf")),
               "[General]\nLanguage=Japanese\nAppPath=/opt/korvo\n");
    const KorvoRegistryValues values = ReadKorvoRegistry();
    EXPECT_EQ(values.language, QStringLiteral("Japanese"));
    EXPECT_EQ(values.appPath, QStringLiteral("/opt/korvo"));
}

}  // namespace
