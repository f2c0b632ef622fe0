// The files the program reads from the user's folders: profile files, macro
// files and the profile index. Bad content raises our errors, never a crash.
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "FuzzTarget.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/Db_profilecontent.h"
#include "settings/Errors.h"
#include "settings/Getinifile.h"
#include "settings/Languagemanagement.h"
#include "settings/Resources.h"
#include "settings/TextFile.h"

namespace {

QByteArray utf16(const QString& text)
{
    return EncodeText(text, TextEncoding::Utf16LE);
}

}  // namespace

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
    // Files that once stalled a command or broke the index: 100,000 nested
    // elements, 2,000,000 empty ones, a macro file of more lines than the
    // size limit allows, and a profile name that tried to add index lines.
    const int levels = 100000;
    seeds.push_back(QByteArray("<Root>") + QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels)
                    + QByteArray("</Root>"));
    seeds.push_back(QByteArray("<Root>") + QByteArray("<a/>").repeated(2000000) + QByteArray("</Root>"));
    const QString macro = ResourceText(QStringLiteral("DefaultMacro")).value_or(QString());
    const QString lines = QStringLiteral("KeyDown 4 1 1\r\nDelay 12\r\n").repeated(kMaxInputFileBytes / 48 + 1);
    seeds.push_back(utf16(QString(macro).replace(QStringLiteral("<Syntax></Syntax>"),
                                                 QStringLiteral("<Syntax>") + lines + QStringLiteral("</Syntax>"))));
    seeds.push_back(utf16(QStringLiteral("[English]\r\nProfile=DefaultScript\r\n"
                                         "ProfileName0=Aim\r\nProfileName1=Injected\r\n[Other]\r\nX=1\r\n")));
    seeds.push_back(QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>"));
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
    WriteIniValue(path, QStringLiteral("English"), QStringLiteral("ProfileName0"),
                  QStringLiteral("Aim\r\nProfileName1=Injected"));
    // A written value is one line, whatever the file held before.
    if (ReadIniValue(path, QStringLiteral("English"), QStringLiteral("ProfileName0"), QString())
            .contains(QLatin1Char('\n')))
        std::abort();
    // The language table is the program's own resource: no file that large.
    if (size <= 1024 * 1024) {
        TLanguageManagement table;
        table.LoadFromText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    }
    return 0;
}
