// What a scripted run of the real launcher ended in, for the screens' tables, and the golden frames
// of the screens.
#pragma once

#include <string>

#include "core_launcher_run.h"

namespace test_support {

// "GDI hd" (the game type and version of the after-game line of the rewritten batch file), "exit"
// (exit code 100), "waiting" (the script was used up with a screen still waiting), or a description
// of anything else.
std::string RunOutcome(const LauncherTree& tree, const RunResult& result);

// Compares a screenshot with the golden frame tests/data/launcher/<name>.png pixel for pixel. With
// ZANTOLIX_UPDATE_GOLDEN=1 in the environment the shot becomes the golden frame instead.
void ExpectGoldenFrame(const fs::path& shot, const std::string& name);

}  // namespace test_support
