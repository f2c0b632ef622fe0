// The files the program reads from the user's folders: profile files, macro
// files and the profile index. Bad content raises our errors, never a crash.
#include <QFile>
#include <QTemporaryDir>

#include "FuzzTarget.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/Db_profilecontent.h"
#include "settings/Errors.h"
#include "settings/Getinifile.h"
#include "settings/Languagemanagement.h"
#include "settings/Resources.h"

std::vector<QByteArray> FuzzSeeds()
{
    QTemporaryDir dir;
    std::vector<QByteArray> seeds;
    for (const char* name : {"DefaultScript_English", "DefaultScript_Japanese", "DefaultMacro", "ProfileData"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        WriteResourceToFile(QString::fromLatin1(name), path);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            seeds.push_back(file.readAll());
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        SdbProfileSet set{};
        ReadTriggers(path, set);
        ReadAdvanced(path, set);
        WriteTriggers(path, set);
    } catch (const KorvoError&) {
    }
    try {
        TdbProfileMacroContent macro;
        macro.LoadMacro(path);
    } catch (const KorvoError&) {
    }
    ReadIniValue(path, QStringLiteral("English"), QStringLiteral("Profile"), QString());
    WriteIniValue(path, QStringLiteral("English"), QStringLiteral("ProfileName0"), QStringLiteral("x"));
    TLanguageManagement table;
    table.LoadFromText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
