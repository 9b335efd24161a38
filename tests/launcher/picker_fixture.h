// Runs of the real launcher that reach the pickers and the multiplayer setup: a launcher tree with the
// CD-ROM version fixed, store files whose contents name them, description files written by the test
// and the defaults file read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core_launcher_run.h"
#include "screen_run_outcome.h"

namespace test_support {

struct PickerTree : LauncherTree {
  // The CD-ROM version fixed, the game data picked, and a defaults file with a comment line, so that
  // any rewrite of it shows.
  PickerTree();
  // A description file of the program's directory with entries "NN:<text> N" for `entries`.
  void Describe(const std::string& file, const std::vector<int>& entries, const std::string& text) const;
  // GAMEDATS.DES with these entries, and GAMEn.DAT in the store holding "game n".
  void GameDats(const std::vector<int>& entries) const;
  // ZANTOLIX.SYS with these defaults (and the comment line).
  void Defaults(const std::string& gameDat, const std::string& multi = "2", const std::string& single = "0",
                const std::string& socket = "15") const;
  std::string DefaultsFile() const;
  // The defaults file as WriteDefaultsFile writes it.
  static std::string WrittenDefaults(const std::string& gameDat, const std::string& multi, const std::string& single,
                                     const std::string& socket, bool messages, bool stealth, bool compatability);
};

// The keys that take gdi on the side screen once the menus before it are done; ignored when the
// program has ended before.
extern const std::vector<std::string> kThenGdi;

std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second);

}  // namespace test_support
