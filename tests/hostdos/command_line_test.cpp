// The command line of `hostdos run` and `hostdos play`: every value goes through the config file's
// validation, --help goes to standard output, and no display without --headless ends at once.

#include <gtest/gtest.h>

#include <sstream>

#include "support/session_fixture.h"

using namespace test_support;

namespace {

struct BadLine {
  std::vector<std::string> args;
  std::string message;  // part of what standard error says
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(CommandLine, RefusesWhatTheConfigFileRefuses) {
  TempDir temp;
  fs::create_directories(temp / "c");
  const std::string mount = "C=" + (temp / "c").string();
  const BadLine cases[] = {
      {{"--idle-limit", "abc"}, "idle-limit is a whole number"},
      {{"--idle-limit", "-5"}, "idle-limit is a whole number"},
      {{"--scale", "3x"}, "scale is a whole number from 1 to 10"},
      {{"--scale", "0"}, "scale is a whole number from 1 to 10"},
      {{"--scale", "11"}, "scale is a whole number from 1 to 10"},
      {{"--scale", ""}, "scale is a whole number from 1 to 10"},
      {{"--cdrom", "maybe"}, "cdrom is yes or no"},
      {{"--aspect", "2"}, "aspect is yes or no"},
      {{"--mount", "C"}, "--mount takes L=DIR"},
      {{"--mount", "Z=/tmp"}, "a drive is a letter from A to Y"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--scale"}, "--scale takes a value"},
      {{"--config"}, "--config takes a file"},
      {{"--config", (temp / "none.conf").string()}, "cannot read the session config"},
  };
  for (const BadLine& bad : cases) {
    std::vector<std::string> args = {"run", "--headless", "--mount", mount};
    args.insert(args.end(), bad.args.begin(), bad.args.end());
    args.insert(args.end(), {"--", "echo", "started"});
    RunResult run = RunHostdos(args);
    SCOPED_TRACE(bad.args.front() + (bad.args.size() > 1 ? " " + bad.args[1] : ""));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("started"), std::string::npos) << "no session starts";
  }
  // The same values in the config file are refused with the same words.
  WriteFile(temp / "bad.conf", "[drives]\nc = c\n[display]\nscale = 3x\n");
  RunResult run = RunHostdos({"run", "--headless", "--config", (temp / "bad.conf").string(), "--", "echo", "x"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("bad.conf:4: scale is a whole number from 1 to 10"), std::string::npos) << run.err;
}

TEST(CommandLine, OptionsOverrideTheConfigWhereverItStands) {
  TempDir temp;
  fs::create_directories(temp / "c" / "ONE");
  fs::create_directories(temp / "c" / "TWO");
  WriteFile(temp / "s.conf", "[drives]\nc = c\n[display]\nheadless = yes\nidle-limit = 0\n[dos]\ncd = C:\\ONE\n");
  RunResult run =
      RunHostdos({"run", "--cd", "C:\\TWO", "--scale", "10", "--config", (temp / "s.conf").string(), "--", "cd"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("C:\\TWO"), std::string::npos) << run.out;
}

TEST(CommandLine, HelpGoesToStandardOutput) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"run", "--help"}, {"--help"}, {"run", "--headless", "-h"}}) {
    RunResult run = RunHostdos(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: hostdos run"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
  RunResult run = RunHostdos({"frobnicate"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown command frobnicate"), std::string::npos);
}

TEST(CommandLine, VersionAndOneLineErrorsWithAHintInPlaceOfTheUsage) {
  RunResult version = RunHostdos({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("hostdos ")) << version.out;
  EXPECT_EQ(Lines(version.out).size(), 1u) << version.out;
  const std::vector<std::string> bad[] = {
      {"frobnicate"}, {}, {"run", "--bogus"}, {"play", "a.conf", "b.conf"}, {"play", "--scale"}, {"setup"}};
  for (const std::vector<std::string>& args : bad) {
    RunResult run = RunHostdos(args);
    SCOPED_TRACE(args.empty() ? "(nothing)" : args.back());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(Lines(run.err).size(), 2u) << run.err;
    EXPECT_EQ(Lines(run.err)[1], "Try 'hostdos --help' for more information.");
  }
}

// The emulator the config names, and the user's DOSBox config, are looked for before anything runs;
// the default emulator, when a DOS program needs it: the batch file goes on, the session fails.
TEST(CommandLine, AMissingEmulatorOrEmulatorConfigIsAnErrorWithAFailureStatus) {
  TempDir temp;
  fs::create_directories(temp / "c");
  const struct {
    const char* dos;
    const char* message;
  } cases[] = {
      {"emulator = /nowhere/dosbox\n", "the emulator /nowhere/dosbox (emulator in [dos]) cannot be found"},
      {"emulator config = missing.conf\n", "cannot read the DOSBox config"},
  };
  for (const auto& c : cases) {
    WriteFile(temp / "s.conf", std::string("[drives]\nc = c\n[dos]\n") + c.dos);
    RunResult run = RunHostdos({"run", "--headless", "--config", (temp / "s.conf").string(), "--", "echo", "started"});
    EXPECT_EQ(run.status, 2) << c.dos;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("started"), std::string::npos);
  }
  // A DOS program (an MZ header is enough: the emulator is never found) with no DOSBox on the PATH.
  std::string program = "MZ";
  program.resize(512, '\0');
  WriteFile(temp / "c" / "GAME.EXE", program);
  WriteFile(temp / "c" / "RUN.BAT", "game.exe\r\necho after\r\n");
  RunResult run =
      RunProgram(BinDir() / "hostdos", {"run", "--headless", "--mount", "C=" + (temp / "c").string(), "--", "run.bat"},
                 {"PATH=" + (temp / "c").string()});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  const size_t said = run.out.find("cannot run the DOS program C:\\GAME.EXE: the emulator dosbox cannot be found");
  EXPECT_NE(said, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("after", said), std::string::npos) << "the batch file goes on after the message";
}

TEST(CommandLine, NoDisplayWithoutHeadlessEndsAtOnceWithTheReason) {
  TempDir temp;
  fs::create_directories(temp / "c");
  const std::vector<std::string> run = {"run", "--mount", "C=" + (temp / "c").string(), "--", "echo", "started"};
  struct Case {
    std::vector<std::string> args, environment;
  };
  const Case cases[] = {
      {run, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
      {{"play"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
      // A display that is named but not there: SDL would fall back to a window nobody sees.
      {run, {"DISPLAY=:987", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.environment.front());
    // The run's own time limit catches a front end that waits for a display instead of ending.
    RunResult result = RunProgram(BinDir() / "hostdos", c.args, c.environment, 10);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--headless"), std::string::npos);
    EXPECT_EQ(result.out.find("started"), std::string::npos);
  }
}

// SDL is loaded only for a window: a headless run never loads libSDL2, and a window run without a
// usable one ends with the reason.
TEST(CommandLine, LibpngIsLoadedOnlyForAScreenshotAndWithoutItTheShotGivesTheReason) {
  TempDir temp;
  fs::create_directories(temp / "c");
  fs::copy_file(BinDir() / "display_probe", temp / "c" / "PROBE.EXE");
  test_support::TrustedPrograms trusted({"C:\\PROBE.EXE"});
  WriteFile(temp / "broken" / "libpng16.so.16", "");
  WriteFile(temp / "input.txt", "wait 2\nshot one\nkey Alt+X\n");
  const std::vector<std::string> broken = {"LD_LIBRARY_PATH=" + (temp / "broken").string()};
  const std::string mount = "C=" + (temp / "c").string();
  RunResult run =
      RunProgram(BinDir() / "hostdos", {"run", "--headless", "--mount", mount, "--", "echo", "started"}, broken);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("started"), std::string::npos);
  const fs::path shot = temp / "shots" / "one.png";
  const std::vector<std::string> shooting = {"run",
                                             "--headless",
                                             "--mount",
                                             mount,
                                             "--input",
                                             (temp / "input.txt").string(),
                                             "--screenshots",
                                             (temp / "shots").string(),
                                             "--",
                                             "probe.exe"};
  run = RunProgram(BinDir() / "hostdos", shooting, broken);
  EXPECT_EQ(run.status, 100) << run.err;
  EXPECT_NE(run.err.find("cannot write " + shot.string() + ": the PNG library cannot be loaded"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(shot));
  run = RunProgram(BinDir() / "hostdos", shooting);
  EXPECT_EQ(run.status, 100) << run.err;
  EXPECT_TRUE(fs::exists(shot)) << run.err;
}

TEST(CommandLine, SdlIsLoadedOnlyForTheWindowAndWithoutItTheWindowGivesTheReason) {
  TempDir temp;
  fs::create_directories(temp / "c");
  WriteFile(temp / "broken" / "libSDL2-2.0.so.0", "");
  const std::string mount = "C=" + (temp / "c").string();
  struct Case {
    fs::path library;  // the folder whose libSDL2-2.0.so.0 is found first
    const char* reason;
  };
  const Case cases[] = {
      {BinDir() / "sdl-stand-in", "cannot open the window: libSDL2-2.0.so.0 has no SDL_"},
      {temp / "broken", "cannot open the window: the SDL2 library cannot be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library.string());
    const std::vector<std::string> environment = {"LD_LIBRARY_PATH=" + c.library.string(), "DISPLAY=:987",
                                                  "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    RunResult headless =
        RunProgram(BinDir() / "hostdos", {"run", "--headless", "--mount", mount, "--", "echo", "started"}, environment);
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_NE(headless.out.find("started"), std::string::npos);
    EXPECT_EQ(headless.err.find("SDL stand-in loaded"), std::string::npos) << "a headless run loaded SDL";

    RunResult window =
        RunProgram(BinDir() / "hostdos", {"run", "--mount", mount, "--", "echo", "started"}, environment);
    EXPECT_EQ(window.status, 2);
    EXPECT_NE(window.err.find(c.reason), std::string::npos) << window.err;
    EXPECT_NE(window.err.find("--headless"), std::string::npos);
    EXPECT_EQ(window.out.find("started"), std::string::npos);
  }
}
