/*
 * Keeps test processes away from real HID devices and from the user's own folders. A static
 * initializer that runs before main makes a private folder under /tmp. It points the simulator
 * folder variable and the XDG data and runtime folders at it, removes it at exit, and installs the
 * guard's backends. AbortingHidBackend claims every path outside the simulator prefix, lists
 * nothing and aborts on any open or feature call; SimHidBackend comes after it.
 */
#include "support/HidTestGuard.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sim/SimHidBackend.h"
#include "sim/SimPaths.h"

namespace {

class AbortingHidBackend : public HidBackend {
public:
    // Claims each path that does not start with the simulator prefix.
    bool OwnsPath(const QString& path) const override { return !path.startsWith(QLatin1String(kSimPathPrefix)); }
    QList<HidInterface> Enumerate() override { return {}; }
    bool CanOpen(const QString& path) override { refuse(path); }
    bool SetFeature(const QString& path, std::span<const uint8_t>) override { refuse(path); }
    bool GetFeature(const QString& path, std::span<uint8_t>) override { refuse(path); }
    std::unique_ptr<HidInputStream> OpenInput(const QString& path) override { refuse(path); }
    void WatchDevices(QObject*) override { }

private:
    // Because it is noreturn, the bool and pointer overrides above may end in this call without a
    // return.
    [[noreturn]] static void refuse(const QString& path)
    {
        std::fprintf(stderr, "test tried to open the real HID device \"%s\"\n", path.toLocal8Bit().constData());
        std::abort();
    }
};

std::string& privateFolder()
{
    static std::string folder;
    return folder;
}

void removePrivateFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(privateFolder(), ignored);
}

const bool installed = [] {
    std::string folder = "/tmp/korvo-test-sim-XXXXXX";
    // mkdtemp replaces the XXXXXX in place. If it fails, no variable is set, but the backends are
    // still installed.
    if (::mkdtemp(folder.data())) {
        privateFolder() = folder;
        ::setenv(kSimFolderVariable, folder.c_str(), 1);
        // Backups, write markers and device locks of this process's own,
        // never the user's.
        const std::string data = folder + "/data";
        const std::string runtime = folder + "/runtime";
        ::mkdir(data.c_str(), 0700);
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // Registered only when the folder was made, so the atexit handler never removes an empty
        // path.
        std::atexit(removePrivateFolder);
    }
    InstallTestHidBackends();
    return true;
}();

}  // namespace

void InstallTestHidBackends(QList<std::shared_ptr<HidBackend>> first)
{
    // The caller's backends stay in front, then the aborting guard, then the simulator.
    first.append(std::make_shared<AbortingHidBackend>());
    first.append(std::make_shared<SimHidBackend>());
    InstallHidBackends(std::move(first));
}
