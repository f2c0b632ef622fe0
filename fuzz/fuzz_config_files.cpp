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
#include "settings/IniDocument.h"
#include "settings/Languagemanagement.h"
#include "settings/Resources.h"
#include "settings/TextFile.h"
#include "settings/XmlFile.h"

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
    const QString lines = QStringLiteral("KeyDown 4 1 1\r\nDelay 12\r\n").repeated(kMaxInputFileBytes / 100 + 1);
    seeds.push_back(utf16(QString(macro).replace(QStringLiteral("<Syntax></Syntax>"),
                                                 QStringLiteral("<Syntax>") + lines + QStringLiteral("</Syntax>"))));
    seeds.push_back(utf16(QStringLiteral("[English]\r\nProfile=DefaultScript\r\n"
                                         "ProfileName0=Aim\r\nProfileName1=Injected\r\n[Other]\r\nX=1\r\n")));
    seeds.push_back(QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>"));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The readers take a path, so the input goes to a file; everything
    // written stays in memory (an atomic save syncs the disk each time).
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
        QDomDocument document = LoadXmlFile(path);
        ReadProfileDocument(document, path, set);
        WriteProfileDocument(document, set);
        SerializeXml(document);
    } catch (const KorvoError&) {
    }
    try {
        TdbProfileMacroContent macro;
        macro.LoadMacro(path);
        MacroFileBytes(macro.macro);
    } catch (const KorvoError&) {
    }
    // The large fixtures are for the XML parsers; the index and the language
    // table have their own files, and no such file is that large.
    if (size > 1024 * 1024)
        return 0;
    ReadIniValue(path, QStringLiteral("English"), QStringLiteral("Profile"), QString());
    const std::optional<TextFileContent> text = ReadTextFile(path);
    IniDocument index(text ? text->text : QString());
    index.setValue(QStringLiteral("English"), QStringLiteral("ProfileName0"),
                   QStringLiteral("Aim\r\nProfileName1=Injected"));
    // A written value is one line, whatever the file held before.
    const IniDocument written(JoinLinesCrLf(index.lines()));
    if (written.value(QStringLiteral("English"), QStringLiteral("ProfileName0")).value_or(QString()).contains(u'\n')
        || written.lines().size() != index.lines().size())
        std::abort();
    TLanguageManagement table;
    table.LoadFromText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
