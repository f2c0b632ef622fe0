#pragma once
// The system's default user-interface language as a Windows language
// identifier (LCID), which is how the program's tables name languages.
class QLocale;

int SystemDefaultLanguageId();

// The identifier of a locale: its language and territory, or the language's
// primary identifier when the territory is not listed; 1033 (English, United
// States) for languages we do not know.
int LanguageIdFromLocale(const QLocale& locale);
