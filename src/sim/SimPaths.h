#pragma once
// Names of simulated mice: interface paths ("sim:NAME/0" for the command
// interface, "sim:NAME/1" for the mouse collection) and the runtime folder
// where running simulators keep their sockets: NAME.dev while the mouse is
// plugged in, NAME.ctl for as long as the simulator runs.
#include <QString>

#include <optional>

inline constexpr char kSimPathPrefix[] = "sim:";
inline constexpr char kSimFolderVariable[] = "KORVO_SIM_DIR";

struct SimInterfaceRef {
    QString name;
    int interfaceIndex = 0;
};

QString SimInterfacePath(const QString& name, int interfaceIndex);
// nullopt for a text that is not a simulated interface path.
std::optional<SimInterfaceRef> ParseSimInterfacePath(const QString& path);

// Letters, digits, '-' and '_', at most 40 characters: safe as a file name.
bool IsValidSimName(const QString& name);

// $KORVO_SIM_DIR, else $XDG_RUNTIME_DIR/korvo-sim, else a folder of this
// user's in the temporary folder. Not created here; used only while it is
// private to this user (EnsureSimRuntimeFolder, IsPrivateFolder).
QString SimRuntimeFolder();
QString SimDeviceSocket(const QString& folder, const QString& name);
QString SimControlSocket(const QString& folder, const QString& name);
// Creates the folder for this user only; false when that fails or when the
// folder is someone else's or writable by others.
bool EnsureSimRuntimeFolder(const QString& folder);
