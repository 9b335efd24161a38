#include "config/defaults_file.h"

#include "config/config_line.h"
#include "config/settings.h"
#include "files/file_replace.h"
#include "files/io_check.h"
#include "machine/machine.h"

namespace {

constexpr const char* kDefaultsFile = "ZANTOLIX.SYS";

Toggle OnlyOnIsOn(const Text<80>& value) { return value == "on" ? On : Off; }

void WriteToggleLine(uint16_t handle, std::string_view key, Toggle toggle) {
  LongText text(key);
  text.Append(toggle == On ? "on" : "off");
  WriteConfigLine(handle, text.View());
}

void WriteValueLine(uint16_t handle, std::string_view key, std::string_view value) {
  LongText text(key);
  text.Append(value);
  WriteConfigLine(handle, text.View());
}

}  // namespace

void ReadDefaultsFile() {
  LaunchSettingsRecord& s = LaunchSettings;
  ConfigFile file;
  ConfigLine line;
  Text<42> key;
  Text<80> value;
  OpenConfigFile(file, kDefaultsFile);
  while (ReadConfigLine(file, line)) {
    if (line[0] != '#') continue;
    SplitSettingsLine(line, key, value);
    if (key == "#default_game_dat") s.defaultGameDat.Assign(value);
    else if (key == "#default_multimapcoll") s.defaultMultiCollection.Assign(value);
    else if (key == "#default_singlemisscoll") s.defaultSingleCollection.Assign(value);
    else if (key == "#socket") s.socket.Assign(value);
    else if (key == "#messages") s.messages = OnlyOnIsOn(value);
    else if (key == "#stealth") s.stealth = OnlyOnIsOn(value);
    else if (key == "#compatability") s.compatability = OnlyOnIsOn(value);
  }
  CloseConfigFile(file);

  // Game data above 99 can have no description either, so it falls back to the normal game.dat too.
  uint32_t number = NumberValue(s.defaultGameDat.View());
  bool described = number <= kDescriptionSlots && s.gameDatDescriptions.slots[number] != kVacantSlot;
  if (number != 0 && !described) {
    s.defaultGameDat = "0";
    WriteDefaultsFile();
  }
}

void WriteDefaultsFile() {
  const LaunchSettingsRecord& s = LaunchSettings;
  // Written whole as a new file first: a cut-off run or a full disk leaves the old defaults.
  uint16_t handle = BeginReplacement(PathIn("", kDefaultsFile));
  WriteValueLine(handle, "#default_game_dat=", s.defaultGameDat.View());
  WriteValueLine(handle, "#default_multimapcoll=", s.defaultMultiCollection.View());
  WriteValueLine(handle, "#default_singlemisscoll=", s.defaultSingleCollection.View());
  WriteValueLine(handle, "#socket=", SocketOrZero(s.socket));
  WriteToggleLine(handle, "#messages=", s.messages);
  WriteToggleLine(handle, "#stealth=", s.stealth);
  WriteToggleLine(handle, "#compatability=", s.compatability);
  FinishReplacement(handle);
}
