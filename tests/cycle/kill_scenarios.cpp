#include "kill_scenarios.h"

namespace cycle {

namespace {

// The user's choices on the menus: the version, the movie offer (CD-ROM only), the game data (the
// default), the side.
const std::vector<std::string> kCdRomGdi = {"key c", "wait 30", "key n", "wait 30", "key Enter", "wait 30", "key g"};
const std::vector<std::string> kCdRomNod = {"key c", "wait 30", "key n", "wait 30", "key Enter", "wait 30", "key n"};
const std::vector<std::string> kHardDiskCovert = {"key h", "wait 30", "key Enter", "wait 30",
                                                  "key c", "wait 30", "key Enter"};
const std::vector<std::string> kMovies = {"key c", "wait 30", "key y"};
const std::vector<std::string> kUntamedLand = {"key c", "wait 30", "key n", "wait 30", "key Enter", "wait 30", "key u"};
// Normal mode: the side screen's first button, "normal", has the focus.
const std::vector<std::string> kNormal = {"key c", "wait 30", "key n", "wait 30", "key Enter", "wait 30", "key Enter"};
const std::vector<std::string> kHardDiskGdi = {"key h", "wait 30", "key Enter", "wait 30", "key g"};
const std::vector<std::string> kHardDiskNod = {"key h", "wait 30", "key Enter", "wait 30", "key n"};
// The multiplayer game, then ok on its setup; with a picker, the second collection (its maps zipped).
const std::vector<std::string> kMultiplayer = {"key c",   "wait 30", "key n",   "wait 30",  "key Enter",
                                               "wait 30", "key m",   "wait 30", "key Enter"};
const std::vector<std::string> kMultiplayerPicked = {"key c",     "wait 30",   "key n",   "wait 30",
                                                     "key Enter", "wait 30",   "key m",   "wait 30",
                                                     "key Down",  "key Enter", "wait 30", "key Enter"};
// Covert operations, back on their mission picker, then another choice: covert's savegames go back
// before the other choice's are lent.
const std::vector<std::string> kCovertBackThenGdi = {"key c", "wait 30", "key n", "wait 30", "key Enter", "wait 30",
                                                     "key c", "wait 30", "key b", "wait 30", "key g"};
const std::vector<std::string> kHardDiskCovertBackThenMultiplayer = {"key h", "wait 30", "key Enter", "wait 30",
                                                                     "key c", "wait 30", "key b",     "wait 30",
                                                                     "key m", "wait 30", "key Enter"};
const std::vector<std::string> kHardDiskMultiplayerPicked = {
    "key h", "wait 30", "key Enter", "wait 30", "key m", "wait 30", "key Down", "key Enter", "wait 30", "key Enter"};

// The side stores with loose savegames in place of their archives.
void UnpackSideSavegames(const DemoCopy& demo) {
  demo.SetIni("compress_savegames", "no");
  for (const char* side : {"HH\\SIDES\\GDI", "HH\\SIDES\\NOD", "HH\\SIDES\\COV"}) {
    fs::path archive = demo.D(side) / "SAVEGAME.ZIP";
    for (const std::string& member : ZipMembers(archive))
      test_support::WriteFile(demo.D(side) / member, ZipMemberText(archive, member));
    fs::remove(archive);
  }
}

}  // namespace

const std::vector<KillScenario>& KillScenarios() {
  static const std::vector<KillScenario> scenarios = {
      {"CdRomGdi", nullptr, {}, kCdRomGdi, nullptr},
      {"CdRomNod", nullptr, {}, kCdRomNod, nullptr},
      {"HardDiskCovert", nullptr, {"--cdrom", "no"}, kHardDiskCovert, nullptr},
      {"MovieLaunch", nullptr, {}, kMovies, nullptr},
      // Normal mode keeps the CD-ROM version's savegames in its directory: the movie run parks them.
      {"MovieLaunchParksSavegames",
       [](const DemoCopy& demo) {
         demo.SetIni("seperate_savegames", "off");
         for (const char* name : {"SAVEGAME.000", "SAVEGAME.SAV"})
           test_support::WriteFile(demo.D("HH\\HHCD") / name, std::string("the player's ") + name);
       },
       {},
       kMovies,
       nullptr},
      {"UntamedLand", nullptr, {}, kUntamedLand, nullptr},
      // The CD-ROM version's own savegame.zip, unpacked in place for the game and kept.
      {"NormalMode",
       [](const DemoCopy& demo) {
         demo.SetIni("seperate_savegames", "off");
         fs::copy_file(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP"), demo.D("HH\\HHCD") / "SAVEGAME.ZIP");
       },
       {},
       kNormal,
       nullptr},
      {"HardDiskGdiLooseSavegames", UnpackSideSavegames, {"--cdrom", "no"}, kHardDiskGdi, nullptr},
      {"HardDiskNod", nullptr, {"--cdrom", "no"}, kHardDiskNod, nullptr},
      {"MultiplayerFixedMaps",
       [](const DemoCopy& demo) { demo.SetIni("autouse_multiplayermap_collection", "1"); },
       {},
       kMultiplayer,
       nullptr},
      {"MultiplayerPickedZippedMaps", nullptr, {}, kMultiplayerPicked, nullptr},
      // Every map collection zipped at the start, then one picked on the hard-disk version.
      {"HardDiskMultiplayerZippedStores",
       [](const DemoCopy& demo) { demo.SetIni("compress_multimaps", "yes"); },
       {"--cdrom", "no"},
       kHardDiskMultiplayerPicked,
       nullptr},
      {"CovertBackThenGdi", nullptr, {}, kCovertBackThenGdi, nullptr},
      // Loose stores, and the multiplayer game's own with a savegame of an earlier game.
      {"HardDiskCovertBackThenMultiplayerLoose",
       [](const DemoCopy& demo) {
         UnpackSideSavegames(demo);
         demo.SetIni("autouse_multiplayermap_collection", "1");
         test_support::WriteFile(demo.D("HH\\MPCOLL") / "SAVEGAME.000", "an earlier multiplayer game");
       },
       {"--cdrom", "no"},
       kHardDiskCovertBackThenMultiplayer,
       nullptr},
      // A parked archive left beside the archive: merged into it at the start.
      {"ParkedArchiveBesideTheArchive",
       [](const DemoCopy& demo) {
         fs::path old = demo.D("OLD");
         fs::create_directories(old);
         test_support::WriteFile(old / "SAVEGAME.007", "only in the parked archive");
         demo.Run("pkzip -ex d:\\hh\\sides\\gdi\\zantolix.tmp d:\\old\\savegame.007");
         fs::remove_all(old);
       },
       {},
       kCdRomGdi,
       nullptr},
      // Every store to convert at the start: the loose ones packed, the packed ones unpacked.
      {"StartUpConvertsTheStores",
       [](const DemoCopy& demo) {
         demo.SetIni("compress_game.dats", "yes");
         demo.SetIni("compress_general.mix_files", "yes");
         demo.SetIni("compress_savegames", "no");
         demo.SetIni("compress_singleplayermissions", "yes");
         demo.SetIni("compress_multimaps", "yes");
       },
       {},
       kCdRomGdi,
       nullptr},
      // The last game died: the start repairs first, then the menus launch again.
      {"RepairAfterACrash",
       [](const DemoCopy& demo) {
         test_support::WriteFile(demo.D("") / "CRASH.NOW", "");
         demo.Run("zantolix.bat", {}, kCdRomNod);
         fs::remove(demo.D("CRASH.NOW"));
         fs::remove(demo.D("HHGAME.LOG"));
         test_support::WriteFile(demo.D("HH\\HHCD") / "SAVEGAME.007", "saved before the crash");
       },
       {},
       kCdRomNod,
       nullptr},
  };
  return scenarios;
}

}  // namespace cycle
