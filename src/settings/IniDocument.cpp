/*
 * Edits an ini text in place: findSection, findKey and sectionEnd locate a header, a key and a
 * section's last content line, and value and setValue combine them, so an edit changes or adds
 * only the lines it needs.
 */
#include "settings/IniDocument.h"

#include "settings/Stringprocessunit.h"
#include "settings/TextFile.h"

namespace {

bool isHeader(const QString& line)
{
    // Any line starting with '[' after trimming is a header, even without a closing ']'.
    return line.trimmed().startsWith(QLatin1Char('['));
}

QString headerName(const QString& line)
{
    const QString trimmed = line.trimmed();
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

}  // namespace

IniDocument::IniDocument(const QString& text) : lines_(SplitLines(text)) {}

int IniDocument::findSection(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (isHeader(lines_[i]) && headerName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniDocument::findKey(int header, const QString& key) const
{
    // The search stops at the next header, so a key is found only in its own section; a line whose
    // '=' comes first is skipped.
    for (int i = header + 1; i < lines_.size() && !isHeader(lines_[i]); ++i) {
        const qsizetype eq = lines_[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines_[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniDocument::sectionEnd(int header) const
{
    // Trailing blank lines are left out: for "[A]", "x=1", "", "[B]" the end is 2, so a new key
    // lands right after x=1.
    int end = header + 1;
    for (int i = header + 1; i < lines_.size() && !isHeader(lines_[i]); ++i)
        if (!lines_[i].trimmed().isEmpty())
            end = i + 1;
    return end;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const int line = findKey(header, key);
    if (line < 0)
        return std::nullopt;
    // The value is everything after the first '=', untrimmed.
    return lines_[line].mid(lines_[line].indexOf(QLatin1Char('=')) + 1);
}

void IniDocument::setValue(const QString& rawSection, const QString& rawKey, const QString& rawValue)
{
    const QString section = CleanText(rawSection);
    // A line end inside a value would start new keys or sections.
    const QString key = CleanText(rawKey);
    const QString value = CleanText(rawValue);
    const QString entry = key + QLatin1Char('=') + value;
    int header = findSection(section);
    if (header < 0) {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_ << QString();
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        return;
    }
    const int line = findKey(header, key);
    // An existing key keeps the text left of '=', with its spelling and spacing, and only the
    // value is replaced.
    if (line >= 0)
        lines_[line] = lines_[line].left(lines_[line].indexOf(QLatin1Char('=')) + 1) + value;
    else
        lines_.insert(sectionEnd(header), entry);
}
