/*
 * Text helpers for layout and colour specs and for texts from outside: GetField cuts comma lists
 * that ParseRect and ParseColor convert with StrToIntStrict, while CleanText and EscapeControls
 * filter or escape characters one at a time and keep valid surrogate pairs whole.
 */
#include "settings/Stringprocessunit.h"

#include "settings/Subroutines.h"

QStringView TrimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to 0x20 counts as a blank, control characters included.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString GetField(const QString& text, QChar separator, int index)
{
    QString field;
    int counter = 0;
    for (int i = 0; i < text.size(); ++i) {
        const bool last = i == text.size() - 1;
        // The last character is added to the field even when it is the separator, so "a,b," gives
        // "b," as field 1, while "a,,b" gives an empty field 1.
        if (text[i] != separator || last)
            field += text[i];
        if (text[i] == separator || last) {
            if (counter == index)
                return TrimControls(field).toString();
            ++counter;
            field.clear();
        }
    }
    return {};
}

LayoutRect ParseRect(const QString& spec)
{
    const QString text = TrimControls(spec.toLower()).toString();
    const QString form = GetField(text, QLatin1Char(','), 0);
    if (form != QLatin1String("rectp") && form != QLatin1String("rectwh"))
        return {};
    int v[4];
    // Fields 1 to 4 are converted; a missing field is empty and so throws ConversionError.
    for (int i = 0; i < 4; ++i)
        v[i] = StrToIntStrict(GetField(text, QLatin1Char(','), i + 1), spec);
    if (form == QLatin1String("rectp"))
        return {v[0], v[1], v[2], v[3]};
    // rectWH turns a size into inclusive corners: 10,20,5,3 gives right 14 and bottom 22.
    return {v[0], v[1], v[0] + v[2] - 1, v[1] + v[3] - 1};
}

unsigned ParseColor(const QString& spec)
{
    const QString text = TrimControls(spec.toLower()).toString();
    if (GetField(text, QLatin1Char(','), 0) != QLatin1String("rgb"))
        return 0;
    unsigned color = 0;
    for (int i = 0; i < 3; ++i) {
        // Red lands in the low byte: "rgb,1,2,3" gives 0x030201, and 300 is cut to 44.
        const unsigned part = unsigned(StrToIntStrict(GetField(text, QLatin1Char(','), i + 1), spec)) & 0xFF;
        color |= part << (8 * i);
    }
    return color;
}

QString CharText(QChar character)
{
    return QString(character);
}

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

QString CleanText(QStringView text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid pair is copied as its two units; a lone half is dropped by the test below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean.append(c).append(text[++i]);
            continue;
        }
        if (isControl(c.unicode()) || c.isSurrogate() || c.unicode() >= 0xFFFE)
            continue;
        clean.append(c);
    }
    return clean;
}

QString EscapeControls(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // Escapes use lower-case hex, so 0x1F becomes \x1f; U+2028 and U+2029, which CleanText
        // keeps, are escaped as well.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            escaped.append(c).append(text[++i]);
        else if (u == u'\n')
            escaped.append(QLatin1String("\\n"));
        else if (u == u'\r')
            escaped.append(QLatin1String("\\r"));
        else if (u == u'\t')
            escaped.append(QLatin1String("\\t"));
        else if (u == 0x1B)
            escaped.append(QLatin1String("\\e"));
        else if (isControl(u))
            escaped.append(QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0')));
        else if (c.isSurrogate() || u >= 0xFFFE || u == 0x2028 || u == 0x2029)
            escaped.append(QStringLiteral("\\u{%1}").arg(uint(u), 4, 16, QLatin1Char('0')));
        else
            escaped.append(c);
    }
    return escaped;
}
