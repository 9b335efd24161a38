// The archivers as the launcher starts them: through the command interpreter, found along PATH,
// with their output piped into sort and thrown away.
#include "archiver_fixture.h"
#include "dos/dos_exec.h"
#include "session/session_environment.h"

namespace archiver_tests {
namespace {

using test_support::WriteFile;

class LauncherCallsTest : public ArchiverTest {
 protected:
  void SetUp() override {
    if (!fs::exists(test_support::ZDriveDir() / "COMMAND.COM")) GTEST_SKIP() << "COMMAND.COM is not built";
  }
  // COMMAND.COM with the tail, with PATH=Z:\ as in a session; returns the interpreter's exit code.
  int Command(const std::string& tail) {
    hostdos::SetDosVariable("PATH", "Z:\\");
    uint8_t code = 0;
    uint16_t error = hostdos::dos::Execute("Z:\\COMMAND.COM", tail, code);
    hostdos::SetDosVariable("PATH", "");
    EXPECT_EQ(error, 0) << tail;
    return code;
  }
};

TEST_F(LauncherCallsTest, GameDataIsPackedAndUnpackedAgainAsReconciliationDoesIt) {
  const std::string data = SomeBytes(2 * 1024 * 1024, 3);
  WriteFile(D("hh/gamedats/game.dat"), data);
  WriteFile(D("hh/gamedats/game1.dat"), "one");
  Cd("D:\\HH\\GAMEDATS");
  Command("/c pkzip.exe -ex -m game game.dat | sort > nul");
  Command("/c ren game1.dat game.dat | sort > nul");
  Command("/c pkzip.exe -ex -m game1 game.dat | sort > nul");
  EXPECT_EQ(Entries(D("hh/gamedats")), (std::vector<std::string>{"game.zip", "game1.zip"}))
      << "the archives take the case they were named in";
  EXPECT_EQ(ReadZip(D("hh/gamedats/game1.zip")), (Members{{"GAME.DAT", "one"}}));

  Command("/c pkunzip.exe game1  | sort > nul");
  Command("/c ren game.dat game1.dat | sort > nul");
  Command("/c pkunzip.exe game.zip  | sort > nul");
  EXPECT_EQ(ReadDos("game1.dat"), "one");
  EXPECT_TRUE(ReadDos("game.dat") == data) << "game.dat differs after the round trip";
  Command("/c pkunzip.exe -o d:\\hh\\gamedats\\game1.zip d:\\hh\\hhcd\\ | sort > nul");
  EXPECT_EQ(ReadDos("d:\\hh\\hhcd\\game.dat"), "one");
}

}  // namespace
}  // namespace archiver_tests
