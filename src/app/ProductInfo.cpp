/*
 * Both texts come from build macros and become QStrings when compiled.
 */
#include "app/ProductInfo.h"

QString ProgramVersion()
{
    return QStringLiteral(KORVO_VERSION_TEXT);
}

QString SupportAddress()
{
    return QStringLiteral(KORVO_SUPPORT_URL);
}
