// Two sessions on one installation: the second waits for the first to end (saying so), so that their
// launch cycles never interleave, or gives up with a message once it has waited too long. The
// installation is held here, as a session would hold it, while the sessions start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;
using Names = std::vector<std::string>;

// Holds the lock a session takes on the folder of drive D:, until it goes.
class HeldFolder {
 public:
  explicit HeldFolder(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldFolder() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A whole launch cycle of the demo on the CD-ROM version: no movies, game data 1, the side's key.
RunResult Launch(const DemoCopy& demo, const std::string& side, const std::vector<std::string>& environment = {}) {
  fs::path input = demo.root() / ("input-" + side + ".txt");
  WriteFile(input, "key c\nwait 30\nkey n\nwait 30\nkey " + side + "\n");
  return test_support::RunProgram(test_support::BinDir() / "hostdos",
                                  {"run", "--headless", "--config", (demo.root() / "hostdos.conf").string(),
                                   "--idle-limit", "5", "--input", input.string(), "--", "zantolix.bat"},
                                  environment, 120);
}

DemoCopy& WithFixedChoices(DemoCopy& demo) {
  demo.SetIni("autouse_game.dat", "1");
  demo.SetIni("autouse_singleplayermission_collection", "normal");
  return demo;
}

const char* const kWaiting = "is in use by another session; waiting for it to end";

// Two games were played, and each side's archive holds its own savegames and the one its game made;
// nothing is left in play or parked, and no crash marker stays.
void ExpectTwoGamesEachSideWithItsOwn(const DemoCopy& demo) {
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))).size(), 2u);
  for (const char* side : {"GDI", "NOD"}) {
    SCOPED_TRACE(side);
    fs::path store = demo.D("HH\\SIDES\\" + std::string(side));
    EXPECT_EQ(FilesIn(store, "SAVEGAME"), Names{"SAVEGAME.ZIP"});
    EXPECT_EQ(FilesIn(store, "ZANTOLIX"), Names{});
    fs::path archive = demo.D("HH\\SIDES\\" + std::string(side) + "\\SAVEGAME.ZIP");
    EXPECT_EQ(ZipMembers(archive), (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
    EXPECT_EQ(ZipMemberText(archive, "SAVEGAME.000"), std::string(side) + " savegame 0\r\n");
  }
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

// Nod and gdi started while the installation is in use: neither touches a file before it is free,
// then one cycle runs after the other, and each side's archive holds its own savegames and the one
// its game made.
TEST(TwoSessions, TheyRunOneAfterTheOtherAndEachSideKeepsItsSavegames) {
  DemoCopy demo;
  WithFixedChoices(demo);
  HeldFolder held(demo.D());
  std::future<RunResult> nod = std::async(std::launch::async, [&] { return Launch(demo, "n"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::future<RunResult> gdi = std::async(std::launch::async, [&] { return Launch(demo, "g"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FALSE(fs::exists(demo.D("HHGAME.LOG")));
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  held.Release();

  for (std::future<RunResult>* run : {&nod, &gdi}) {
    RunResult result = run->get();
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.err.find(kWaiting), std::string::npos) << result.err;
  }
  ExpectTwoGamesEachSideWithItsOwn(demo);
}

// Nod, and gdi 50 ms later, on an installation nobody holds: whichever takes it first, the other
// waits for it to end, whatever it is doing then.
TEST(TwoSessions, StartedFiftyMillisecondsApartTheyNeverInterleave) {
  DemoCopy demo;
  WithFixedChoices(demo);
  std::future<RunResult> nod = std::async(std::launch::async, [&] { return Launch(demo, "n"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  RunResult gdi = Launch(demo, "g");
  RunResult first = nod.get();

  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_EQ(gdi.status, 0) << gdi.out << gdi.err;
  ExpectTwoGamesEachSideWithItsOwn(demo);
}

// One that waited longer than it was told to gives up, says why, and has changed nothing.
TEST(TwoSessions, ASessionThatWaitedTooLongGivesUpAndChangesNothing) {
  DemoCopy demo;
  WithFixedChoices(demo);
  HeldFolder held(demo.D());
  std::string archive = ReadFile(demo.D("HH\\SIDES\\NOD\\SAVEGAME.ZIP"));
  RunResult run = Launch(demo, "n", {"HOSTDOS_LOCK_WAIT=1"});

  EXPECT_EQ(run.status, 2) << run.out << run.err;
  EXPECT_NE(run.err.find(kWaiting), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("is still in use by another session; end that session first"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(demo.D("HHGAME.LOG")));
  EXPECT_EQ(ReadFile(demo.D("HH\\SIDES\\NOD\\SAVEGAME.ZIP")), archive);
}

}  // namespace
}  // namespace cycle
