/*
 * Gives gtest printers for QString and SMacroStep, so that a failed expectation shows a quoted
 * text or a braced row of number, object, action, delay and group.
 */
#pragma once
// Readable gtest messages for texts and step rows.
#include <QString>

#include <ostream>

#include "macro/MacroSteps.h"

// gtest finds PrintTo by argument-dependent lookup, so the QString overload has to sit in Qt's
// namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

inline void PrintTo(const SMacroStep& s, std::ostream* out)
{
    *out << '{' << s.no.toStdString() << '|' << s.object.toStdString() << '|' << s.action.toStdString() << '|'
         << s.delay.toStdString() << '|' << s.group.toStdString() << '}';
}
