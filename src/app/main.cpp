// The desktop program: one copy per user, the tray form and its dialogs,
// the message loop. SIGINT and SIGTERM end it as "Exit" in the tray does.
#include <QApplication>
#include <QSocketNotifier>

#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/App.h"
#include "app/Forms.h"
#include "app/MainMessages.h"
#include "app/MainUnit.h"
#include "platform/SingleInstance.h"
#include "platform/StopSignals.h"
#include "settings/Errors.h"

namespace {

constexpr char kApplicationTitle[] = "Korvo Software";

// Hands the stop-signal descriptor to the message loop as a read notifier; a negative descriptor
// means none was set up, and then nothing is watched.
void watchStopSignals(int descriptor)
{
    if (descriptor < 0)
        return;
    // Parented to the application, so the notifier lives as long as the loop.
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [descriptor] {
        signalfd_siginfo info;
        // Reads whole signal records until a read comes up short, so several queued signals are
        // drained in one activation.
        while (read(descriptor, &info, sizeof info) == sizeof info) {
        }
        // Without a form, the loop is ended directly.
        if (MainForm)
            MainForm->EndProgram(0);
        else
            QCoreApplication::exit(0);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    bool startInTray = false;
    // Arguments are checked before QApplication exists, so --help and --version print without any
    // window; an unknown argument exits with 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: korvo [--tray]\n"
                        "The Korvo mouse's configuration program.\n\n"
                        "  --tray     after reading the mouse, stay in the tray instead of showing the window\n"
                        "  --version  print the program's version\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("korvo %s\n", KORVO_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--tray") == 0) {
            startInTray = true;
            continue;
        }
        std::fprintf(stderr, "korvo: unknown argument %s (try korvo --help)\n", argv[i]);
        return 2;
    }
    // Blocked before any thread starts, so that every thread leaves them to
    // the descriptor the message loop reads.
    const int stopSignals = StopSignalDescriptor();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvo"));
    // Closing the last window must not end the program, because the form lives on in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // A KorvoError while the application is set up ends the program with 1 before any window
    // exists.
    try {
        InstallApp(std::make_unique<TApp>(TAppEnvironment::FromSystem()));
    } catch (const KorvoError& error) {
        std::fprintf(stderr, "korvo: %s\n", qUtf8Printable(error.message()));
        return 1;
    }

    TSingleInstance instance{QLatin1String(kApplicationTitle)};
    // The callback runs in the first copy when a later one asks, and posts a message that shows
    // its window; the later copy then exits with 0, or with 1 when the first does not answer.
    switch (instance.Acquire([] {
        if (MainForm)
            PostWindowMessage(MainForm, UM_ShowMainWindow);
    })) {
    case TSingleInstance::Outcome::First:
        break;
    case TSingleInstance::Outcome::OtherAsked:
        return 0;
    case TSingleInstance::Outcome::NoAnswer:
        std::fprintf(stderr, "korvo: another copy runs (process %lld) but does not answer\n",
                     static_cast<long long>(instance.holderPid()));
        return 1;
    }

    CreateForms();
    // Set before the message loop starts, while no queued message has been handled yet.
    MainForm->startInTray = startInTray;
    watchStopSignals(stopSignals);
    const int exitCode = QApplication::exec();
    // The forms are destroyed only after the loop returns, whatever exit code it gave.
    DestroyForms();
    return exitCode;
}
