#include "settings/Stringprocessunit.h"

#include "settings/Subroutines.h"

QStringView TrimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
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
    for (int i = 0; i < 4; ++i)
        v[i] = StrToIntStrict(GetField(text, QLatin1Char(','), i + 1), spec);
    if (form == QLatin1String("rectp"))
        return {v[0], v[1], v[2], v[3]};
    return {v[0], v[1], v[0] + v[2] - 1, v[1] + v[3] - 1};
}

unsigned ParseColor(const QString& spec)
{
    const QString text = TrimControls(spec.toLower()).toString();
    if (GetField(text, QLatin1Char(','), 0) != QLatin1String("rgb"))
        return 0;
    unsigned color = 0;
    for (int i = 0; i < 3; ++i) {
        const unsigned part = unsigned(StrToIntStrict(GetField(text, QLatin1Char(','), i + 1), spec)) & 0xFF;
        color |= part << (8 * i);
    }
    return color;
}

QString CharText(QChar character)
{
    return QString(character);
}
