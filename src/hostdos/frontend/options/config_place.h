// Where session configs live: outside every drive, in the user's configuration folder
// ($XDG_CONFIG_HOME/zantolix, by default ~/.config/zantolix). A file that a DOS program of the session
// can write is never the session's configuration, so a config (or the DOSBox config it names) inside
// one of the session's own writable drive folders is refused.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/options/config_file.h"

namespace hostdos::frontend {

// The folder of the user's session configs; empty when neither XDG_CONFIG_HOME nor HOME says where.
std::filesystem::path SessionConfigFolder();

// Why the session may not use its config: the reason and where to move the file, when `config` was
// read from (or names as its DOSBox config) a file inside one of its writable drive folders; "" when
// all is well.
std::string ConfigInsideItsDrives(const SessionConfig& config);

// The config in `folder` whose session runs the launcher directory `launcher` (its drive C: the
// folder above, its starting directory C:\<launcher's name>); empty when there is none.
std::filesystem::path ConfigOfLauncherFolder(const std::filesystem::path& folder,
                                             const std::filesystem::path& launcher);

// The config that `hostdos play WHAT` means: a config file; a launcher directory, whose config is
// found in the configuration folder; or a name there ("HH" for HH.conf). Empty with the reason in
// `error` when there is none.
std::filesystem::path FindPlayConfig(const std::string& what, std::string& error);

}  // namespace hostdos::frontend
