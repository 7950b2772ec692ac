// Where an application keeps its per-user files: the data folder (the preference store, screenshots),
// chosen from the command line or the desktop's conventions, and the state folder (the window's logs);
// each a folder named after the application, created on first use.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// Reads one environment variable; nullopt when it is unset. Injected so tests need not touch the
/// process environment.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

/// Looks variables up in this process's environment.
EnvLookup processEnvironment();

/// The data folder of the application `appName`: `explicitDir` when not empty (a --data-dir value, used
/// as given), else $XDG_DATA_HOME/`appName` when that is an absolute path, else
/// $HOME/.local/share/`appName`. The folder and its parents are created. Returns false with `error`
/// saying which folder and why when none can be named or created.
bool resolveDataDir(std::string_view appName, std::string_view explicitDir, std::filesystem::path& out,
                    std::string& error, const EnvLookup& env = processEnvironment());

/// The state folder of `appName`: $XDG_STATE_HOME/`appName` when that is an absolute path, else
/// $HOME/.local/state/`appName`; created as resolveDataDir creates its folder, false with `error` alike.
bool resolveStateDir(std::string_view appName, std::filesystem::path& out, std::string& error,
                     const EnvLookup& env = processEnvironment());

}  // namespace hd
