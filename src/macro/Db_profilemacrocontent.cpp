/*
 * Reads and writes macro files as XML under a DefaultMacro element. LoadMacro copies each child's
 * text into the SdbMacro record, and fillMacroDocument writes the record back, creating any
 * element that is missing. SaveMacro updates an existing file, while CreateMacroFile and
 * MacroFileBytes start from the DefaultMacro resource template instead. RepeatType is the only
 * number; it is stored as decimal text and read back strictly.
 */
#include "macro/Db_profilemacrocontent.h"

#include <QFileInfo>

#include "settings/Resources.h"
#include "settings/Subroutines.h"
#include "settings/TextFile.h"
#include "settings/XmlFile.h"

bool TdbProfileMacroContent::LoadMacro(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QDomDocument document = LoadXmlFile(path);
    const QDomElement root = ChildElement(document.documentElement(), QStringLiteral("DefaultMacro"));
    macro.Major = ElementText(ChildElement(root, QStringLiteral("Major")));
    macro.Description = ElementText(ChildElement(root, QStringLiteral("Description")));
    macro.Comment = ElementText(ChildElement(root, QStringLiteral("Comment")));
    macro.CPIRemark = ElementText(ChildElement(root, QStringLiteral("CPIRemark")));
    // RepeatType is read after the four texts, so when it throws they are already in the record
    // but Syntax is not.
    macro.RepeatType = StrToIntStrict(
        ElementText(ChildElement(ChildElement(root, QStringLiteral("GUIOption")), QStringLiteral("RepeatType"))),
        QStringLiteral("%1, element DefaultMacro/GUIOption/RepeatType").arg(path));
    macro.Syntax = ElementText(ChildElement(ChildElement(root, QStringLiteral("KeyDown")), QStringLiteral("Syntax")));
    return true;
}

namespace {

void fillMacroDocument(QDomDocument& document, const SdbMacro& macro)
{
    QDomElement root = EnsureChildElement(document.documentElement(), QStringLiteral("DefaultMacro"));
    SetElementText(EnsureChildElement(root, QStringLiteral("Major")), macro.Major);
    SetElementText(EnsureChildElement(root, QStringLiteral("Description")), macro.Description);
    SetElementText(EnsureChildElement(root, QStringLiteral("Comment")), macro.Comment);
    SetElementText(EnsureChildElement(root, QStringLiteral("CPIRemark")), macro.CPIRemark);
    SetElementText(EnsureChildElement(EnsureChildElement(root, QStringLiteral("GUIOption")), QStringLiteral("RepeatType")),
                   QString::number(macro.RepeatType));
    SetElementText(EnsureChildElement(EnsureChildElement(root, QStringLiteral("KeyDown")), QStringLiteral("Syntax")),
                   macro.Syntax);
}

}  // namespace

bool TdbProfileMacroContent::SaveMacro(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // The file is loaded and filled rather than rebuilt, so elements other than the six written
    // here survive the save.
    QDomDocument document = LoadXmlFile(path);
    fillMacroDocument(document, macro);
    return SaveXmlFile(document, path);
}

namespace {

// The DefaultMacro template filled with `macro`.
QDomDocument macroDocument(const SdbMacro& macro)
{
    QDomDocument document =
        ParseXmlText(ResourceText(QStringLiteral("DefaultMacro")).value_or(QString()), QStringLiteral("DefaultMacro"));
    fillMacroDocument(document, macro);
    return document;
}

}  // namespace

std::optional<QByteArray> MacroFileBytes(const SdbMacro& macro, QString* reason)
{
    return SerializeXml(macroDocument(macro), reason);
}

bool CreateMacroFile(const QString& path, const SdbMacro& macro, QString* reason)
{
    // One write of the finished file: a failure leaves an older file whole.
    return SaveXmlFile(macroDocument(macro), path, reason);
}
