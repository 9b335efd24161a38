#include "screen_run_outcome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "config/settings.h"
#include "screen_shot_file.h"

namespace test_support {

std::string RunOutcome(const LauncherTree& tree, const RunResult& result) {
  if (result.status == ExitCodeAbort) return "exit";
  if (result.status == 124) return "waiting";
  if (result.status != 0) return "status " + std::to_string(result.status) + ": " + result.out + result.err;
  std::vector<std::string> lines = CrLfLines(ReadFile(tree.program / "ZANTOLIX.BAT"));
  if (lines.size() < 7) return "no launch";
  std::istringstream words(lines[6]);
  std::string program, mode, dir, type, version;
  words >> program >> mode >> dir >> type >> version;
  return type + " " + version;
}

void ExpectGoldenFrame(const fs::path& shot, const std::string& name) {
  fs::path golden = test_support::TestDataDir() / "launcher" / (name + ".png");
  const char* update = std::getenv("ZANTOLIX_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1" && fs::exists(shot)) {
    fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    return;
  }
  std::vector<uint8_t> actual = ReadShot(shot);
  std::vector<uint8_t> expected = ReadShot(golden);
  ASSERT_EQ(actual.size(), 64000u) << "no screenshot " << shot;
  ASSERT_EQ(expected.size(), 64000u) << "no golden frame " << golden;
  int wrong = 0;
  for (int i = 0; i < 64000; ++i) {
    if (actual[i] != expected[i] && wrong++ < 3)
      ADD_FAILURE() << name << ": pixel (" << i % 320 << ", " << i / 320 << ") is " << int(actual[i]) << ", not "
                    << int(expected[i]);
  }
}

}  // namespace test_support
