// The kill harness: a whole launch cycle on a copy of the demo installation, cut off at one file
// change after another (the session's whole program tree killed, as by a power cut), each time
// followed by the user starting ZANTOLIX.BAT again. Afterwards every savegame, general.mix,
// game-data file, collection file, the hall of fame and the settings are checked: present once,
// byte-identical (or as an uncut cycle leaves them), and the installation usable.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demo_copy.h"

namespace cycle {

struct KillScenario {
  std::string name;
  std::function<void(const DemoCopy&)> prepare;   // settings and files before the cycle
  std::vector<std::string> options;               // of `hostdos run`
  std::vector<std::string> script;                // the user's input in every run
  std::function<void(const DemoCopy&)> afterRun;  // what the user does after each run, if anything
};

struct SweepFigures {
  long points = 0;                       // file changes of the uncut cycle
  long tried = 0;                        // kill points tried
  long losses = 0;                       // files lost, changed, doubled or left out of place
  long unusable = 0;                     // installations whose next start did not play a game
  std::vector<std::string> faults;       // "kill point N (what): fault"
  std::vector<std::string> uncutFaults;  // what two cycles without a kill leave out of place already
};

// Kills at points 1, 1 + stride, ... up to the cycle's number of file changes.
SweepFigures SweepKills(const KillScenario& scenario, long stride);

// Every stored copy of each file that matters (savegames, general.mix, game data, collection files,
// the hall of fame, ZANTOLIX.SYS and .INI), by the place it belongs to, whatever form its store has.
using Inventory = std::map<std::string, std::vector<std::string>>;
Inventory TakeInventory(const DemoCopy& demo);
// The faults of `after` measured against `before`: lost, changed, stored twice, left out of place. New
// savegames of the game are expected, and ZANTOLIX.SYS may hold `defaultsAfter`.
std::vector<std::string> CompareInventories(const Inventory& before, const Inventory& after,
                                            const std::string& defaultsAfter);
// True for a savegame the stand-in game wrote, or began to write when the power went.
bool FromTheGame(const std::string& content);
// Lines the stand-in game wrote to D:\HHGAME.LOG, one per game.
size_t GameRuns(const DemoCopy& demo);

}  // namespace cycle
