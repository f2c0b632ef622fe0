/*
 * Moves a four-profile set between its in-memory structs and the XML profile file. Each part of
 * the file has a reader and a writer that work on a parsed document: triggers under DefaultScript,
 * and DPI, report rate, LED and other settings under Advanced. The file-level functions first
 * check that the file exists, then parse it once and run one or both parts. The writers save that
 * same document back, so they only ever edit an existing file. TdbProfileContent keeps two
 * independent sets, each with the path it was loaded from, and its save methods later write to
 * that path.
 */
#include "profile/Db_profilecontent.h"

#include <QDir>
#include <QFileInfo>

#include "settings/Subroutines.h"
#include "settings/XmlFile.h"

namespace {

QString triggerName(int profile, int button)
{
    // Profile number, then button number padded to two digits: profile 2, button 7 gives
    // "Trigger207".
    return QStringLiteral("Trigger%1%2").arg(profile).arg(button, 2, 10, QLatin1Char('0'));
}

// Reads one number below `parent`, naming file and element path on failure.
class NumberReader {
public:
    explicit NumberReader(const QString& file) : file_(file) {}

    // Converts strictly, and hands StrToIntStrict a label such as "a.pof, element
    // DefaultScript/Trigger207/Simulator" for its error.
    int read(const QDomElement& parent, const QString& path, const QString& name) const
    {
        return StrToIntStrict(ElementText(ChildElement(parent, name)),
                              QStringLiteral("%1, element %2/%3").arg(file_, path, name));
    }

private:
    QString file_;
};

bool loadSet(const QString& folder, const QString& name, QString& file, SdbProfileSet& set)
{
    // Nothing is recorded when the folder is missing. Folder and name are joined without a
    // separator, so `folder` must end with one.
    if (!QFileInfo(folder).isDir())
        return false;
    file = folder + name + QStringLiteral(".pof");
    // The path is recorded before the read. A missing file still returns true with the set
    // unchanged, and an exception from a malformed file leaves the path recorded and the set
    // partly read.
    ReadProfileFile(file, set);
    return true;
}

bool saveSet(const QString& file, const SdbProfileSet& set)
{
    if (!QFileInfo(file).isFile())
        return true;  // nothing to write to: not an error for the callers
    return WriteProfileFile(file, set);
}

}  // namespace

namespace {

void readTriggers(const QDomDocument& document, const QString& file, SdbProfileSet& set)
{
    const QDomElement script = ChildElement(document.documentElement(), QStringLiteral("DefaultScript"));
    const NumberReader numbers(file);
    // Profiles form the outer loop and buttons the inner one, with button b (1..7) filling
    // triggers[b - 1]; an error stops the loop after all earlier profiles and buttons are already
    // overwritten.
    for (int p = 0; p < kProfileCount; ++p) {
        for (int b = 1; b <= kButtonCount; ++b) {
            const QString name = triggerName(p, b);
            const QDomElement element = ChildElement(script, name);
            const QString path = QStringLiteral("DefaultScript/") + name;
            SdbTriggerContent& trigger = set[p].triggers[b - 1];
            trigger.Simulator = numbers.read(element, path, QStringLiteral("Simulator"));
            trigger.Object = numbers.read(element, path, QStringLiteral("Object"));
            // The three text fields are taken as text, with no number conversion.
            trigger.MacroName = ElementText(ChildElement(element, QStringLiteral("MacroName")));
            trigger.MacroPath = ElementText(ChildElement(element, QStringLiteral("MacroPath")));
            trigger.Text = ElementText(ChildElement(element, QStringLiteral("Text")));
        }
    }
}

void readAdvanced(const QDomDocument& document, const QString& file, SdbProfileSet& set)
{
    const QDomElement advanced = ChildElement(document.documentElement(), QStringLiteral("Advanced"));
    const NumberReader numbers(file);
    for (int n = 0; n < kProfileCount; ++n) {
        SdbProfile& profile = set[n];
        const QString dpiName = QStringLiteral("DPI%1").arg(n);
        const QString rateName = QStringLiteral("ReportRate%1").arg(n);
        const QString ledName = QStringLiteral("LED%1").arg(n);
        const QString otherName = QStringLiteral("Other%1").arg(n);
        const QString dpiPath = QStringLiteral("Advanced/") + dpiName;
        const QString otherPath = QStringLiteral("Advanced/") + otherName;
        // The clamp below gives an example: a stored EnableDPI of 7 reads as 3, and -1 reads as 0.
        const QDomElement dpi = ChildElement(advanced, dpiName);
        const QDomElement axisX = ChildElement(dpi, QStringLiteral("AxisX"));
        const QDomElement axisY = ChildElement(dpi, QStringLiteral("AxisY"));
        const QDomElement led = ChildElement(advanced, ledName);
        const QDomElement other = ChildElement(advanced, otherName);

        // The current DPI level goes with every profile switch, which takes 0..3 only.
        profile.EnableDPI = qBound(0, numbers.read(dpi, dpiPath, QStringLiteral("EnableDPI")), kDpiLevelCount - 1);
        profile.IndependentXY = numbers.read(dpi, dpiPath, QStringLiteral("IndependentXY"));
        // Level1..Level4 fill indices 0..3 of each axis.
        for (int k = 1; k <= kDpiLevelCount; ++k) {
            const QString level = QStringLiteral("Level%1").arg(k);
            profile.AxisX[k - 1] = numbers.read(axisX, dpiPath + QStringLiteral("/AxisX"), level);
            profile.AxisY[k - 1] = numbers.read(axisY, dpiPath + QStringLiteral("/AxisY"), level);
        }
        profile.PollingRate = numbers.read(ChildElement(advanced, rateName), QStringLiteral("Advanced/") + rateName,
                                           QStringLiteral("PollingRate"));
        profile.Mode = numbers.read(led, QStringLiteral("Advanced/") + ledName, QStringLiteral("Mode"));
        profile.Color = numbers.read(led, QStringLiteral("Advanced/") + ledName, QStringLiteral("Color"));
        profile.LEDBrightness = numbers.read(other, otherPath, QStringLiteral("LEDBrightness"));
        profile.OSSensitibity = numbers.read(other, otherPath, QStringLiteral("OSSensitibity"));
        profile.OSDoubleCliclSpeed = numbers.read(other, otherPath, QStringLiteral("OSDoubleCliclSpeed"));
        profile.ButtonResponseTime = numbers.read(other, otherPath, QStringLiteral("ButtonResponseTime"));
        // Any nonzero value reads as true; the writer stores 1 or 0.
        profile.LockOSSettings = numbers.read(other, otherPath, QStringLiteral("LockOSSettings")) != 0;
        profile.AngleSanpping = numbers.read(other, otherPath, QStringLiteral("AngleSanpping")) != 0;
    }
}

void writeTriggers(QDomDocument& document, const SdbProfileSet& set)
{
    // Every number is written in decimal, so a read after a write gives back the same values,
    // except EnableDPI, which the reader clamps.
    QDomElement script = EnsureChildElement(document.documentElement(), QStringLiteral("DefaultScript"));
    for (int p = 0; p < kProfileCount; ++p) {
        for (int b = 1; b <= kButtonCount; ++b) {
            const SdbTriggerContent& trigger = set[p].triggers[b - 1];
            QDomElement element = EnsureChildElement(script, triggerName(p, b));
            SetElementText(EnsureChildElement(element, QStringLiteral("Simulator")), QString::number(trigger.Simulator));
            SetElementText(EnsureChildElement(element, QStringLiteral("Object")), QString::number(trigger.Object));
            SetElementText(EnsureChildElement(element, QStringLiteral("MacroName")), trigger.MacroName);
            SetElementText(EnsureChildElement(element, QStringLiteral("MacroPath")), trigger.MacroPath);
            SetElementText(EnsureChildElement(element, QStringLiteral("Text")), trigger.Text);
        }
    }
}

void writeAdvanced(QDomDocument& document, const SdbProfileSet& set)
{
    QDomElement advanced = EnsureChildElement(document.documentElement(), QStringLiteral("Advanced"));
    // The parent is taken by value; QDomElement is a handle to a shared node, so edits made
    // through the copy land in the document.
    const auto setNumber = [](QDomElement parent, const QString& name, int value) {
        SetElementText(EnsureChildElement(parent, name), QString::number(value));
    };
    for (int n = 0; n < kProfileCount; ++n) {
        const SdbProfile& profile = set[n];
        QDomElement dpi = EnsureChildElement(advanced, QStringLiteral("DPI%1").arg(n));
        setNumber(dpi, QStringLiteral("EnableDPI"), profile.EnableDPI);
        setNumber(dpi, QStringLiteral("IndependentXY"), profile.IndependentXY);
        QDomElement axisX = EnsureChildElement(dpi, QStringLiteral("AxisX"));
        QDomElement axisY = EnsureChildElement(dpi, QStringLiteral("AxisY"));
        for (int k = 1; k <= kDpiLevelCount; ++k) {
            setNumber(axisX, QStringLiteral("Level%1").arg(k), profile.AxisX[k - 1]);
            setNumber(axisY, QStringLiteral("Level%1").arg(k), profile.AxisY[k - 1]);
        }
        // Each profile's report rate has its own element, ReportRate0..3, holding only
        // PollingRate.
        setNumber(EnsureChildElement(advanced, QStringLiteral("ReportRate%1").arg(n)), QStringLiteral("PollingRate"),
                  profile.PollingRate);
        QDomElement led = EnsureChildElement(advanced, QStringLiteral("LED%1").arg(n));
        setNumber(led, QStringLiteral("Mode"), profile.Mode);
        setNumber(led, QStringLiteral("Color"), profile.Color);
        QDomElement other = EnsureChildElement(advanced, QStringLiteral("Other%1").arg(n));
        setNumber(other, QStringLiteral("LEDBrightness"), profile.LEDBrightness);
        setNumber(other, QStringLiteral("OSSensitibity"), profile.OSSensitibity);
        setNumber(other, QStringLiteral("OSDoubleCliclSpeed"), profile.OSDoubleCliclSpeed);
        setNumber(other, QStringLiteral("ButtonResponseTime"), profile.ButtonResponseTime);
        setNumber(other, QStringLiteral("LockOSSettings"), profile.LockOSSettings ? 1 : 0);
        setNumber(other, QStringLiteral("AngleSanpping"), profile.AngleSanpping ? 1 : 0);
    }
}

}  // namespace

void ReadProfileDocument(const QDomDocument& document, const QString& file, SdbProfileSet& set)
{
    // Triggers are read first; when they throw, Advanced is not read at all.
    readTriggers(document, file, set);
    readAdvanced(document, file, set);
}

void WriteProfileDocument(QDomDocument& document, const SdbProfileSet& set)
{
    writeTriggers(document, set);
    writeAdvanced(document, set);
}

namespace {

using DocumentReader = void (*)(const QDomDocument&, const QString&, SdbProfileSet&);
using DocumentWriter = void (*)(QDomDocument&, const SdbProfileSet&);

// One parse of an existing file; false when there is no file.
bool readFile(const QString& file, SdbProfileSet& set, DocumentReader read)
{
    // The existence check comes before any parse, so a missing file returns false. A present file
    // that fails to parse ends in an exception, not in false.
    if (!QFileInfo(file).isFile())
        return false;
    read(LoadXmlFile(file), file, set);
    return true;
}

// One parse and one save of an existing file; the writers never create one.
bool writeFile(const QString& file, const SdbProfileSet& set, DocumentWriter write)
{
    if (!QFileInfo(file).isFile())
        return false;
    // The writer edits the parsed document of the file itself, so elements it does not write are
    // saved back along with it; the result is the save's.
    QDomDocument document = LoadXmlFile(file);
    write(document, set);
    return SaveXmlFile(document, file);
}

}  // namespace

bool ReadTriggers(const QString& file, SdbProfileSet& set)
{
    // Calling ReadTriggers and ReadAdvanced one after the other parses the file twice;
    // ReadProfileFile runs both readers on one parse.
    return readFile(file, set, readTriggers);
}

bool ReadAdvanced(const QString& file, SdbProfileSet& set)
{
    return readFile(file, set, readAdvanced);
}

// Likewise, WriteTriggers followed by WriteAdvanced parses and saves twice, while WriteProfileFile
// parses and saves once.
bool WriteTriggers(const QString& file, const SdbProfileSet& set)
{
    return writeFile(file, set, writeTriggers);
}

bool WriteAdvanced(const QString& file, const SdbProfileSet& set)
{
    return writeFile(file, set, writeAdvanced);
}

bool ReadProfileFile(const QString& file, SdbProfileSet& set)
{
    return readFile(file, set, ReadProfileDocument);
}

bool WriteProfileFile(const QString& file, const SdbProfileSet& set)
{
    return writeFile(file, set, WriteProfileDocument);
}

bool TdbProfileContent::LoadProfileSet(const QString& folder, const QString& name)
{
    // Fills `profiles` and records its path in profilesFile. The transfer pair below is kept
    // apart, so loading one set never touches the other.
    return loadSet(folder, name, profilesFile, profiles);
}

bool TdbProfileContent::LoadTransferSet(const QString& folder, const QString& name)
{
    return loadSet(folder, name, transferFile, transferProfiles);
}

bool TdbProfileContent::SaveProfileSet()
{
    // Writes `profiles` to the path the last LoadProfileSet recorded; when no file exists there,
    // it returns true and writes nothing.
    return saveSet(profilesFile, profiles);
}

bool TdbProfileContent::SaveTransferSet()
{
    return saveSet(transferFile, transferProfiles);
}
