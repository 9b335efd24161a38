#include "kill_sweep.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>

#include "zip_reader.h"

namespace cycle {

namespace {

using test_support::ReadFile;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const char* const kGameSavegame = "Harrow & Hold savegame, played in ";

// The place a file of the game drive belongs to ("" for one that is not checked): its store's
// directory and its own name, whatever form the store has.
std::string HomeOf(const std::string& folder, const std::string& name, bool separateSavegames) {
  static const std::regex side("HH/SIDES/(GDI|NOD|COV)");
  static const std::regex version("HH/HH(CD|HD)");
  static const std::regex collection("HH/(SPCOLL|MPCOLL)/COLL[0-9]+");
  if (std::regex_match(folder, side)) {
    if (name.rfind("SAVEGAME.", 0) == 0 || name == "GENERAL.MIX") return folder + "/" + name;
    return "";
  }
  // The multiplayer game's savegames are kept in the directory of its map collections.
  if (folder == "HH/MPCOLL") return name.rfind("SAVEGAME.", 0) == 0 ? folder + "/" + name : "";
  if (std::regex_match(folder, version)) {
    if (name == "HALLFAME.DAT") return "HALLFAME.DAT";
    // Copies of collection files are removed after the game: none may stay behind.
    if (std::regex_match(name, std::regex("SC[BGM].*"))) return "left in " + folder + ": " + name;
    // Kept apart per side, savegames in play belong to no store: at rest none may lie here. Otherwise
    // the CD-ROM version's directory is their store.
    if (name.rfind("SAVEGAME.", 0) == 0)
      return separateSavegames || folder != "HH/HHCD" ? "left in " + folder + ": " + name : folder + "/" + name;
    return "";
  }
  if (folder == "HH/GAMEDATS" && std::regex_match(name, std::regex("GAME[0-9]*\\.DAT"))) return folder + "/" + name;
  if (std::regex_match(folder, collection) && name.rfind("SC", 0) == 0) return folder + "/" + name;
  return "";
}

std::vector<std::pair<std::string, std::string>> Members(const fs::path& archive) {
  std::vector<std::pair<std::string, std::string>> members;
  std::unique_ptr<archivers::ZipReader> reader;
  int fd = open(archive.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return members;
  if (archivers::ZipReader::Open(fd, reader) != archivers::OpenStatus::Ok) {
    close(fd);
    return members;
  }
  for (const archivers::Member& member : reader->members()) {
    FILE* scratch = std::tmpfile();
    if (!scratch) continue;
    std::string content;
    if (reader->ExtractTo(member, fileno(scratch)) == archivers::ExtractStatus::Ok) {
      std::rewind(scratch);
      char buffer[4096];
      while (size_t n = std::fread(buffer, 1, sizeof buffer, scratch)) content.append(buffer, n);
      members.emplace_back(Upper(member.name), content);
    }
    std::fclose(scratch);
  }
  reader.reset();
  close(fd);
  return members;
}

}  // namespace

bool FromTheGame(const std::string& content) {
  std::string_view text = content;
  std::string_view start = kGameSavegame;
  return text.substr(0, start.size()) == start.substr(0, text.size());
}

Inventory TakeInventory(const DemoCopy& demo) {
  Inventory inventory;
  fs::path drive = demo.root() / "d";
  std::string ini = fs::exists(demo.C("ZANTOLIX\\ZANTOLIX.INI")) ? ReadFile(demo.C("ZANTOLIX\\ZANTOLIX.INI")) : "";
  bool separate = ini.find("#seperate_savegames=off") == std::string::npos;
  // In normal mode the CD-ROM version's savegame.zip is unpacked for the game and stays: a savegame
  // both in it and loose, alike, is one savegame.
  auto add = [&](const std::string& home, const std::string& content) {
    std::vector<std::string>& copies = inventory[home];
    bool unpacked = !separate && home.rfind("HH/HHCD/", 0) == 0;
    if (!unpacked || std::find(copies.begin(), copies.end(), content) == copies.end()) copies.push_back(content);
  };
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(drive)) {
    if (!entry.is_regular_file()) continue;
    std::string folder = Upper(fs::relative(entry.path().parent_path(), drive).string());
    std::string name = Upper(entry.path().filename().string());
    bool archive = name.size() > 4 && name.substr(name.size() - 4) == ".ZIP";
    if (archive || name == "ZANTOLIX.TMP") {
      for (const auto& [member, content] : Members(entry.path())) {
        // A numbered game-data archive holds its file under the name game.dat.
        std::string as = member;
        if (folder == "HH/GAMEDATS" && member == "GAME.DAT") as = name.substr(0, name.size() - 4) + ".DAT";
        std::string home = HomeOf(folder, as, separate);
        if (!home.empty()) add(home, content);
      }
      continue;
    }
    if (folder == "HH/GAMEDATS" && name == "ZANTOLIX.GDT") name = "GAME.DAT";  // the plain file set aside
    std::string home = HomeOf(folder, name, separate);
    if (!home.empty()) add(home, ReadFile(entry.path()));
  }
  for (const char* name : {"ZANTOLIX.SYS", "ZANTOLIX.INI"})
    if (fs::exists(demo.C(std::string("ZANTOLIX\\") + name)))
      inventory[name].push_back(ReadFile(demo.C(std::string("ZANTOLIX\\") + name)));
  return inventory;
}

size_t GameRuns(const DemoCopy& demo) {
  size_t runs = 0;
  for (const std::string& line : Lines(ReadFile(demo.D("HHGAME.LOG"))))
    if (line.rfind("cwd=", 0) == 0) ++runs;
  return runs;
}

// What may differ from the installation before the cycle: the savegames a game wrote, and the
// defaults as an uncut cycle leaves them.
std::vector<std::string> CompareInventories(const Inventory& before, const Inventory& after,
                                            const std::string& cutDefaults) {
  std::vector<std::string> faults;
  for (const auto& [home, copies] : before) {
    if (home.rfind("left in ", 0) == 0) {
      // A savegame the last game left in play goes to its side: its content must be found there.
      std::string name = home.substr(home.rfind(' ') + 1);
      bool homeFound = false;
      for (const auto& [place, stored] : after)
        if (place.size() > name.size() && place.substr(place.size() - name.size()) == name &&
            std::find(stored.begin(), stored.end(), copies.front()) != stored.end())
          homeFound = true;
      if (!homeFound) faults.push_back("lost " + home);
      continue;
    }
    auto found = after.find(home);
    if (found == after.end() || found->second.empty()) {
      faults.push_back("lost " + home);
      continue;
    }
    if (found->second.size() > 1)
      faults.push_back("stored " + std::to_string(found->second.size()) + " times: " + home);
    const std::string& now = found->second.front();
    bool played = home.find("SAVEGAME.") != std::string::npos && FromTheGame(now);
    bool defaults = home == "ZANTOLIX.SYS" && now == cutDefaults;
    if (now != copies.front() && !played && !defaults) faults.push_back("changed " + home);
  }
  std::vector<std::string> inPlay;  // contents the last game left in play: they may arrive anywhere
  for (const auto& [home, copies] : before)
    if (home.rfind("left in ", 0) == 0) inPlay.push_back(copies.front());
  for (const auto& [home, copies] : after) {
    if (before.count(home)) continue;
    if (copies.size() == 1 && std::find(inPlay.begin(), inPlay.end(), copies.front()) != inPlay.end()) continue;
    if (home.rfind("left in ", 0) == 0) {
      faults.push_back(home);
    } else if (copies.size() > 1) {
      faults.push_back("stored " + std::to_string(copies.size()) + " times: " + home);
    } else if (!FromTheGame(copies.front())) {
      faults.push_back("unexpected " + home);
    }
  }
  return faults;
}

namespace {

std::string ChangeAt(const std::string& log, long point) {
  std::string prefix = std::to_string(point) + " ";
  for (const std::string& line : Lines(log))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return "?";
}

}  // namespace

SweepFigures SweepKills(const KillScenario& scenario, long stride) {
  SweepFigures figures;
  std::string log;
  std::string defaultsAfter;
  std::vector<std::string> uncut;
  {
    DemoCopy demo;
    if (scenario.prepare) scenario.prepare(demo);
    Inventory before = TakeInventory(demo);
    fs::path counter = demo.root() / "kill.count";
    fs::path logFile = demo.root() / "kill.log";
    RunResult run = demo.Run("zantolix.bat", scenario.options, scenario.script,
                             {"HOSTDOS_KILL_COUNTER=" + counter.string(), "HOSTDOS_KILL_LOG=" + logFile.string()});
    if (scenario.afterRun) scenario.afterRun(demo);
    if (run.status != 0 || GameRuns(demo) != 1) {
      figures.faults.push_back("the uncut cycle did not play: status " + std::to_string(run.status) + "\n" + run.out);
      return figures;
    }
    figures.points = fs::exists(counter) ? std::stol(ReadFile(counter)) : 0;
    log = fs::exists(logFile) ? ReadFile(logFile) : "";
    defaultsAfter = ReadFile(demo.C("ZANTOLIX\\ZANTOLIX.SYS"));
    // What two uncut cycles leave is the measure: a kill adds no fault of its own to it.
    demo.Run("zantolix.bat", scenario.options, scenario.script);
    if (scenario.afterRun) scenario.afterRun(demo);
    uncut = CompareInventories(before, TakeInventory(demo), defaultsAfter);
    for (const std::string& fault : uncut) figures.uncutFaults.push_back(fault);
  }
  for (long point = 1; point <= figures.points; point += stride) {
    ++figures.tried;
    DemoCopy demo;
    if (scenario.prepare) scenario.prepare(demo);
    Inventory before = TakeInventory(demo);
    fs::path counter = demo.root() / "kill.count";
    demo.Run("zantolix.bat", scenario.options, scenario.script,
             {"HOSTDOS_KILL_COUNTER=" + counter.string(), "HOSTDOS_KILL_AT=" + std::to_string(point)});
    if (scenario.afterRun) scenario.afterRun(demo);
    size_t gamesBefore = GameRuns(demo);
    // The user starts again; a game that was about to run when the power went runs now.
    fs::remove(demo.D("CRASH.NOW"));
    RunResult next = demo.Run("zantolix.bat", scenario.options, scenario.script);
    if (scenario.afterRun) scenario.afterRun(demo);
    std::string where = "kill point " + std::to_string(point) + " (" + ChangeAt(log, point) + "): ";
    if (next.status != 0 || GameRuns(demo) <= gamesBefore) {
      ++figures.unusable;
      std::string screen = next.out.substr(0, 600);
      figures.faults.push_back(where + "the next start played no game (status " + std::to_string(next.status) + ")\n" +
                               screen);
    }
    for (const std::string& fault : CompareInventories(before, TakeInventory(demo), defaultsAfter)) {
      if (std::find(uncut.begin(), uncut.end(), fault) != uncut.end()) continue;
      ++figures.losses;
      figures.faults.push_back(where + fault);
    }
  }
  return figures;
}

}  // namespace cycle
