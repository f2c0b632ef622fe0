// korvo-resgen: turns the UTF-8 text sources under resources/text into the
// resources the program embeds, each UTF-16 LE with a byte-order mark and
// CR LF line ends:
//   LanguageText.ini            the translation table, checked for completeness
//   ProfileData.ini             the profile index with one section per language
//   DefaultScript_<lang>.pof    the default profile set, one per language
//   DefaultMacro.mac            the empty macro file
// Every per-language text is taken from the translation table, so the twelve
// profile sets and the index can never disagree with it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

const QStringList kLanguages = {"English", "ChineseT", "ChineseS", "Russian", "Italian", "Spanish",
                                "Portuguese", "French", "German", "Japanese", "Korean", "Swedish"};

// The 79 keys every translated section carries, in this order.
const QStringList kKeys = {
    "Disable", "Left click", "Right click", "Mouse wheel click", "IE forward", "IE backward",
    "Sensor on/off", "Web browser", "E-Mail", "Media player", "Play/Pause", "Stop", "Next Track",
    "Prev Track", "Volume up", "Volume down", "Mute", "Calculator", "My Computer", "Rapid fire",
    "Profile 0", "Profile 1", "Profile 2", "Profile 3", "Next profile", "previous profile",
    "Profile cycle [+]", "Profile cycle [-]", "DPI level 1", "DPI level 2", "DPI level 3",
    "DPI level 4", "DPI [+]", "DPI [-]", "DPI cycle [+]", "DPI cycle [-]", "Select Profile",
    "Select Button", "Button 1", "Button 2", "Button 3", "Button 4", "Button 5", "Button 6",
    "Button 7", "Press to run once", "Release to run once", "Press to loop", "Release to loop",
    "Hold to loop", "delay", "ms", "keystroke", "Basic", "Additional Commands", "Leftclick",
    "Rightclick", "wheelclick", "IEforward", "IEbackward", "DPI+", "DPI-", "Cut", "Copy",
    "Paster", "Undo", "All", "Find", "New", "Print", "Save", "Swapwindows", "CloseWindow",
    "LockPC", "OpenExplorer", "Run", "ShowDesktop", "Zoomin", "Zoomout"};

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "korvo-resgen: %s\n", qPrintable(message));
    std::exit(1);
}

QString readUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// Writes text as UTF-16 LE with a byte-order mark, every line ended by CR LF.
void writeUtf16(const QString& path, const QString& text)
{
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : body) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    QFile file(path);
    if (file.exists() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return;  // unchanged: keep the time stamp so that nothing rebuilds
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

using Table = QHash<QString, QHash<QString, QString>>;

// Reads the translation source and checks that each translated language has
// exactly the 79 keys, in order, each with a non-empty translation.
Table readTranslations(const QString& text)
{
    Table table;
    QString section;
    QStringList order;
    QHash<QString, QStringList> keysSeen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1, line.size() - 2);
            order << section;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (section.isEmpty() || eq <= 0)
            fail(QStringLiteral("LanguageText line %1 is not 'English=translation': %2").arg(i + 1).arg(line));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (value.isEmpty() || value.contains(QLatin1Char('=')))
            fail(QStringLiteral("LanguageText line %1 has no usable translation").arg(i + 1));
        table[section][key] = value;
        keysSeen[section] << key;
    }
    const QStringList translated = kLanguages.mid(1);
    if (order != translated)
        fail(QStringLiteral("LanguageText sections must be, in order: %1").arg(translated.join(QLatin1Char(' '))));
    for (const QString& language : translated)
        if (keysSeen[language] != kKeys)
            fail(QStringLiteral("LanguageText section %1 must hold the %2 keys in their order")
                     .arg(language)
                     .arg(kKeys.size()));
    return table;
}

QString translate(const Table& table, const QString& language, const QString& key)
{
    return table.value(language).value(key, key);
}

// Replaces every @key@ of the template with the key's translation.
QString fillTemplate(const QString& templ, const Table& table, const QString& language)
{
    QString out;
    int pos = 0;
    while (true) {
        const int start = templ.indexOf(QLatin1Char('@'), pos);
        if (start < 0)
            break;
        const int end = templ.indexOf(QLatin1Char('@'), start + 1);
        if (end < 0)
            fail(QStringLiteral("unterminated @key@ in the profile template"));
        const QString key = templ.mid(start + 1, end - start - 1);
        if (!kKeys.contains(key))
            fail(QStringLiteral("the profile template names an unknown text: %1").arg(key));
        out += templ.mid(pos, start - pos);
        out += translate(table, language, key).toHtmlEscaped();
        pos = end + 1;
    }
    out += templ.mid(pos);
    return out;
}

QString profileIndex(const Table& table)
{
    QString out;
    for (const QString& language : kLanguages) {
        out += QStringLiteral("[%1]\n").arg(language);
        out += QStringLiteral("Profile=DefaultScript\n");
        for (int i = 0; i < 4; ++i)
            out += QStringLiteral("ProfileName%1=%2\n").arg(i).arg(translate(table, language, QStringLiteral("Profile %1").arg(i)));
        for (int i = 1; i <= 4; ++i)
            out += QStringLiteral("ProfileImageName%1=@@\n").arg(i);
        out += QLatin1Char('\n');
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: korvo-resgen LanguageText.ini DefaultScript.pof.in DefaultMacro.mac OUTDIR\n");
        return 2;
    }
    const QString languageSource = readUtf8(args[1]);
    const Table table = readTranslations(languageSource);
    const QString scriptTemplate = readUtf8(args[2]);
    const QString macroTemplate = readUtf8(args[3]);
    const QDir out(args[4]);
    if (!QDir().mkpath(out.path()))
        fail(QStringLiteral("cannot create %1").arg(out.path()));

    writeUtf16(out.filePath(QStringLiteral("LanguageText.ini")), languageSource);
    writeUtf16(out.filePath(QStringLiteral("ProfileData.ini")), profileIndex(table));
    writeUtf16(out.filePath(QStringLiteral("DefaultMacro.mac")), macroTemplate);
    for (const QString& language : kLanguages)
        writeUtf16(out.filePath(QStringLiteral("DefaultScript_%1.pof").arg(language)),
                   fillTemplate(scriptTemplate, table, language));
    return 0;
}
