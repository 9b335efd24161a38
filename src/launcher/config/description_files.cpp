#include "config/description_files.h"

#include "config/config_line.h"
#include "config/error_screen.h"
#include "files/probes.h"

namespace {

struct KindRules {
  const char* fileName;
  uint8_t badLineError;
  uint8_t missingTargetError;
};

constexpr KindRules kRules[] = {
    {"GAMEDATS.DES", 6, 7},
    {"SINGLCOL.DES", kSingleCollectionLineError, 19},
    {"MULTICOL.DES", 9, 10},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// game<T>.dat, else game<T>.zip, in gameDatDir; coll<T> in the kind's collection directory.
bool TargetExists(DescriptionKind kind, std::string_view number) {
  const LaunchSettingsRecord& s = LaunchSettings;
  LongText path;
  path.Append(s.gameDrive);
  path.Append(':');
  if (kind == GameDatFile) {
    path.Append(s.gameDatDir.View());
    path.Append("\\game");
    path.Append(number);
    uint8_t stem = path.length;
    path.Append(".dat");
    if (FileExists(path.View())) return true;
    path.Assign(path.View().substr(0, stem));
    path.Append(".zip");
    return FileExists(path.View());
  }
  path.Append(kind == SingleCollectionFile ? s.singleCollectionDir.View() : s.multiCollectionDir.View());
  path.Append("\\coll");
  path.Append(number);
  return DirExists(path.View());
}

}  // namespace

void ReadDescriptionFile(DescriptionKind kind, DescriptionList& list) {
  const KindRules& rules = kRules[kind];
  for (uint8_t n = 1; n <= kDescriptionSlots; ++n) list.slots[n] = kVacantSlot;

  // Start-up has proven that the file exists; one that cannot be opened later (a collection file is
  // read again on every entry of its picker) is a DOS file error like any other.
  ConfigFile file;
  ConfigLine line;
  OpenConfigFile(file, rules.fileName);
  while (ReadConfigLine(file, line)) {
    if (line.length < 3 || line[2] != ':') continue;
    if (!IsDigit(line[0]) || !IsDigit(line[1])) return ReportError(rules.badLineError, line.View());
    uint8_t number = static_cast<uint8_t>((line[0] - '0') * 10 + (line[1] - '0'));
    // Written without leading zeros: entry 07 names coll7 and game7.dat.
    std::string_view digits = line.View().substr(line[0] == '0' ? 1 : 0, line[0] == '0' ? 1 : 2);
    if (!TargetExists(kind, digits)) return ReportError(rules.missingTargetError, digits);
    if (number != 0) list.slots[number].Assign(LowerCase(line.View().substr(3)));
  }
  CloseConfigFile(file);
}
