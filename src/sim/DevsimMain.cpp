// korvo-devsim: a simulated Korvo mouse for other processes, reachable
// through the runtime folder until SIGINT or SIGTERM; and "korvo-devsim ctl"
// to act on a running one.
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "device/TarvoxProtocol.h"
#include "platform/StopSignals.h"
#include "sim/SimCommands.h"
#include "sim/SimDefaultImage.h"
#include "sim/SimFaults.h"
#include "sim/SimMouse.h"
#include "sim/SimPaths.h"
#include "sim/SimServer.h"

namespace {

// A failed start or a failed control command exits with 1, bad usage with 2, and --help with 0.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Converts to the local 8-bit encoding, adds a line end and flushes at once, so a reader on a pipe
// sees each line as soon as it is printed.
void printTo(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// Both the message and the full usage text go to stderr. The usage exit code is returned for the
// caller to pass on.
int usage(const QString& message)
{
    printTo(stderr, QStringLiteral("korvo-devsim: %1").arg(message));
    printTo(stderr, QStringLiteral(
                        "usage: korvo-devsim [--name NAME] [--latency-us N] [--image FILE] [--alt-identity] "
                        "[--firmware HEX] [--fault FAULT ...]\n"
                        "       korvo-devsim ctl NAME switch-profile N [lost] | unplug | plug | fault FAULT | save-image FILE\n"
                        "                             | log | violations\n"
                        "faults: busy=CMD:N stuck=CMD echo=CMD set-fail=N get-fail=N unplug-write=K unplug-read=K\n"
                        "        verify-sum access=XX ready=V clear"));
    return kExitUsage;
}

// arguments is what follows ctl: the name, then the command words, e.g. [name, switch-profile, 2].
int runControl(QStringList arguments)
{
    if (arguments.size() < 2)
        return usage(QStringLiteral("ctl needs a name and a command"));
    const QString name = arguments.takeFirst();
    // The simulator refuses relative paths, so a relative image path is made absolute here against
    // this process's current folder.
    if (arguments.first() == QLatin1String("save-image") && arguments.size() == 2)
        arguments[1] = QDir::current().absoluteFilePath(arguments[1]);
    const SimCommandResult result = SendSimCommand(SimRuntimeFolder(), name, arguments);
    // The reply text goes to stdout on success and to stderr on failure, and the exit code follows
    // ok.
    printTo(result.ok ? stdout : stderr, result.text);
    return result.ok ? 0 : kExitFailure;
}

// The program name is still first in arguments, as QCommandLineParser::parse expects.
int runSimulator(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Every option that takes a value has a default except --image and --fault; --fault may be
    // given many times.
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("NAME"), QStringLiteral("korvo"));
    const QCommandLineOption latency(QStringLiteral("latency-us"), QString(), QStringLiteral("N"),
                                     QStringLiteral("1000"));
    const QCommandLineOption image(QStringLiteral("image"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption alt(QStringLiteral("alt-identity"));
    const QCommandLineOption firmware(QStringLiteral("firmware"), QString(), QStringLiteral("HEX"),
                                      QStringLiteral("0108"));
    const QCommandLineOption fault(QStringLiteral("fault"), QString(), QStringLiteral("FAULT"));
    parser.addOptions({name, latency, image, alt, firmware, fault});
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));

    SimMouseConfig config;
    config.name = parser.value(name);
    config.altIdentity = parser.isSet(alt);
    bool ok = false;
    const int latencyUs = parser.value(latency).toInt(&ok);
    // Accepts 0 to 1,000,000 microseconds, that is at most one second; a non-number fails the
    // toInt check.
    if (!ok || latencyUs < 0 || latencyUs > 1000000)
        return usage(QStringLiteral("--latency-us takes 0 to 1000000"));
    config.latency = std::chrono::microseconds(latencyUs);
    QString firmwareText = parser.value(firmware);
    // A 0x prefix is optional: 0x10A and 10A both give 0x010A, while 10000 exceeds 0xFFFF and is
    // refused.
    if (firmwareText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        firmwareText = firmwareText.mid(2);
    const uint version = firmwareText.toUInt(&ok, 16);
    if (!ok || version > 0xFFFF)
        return usage(QStringLiteral("--firmware takes up to four hexadecimal digits"));
    config.firmwareVersion = static_cast<uint16_t>(version);
    if (parser.isSet(image)) {
        QFile file(parser.value(image));
        if (!file.open(QIODevice::ReadOnly))
            return usage(QStringLiteral("cannot read %1").arg(file.fileName()));
        config.image = file.readAll();
        // An image must be exactly kMemorySize bytes; a shorter or longer file is a usage error,
        // not a partial load.
        if (config.image.size() != tarvox::kMemorySize)
            return usage(QStringLiteral("%1 is not a %2-byte image").arg(file.fileName()).arg(tarvox::kMemorySize));
    } else {
        config.image = DefaultSimImage();
    }
    // Shared so that the server can hold the mouse while this function injects faults and later
    // reads its violations.
    auto mouse = std::make_shared<SimMouse>(config);
    // Faults are injected in command-line order before the server starts; the first bad one stops
    // the program with a usage error.
    for (const QString& text : parser.values(fault)) {
        QString error;
        const auto parsed = ParseSimFault(text, &error);
        if (!parsed)
            return usage(error);
        mouse->InjectFault(*parsed);
    }

    const int stopFd = StopSignalDescriptor();
    if (stopFd < 0) {
        printTo(stderr, QStringLiteral("korvo-devsim: cannot watch for signals"));
        return kExitFailure;
    }
    SimServer server(mouse, SimRuntimeFolder());
    QString error;
    if (!server.Start(&error)) {
        printTo(stderr, QStringLiteral("korvo-devsim: %1").arg(error));
        return kExitFailure;
    }
    // The device path is the only line printed to stdout, and only after the server has started.
    printTo(stdout, server.devicePath());
    server.Run(stopFd);
    ::close(stopFd);
    // What the programs did wrong, for whoever ran them against it.
    const QStringList violations = mouse->violations();
    // The exit code is 0 whether or not violations were noted; only this stderr message tells the
    // cases apart.
    printTo(stderr, violations.isEmpty() ? QStringLiteral("korvo-devsim: no violations")
                                         : QStringLiteral("korvo-devsim: %1 violations:\n%2")
                                               .arg(violations.size())
                                               .arg(violations.join(QLatin1Char('\n'))));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    // Arguments are decoded from the local 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // ctl counts only as the first argument; anywhere else, runSimulator refuses it as an
    // unexpected argument.
    if (arguments.size() > 1 && arguments[1] == QLatin1String("ctl"))
        return runControl(arguments.mid(2));
    // --help or -h anywhere, even as an option's value, prints usage and exits 0 before any
    // parsing.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        usage(QStringLiteral("a simulated Korvo mouse"));
        return 0;
    }
    return runSimulator(arguments);
}
