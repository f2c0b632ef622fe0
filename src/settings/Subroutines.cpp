/*
 * Converts decimal text strictly, throwing instead of returning a default.
 */
#include "settings/Subroutines.h"

#include "settings/Errors.h"

int StrToIntStrict(const QString& text, const QString& where)
{
    const QString trimmed = text.trimmed();
    bool digitsOnly = !trimmed.isEmpty();
    for (int i = 0; i < trimmed.size() && digitsOnly; ++i) {
        const QChar c = trimmed[i];
        // A sign counts only at the start and only before at least one more character, so "+"
        // alone and "1-2" are rejected; out-of-range values fail in toInt.
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && trimmed.size() > 1;
        digitsOnly = sign || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    bool ok = false;
    const int value = digitsOnly ? trimmed.toInt(&ok, 10) : 0;
    if (!ok) {
        QString message = QStringLiteral("'%1' is not a valid integer value").arg(text);
        if (!where.isEmpty())
            message += QStringLiteral(" (%1)").arg(where);
        throw ConversionError(message);
    }
    return value;
}
