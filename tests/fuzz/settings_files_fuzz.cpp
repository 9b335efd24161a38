// The program's readers of its own text files, on a drive of an in-process session: ZANTOLIX.SYS
// through ReadDefaultsFile, the line reader and key/value split that ZANTOLIX.INI and the description
// files share, and the ZIP check that decides whether an archive may go (the input as an archive).
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/config_line.h"
#include "config/defaults_file.h"
#include "config/settings.h"
#include "files/archive_check.h"
#include "machine/machine.h"
#include "support/session_fixture.h"

namespace {

struct Drive {
  test_support::TempDir folder;
  test_support::InProcessSession session;
  Drive() {
    session.Mount('C', folder.path(), true);
    char program[] = "ZANTOLIX.EXE";
    char* argv[] = {program, nullptr};
    machine::Start(1, argv);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Drive drive;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  test_support::WriteFile(drive.folder / "ZANTOLIX.SYS", bytes);
  test_support::WriteFile(drive.folder / "INPUT.ZIP", bytes);
  test_support::WriteFile(drive.folder / "GAME.DAT", bytes.substr(0, size / 2));

  LaunchSettings = LaunchSettingsRecord{};
  ReadDefaultsFile();

  ConfigFile file;
  OpenConfigFile(file, "ZANTOLIX.SYS");
  ConfigLine line;
  Text<42> key;
  Text<80> value;
  while (ReadConfigLine(file, line)) {
    SplitSettingsLine(line, key, value);
    NumberValue(value.View());
  }
  CloseConfigFile(file);

  MembersAllLoose("INPUT.ZIP");
  ArchiveHoldsFile("INPUT.ZIP", "game.dat", "GAME.DAT");
  return 0;
}
