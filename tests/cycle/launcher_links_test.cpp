// The launcher's own writes stay in the drive: a batch file that is a link leading out of the drive is
// written anew in the drive in the link's place; a crash marker name held by such a link stops the
// launch with a run-time error (access denied) before the game could start. The files the links name
// are never touched.
#include <unistd.h>

#include <gtest/gtest.h>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

TEST(LauncherLinks, BatchFileAndCrashMarkerLinksNeverWriteOutside) {
  const std::vector<std::string> chooseCdRom = {"key c",     "wait 30", "key n", "wait 30",
                                                "key Enter", "wait 30", "key g"};
  struct Case {
    const char* name;
    const char* commandLine;  // with the batch file gone from DOS's view the launcher starts by itself
    bool replaced;            // a file of the drive takes the link's place
    int status;               // the launcher's exit status, -1 when it is not what is tested
  };
  const Case cases[] = {{"ZANTOLIX\\ZANTOLIX.BAT", "zantolix.exe", true, -1},
                        {"ZANTOLIX\\HHCRASH.HHX", "zantolix.bat", false, 105}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    DemoCopy demo;
    const fs::path target = demo.root() / "outside" / "TARGET.TXT";
    WriteFile(target, "keep me");
    fs::path link = demo.C(test.name);
    fs::remove(link);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    RunResult run = demo.Run(test.commandLine, {}, chooseCdRom);
    if (test.status >= 0) {
      EXPECT_EQ(run.status, test.status) << run.out;
    }
    EXPECT_EQ(ReadFile(target), "keep me");
    EXPECT_EQ(fs::directory_iterator(demo.root() / "outside")->path(), target) << "nothing new outside";
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(link)), test.replaced) << run.out;
  }
}

}  // namespace
}  // namespace cycle
