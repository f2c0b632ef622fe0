/*
 * Parses fault texts of the form name=value into SimFault values. The name picks one of four
 * shapes: a command, optionally with a count after a colon; a count within a range; no value at
 * all; or a hexadecimal status. Every failure goes through one helper that fills error with the
 * text and the reason.
 */
#include "sim/SimFaults.h"

#include <QStringList>

#include "device/TarvoxProtocol.h"

namespace {

// Decimal, or hexadecimal after 0x, within an inclusive range. For example, number("0x1F", 0xFF)
// gives 31, and number("300", 0xFF) gives nothing.
std::optional<int> number(const QString& text, int maximum, int minimum = 0)
{
    bool ok = false;
    const int value =
        text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<SimFault> ParseSimFault(const QString& text, QString* error)
{
    // The name is the text before the first '=' and the argument is all that follows, further '='
    // included; with no '=' the argument is empty.
    const QString name = text.section(QLatin1Char('='), 0, 0).trimmed();
    const QString argument = text.section(QLatin1Char('='), 1).trimmed();
    const QStringList parts = argument.split(QLatin1Char(':'));
    const auto fail = [&](const QString& why) -> std::optional<SimFault> {
        if (error)
            *error = QStringLiteral("bad fault \"%1\": %2").arg(text, why);
        return std::nullopt;
    };
    // busy=0x30:5 gives command 0x30 and count 5. stuck and echo take a command alone and get
    // count 0.
    const auto withCommand = [&](SimFault::Kind kind, int expectedParts) -> std::optional<SimFault> {
        if (parts.size() != expectedParts)
            return fail(QStringLiteral("expected %1 value(s)").arg(expectedParts));
        const auto command = number(parts[0], 0xFF);
        const auto count = expectedParts == 2 ? number(parts[1], 1000000) : std::optional<int>(0);
        if (!command || !count)
            return fail(QStringLiteral("not a number"));
        return SimFault{kind, static_cast<uint8_t>(*command), *count};
    };
    const auto withCount = [&](SimFault::Kind kind, int maximum, int minimum = 0) -> std::optional<SimFault> {
        const auto count = number(argument, maximum, minimum);
        if (!count)
            return fail(QStringLiteral("expected a number from %1 to %2").arg(minimum).arg(maximum));
        return SimFault{kind, 0, *count};
    };
    const auto bare = [&](SimFault::Kind kind) -> std::optional<SimFault> {
        if (!argument.isEmpty())
            return fail(QStringLiteral("takes no value"));
        return SimFault{kind, 0, 0};
    };

    if (name == QLatin1String("busy"))
        return withCommand(SimFault::Kind::Busy, 2);
    if (name == QLatin1String("stuck"))
        return withCommand(SimFault::Kind::Stuck, 1);
    if (name == QLatin1String("echo"))
        return withCommand(SimFault::Kind::WrongEcho, 1);
    // set-fail and get-fail count from 1, so 0 is refused.
    if (name == QLatin1String("set-fail"))
        return withCount(SimFault::Kind::SetFail, 100000000, 1);
    if (name == QLatin1String("get-fail"))
        return withCount(SimFault::Kind::GetFail, 100000000, 1);
    // The value runs from 0 to kBlockCount - 1.
    if (name == QLatin1String("unplug-write"))
        return withCount(SimFault::Kind::UnplugWrite, tarvox::kBlockCount - 1);
    if (name == QLatin1String("unplug-read"))
        return withCount(SimFault::Kind::UnplugRead, tarvox::kBlockCount - 1);
    if (name == QLatin1String("verify-sum"))
        return bare(SimFault::Kind::VerifySum);
    if (name == QLatin1String("ready"))
        return withCount(SimFault::Kind::Ready, 0xFF);
    if (name == QLatin1String("clear"))
        return bare(SimFault::Kind::Clear);
    if (name == QLatin1String("access")) {
        // The status is always read as hexadecimal: access=20 gives 0x20. The busy status is
        // refused.
        const auto status = number(QStringLiteral("0x") + argument, 0xFF);
        if (!status || *status == tarvox::kStatusBusy)
            return fail(QStringLiteral("expected a status in hexadecimal other than FB"));
        return SimFault{SimFault::Kind::AccessStatus, 0, *status};
    }
    return fail(QStringLiteral("unknown fault"));
}
