// COPY of many files, whose copies take their names in batches after one commit of their data: what
// a kill leaves, what the next run repairs, and the interpreter's own view of the folder afterwards.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "dos/dos_files.h"
#include "dos/new_file_host.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

namespace dos = hostdos::dos;
using test_support::RunProgram;

// Every host entry of a folder with its content, hidden names included.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder))
    contents[entry.path().filename().string()] = test_support::ReadFile(entry.path());
  return contents;
}

// A drive with six sources of different sizes, three of which replace older files in DEST.
void MakeDrive(const fs::path& drive) {
  fs::create_directories(drive / "DEST");
  for (int i = 0; i < 6; ++i)
    WriteFile(drive / "SRC" / ("F" + std::to_string(i) + ".DAT"),
              "new " + std::string(static_cast<size_t>(i * 5000), 'a' + i));
  for (int i = 0; i < 3; ++i)
    WriteFile(drive / "DEST" / ("F" + std::to_string(i) + ".DAT"), "old " + std::to_string(i));
}

test_support::RunResult Copy(const fs::path& drive, const std::vector<std::string>& environment) {
  return RunProgram(
      test_support::BinDir() / "hostdos",
      {"run", "--headless", "--mount", "C=" + drive.string(), "--cd", "C:\\", "--", "copy", "/y", "src\\*.dat", "dest"},
      environment);
}

TEST(CopyBatchTest, AKillAtAnyChangeLeavesOldOrWholeNewFilesAndTheNextCopyFinishes) {
  test_support::TempDir counting;
  MakeDrive(counting.path());
  fs::path counter = counting.path() / "count";
  ASSERT_EQ(Copy(counting.path(), {"HOSTDOS_KILL_COUNTER=" + counter.string()}).status, 0);
  std::map<std::string, std::string> whole = Contents(counting.path() / "DEST");
  ASSERT_EQ(whole.size(), 6u);
  long points = std::stol(test_support::ReadFile(counter));
  ASSERT_GE(points, 18);  // for each file: made, written, named

  for (long point = 1; point <= points; ++point) {
    SCOPED_TRACE("kill point " + std::to_string(point));
    test_support::TempDir drive;
    MakeDrive(drive.path());
    std::map<std::string, std::string> old = Contents(drive.path() / "DEST");
    fs::path count = drive.path() / "count";
    Copy(drive.path(), {"HOSTDOS_KILL_COUNTER=" + count.string(), "HOSTDOS_KILL_AT=" + std::to_string(point)});
    fs::remove(count);
    // Only the copies' own names, each old or whole: no temporary, no short file.
    for (const auto& [name, content] : Contents(drive.path() / "DEST")) {
      ASSERT_TRUE(whole.count(name)) << name;
      if (content != whole[name]) {
        EXPECT_EQ(content, old[name]) << name;
      }
    }
    ASSERT_EQ(Copy(drive.path(), {}).status, 0);
    EXPECT_EQ(Contents(drive.path() / "DEST"), whole);
  }
}

TEST(CopyBatchTest, ANameLeftBetweenNamingAndReplacingGoesAtTheNextCopy) {
  // A power cut between a new file's naming and its rename onto the old one leaves that name.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  std::string left = ".hostdos-new-" + std::to_string(gone) + "-0-0";
  test_support::TempDir drive;
  MakeDrive(drive.path());
  WriteFile(drive.path() / "DEST" / left, "new 1");
  ASSERT_EQ(Copy(drive.path(), {}).status, 0);
  EXPECT_EQ(Contents(drive.path() / "DEST").size(), 6u);
  EXPECT_FALSE(fs::exists(drive.path() / "DEST" / left));
}

using CopyBatchShellTest = ShellTest;

// Where the file system cannot make files without a name they take a temporary one: the copies, one
// at a time and in a batch, replace the old files or come new all the same, and no temporary stays.
TEST_F(CopyBatchShellTest, CopiesByTemporaryNamesLeaveOnlyTheCopies) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "by a temporary name" : "unnamed");
    dos::UseTemporaryNames(named);
    fs::remove_all(C("DEST"));
    MakeDrive(C(""));
    Run("copy src\\*.dat dest > nul");
    Run("copy src\\f5.dat dest\\one.dat > nul");
    Run("copy src\\f4.dat dest\\f0.dat > nul");
    std::map<std::string, std::string> copies = Contents(C("DEST"));
    EXPECT_EQ(copies.size(), 7u);
    EXPECT_EQ(copies["ONE.DAT"], ReadFile(C("SRC/F5.DAT")));
    EXPECT_EQ(copies["F0.DAT"], ReadFile(C("SRC/F4.DAT")));
    EXPECT_EQ(copies["F1.DAT"], ReadFile(C("SRC/F1.DAT")));
  }
  dos::UseTemporaryNames(false);
}

// The copies of a batch are named in order after the earlier ones: a copy that cannot take its
// destination's place stops the command there, with the copies before it done and counted.
TEST_F(CopyBatchShellTest, AnErrorStopsAfterTheCopiesBeforeIt) {
  for (const char* name : {"A", "B", "C"})
    WriteFile(C(std::string("SRC/") + name + ".DAT"), std::string("new ") + name);
  WriteFile(C("DEST/B.DAT"), "kept");
  ASSERT_EQ(dos::SetAttributes("C:\\DEST\\B.DAT", dos::kReadOnly), dos::kOk);
  Run("copy src\\*.dat dest > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")),
            "C:\\SRC\\A.DAT\r\nC:\\SRC\\B.DAT\r\nAccess denied\r\n        1 file(s) copied\r\n");
  EXPECT_EQ(Names(C("DEST")), (std::vector<std::string>{"A.DAT", "B.DAT"}));
  EXPECT_EQ(ReadFile(C("DEST/A.DAT")), "new A");
  EXPECT_EQ(ReadFile(C("DEST/B.DAT")), "kept");
}

// A copy that fails while it is filled (beside the command, on the batch's own thread) ends the
// command as it would have copying one file after the other: the names up to its own, the message,
// the copies before it named and counted, none after it made. 2,100 files fill two batches that
// take turns.
TEST_F(CopyBatchShellTest, ACopyFailingAsItIsFilledEndsTheCommandAfterItsName) {
  struct Case {
    int files;
    int failing;
  };
  for (const Case& test : {Case{6, 3}, Case{2100, 1500}}) {
    SCOPED_TRACE(test.files);
    fs::remove_all(C("SRC"));
    fs::remove_all(C("DEST"));
    fs::create_directories(C("DEST"));
    std::string expected;
    for (int i = 0; i < test.files; ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "F%05d.DAT", i);
      // The failing one is bigger than this process may write.
      WriteFile(C(std::string("SRC/") + name), i == test.failing ? std::string(256 << 10, 'x') : std::string(name));
      if (i <= test.failing) expected += std::string("C:\\SRC\\") + name + "\r\n";
    }
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 128 << 10;  // more than the output, less than the failing copy
    auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    Run("copy src\\*.dat dest > out.txt");
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    char count[48];
    std::snprintf(count, sizeof count, "%9d file(s) copied\r\n", test.failing);
    EXPECT_EQ(ReadFile(C("OUT.TXT")), expected + "File creation error\r\n" + count);
    std::vector<std::string> names = Names(C("DEST"));
    ASSERT_EQ(names.size(), static_cast<size_t>(test.failing));
    char last[24];
    std::snprintf(last, sizeof last, "F%05d.DAT", test.failing - 1);
    EXPECT_EQ(names.back(), last);
    EXPECT_EQ(ReadFile(C(std::string("DEST/") + last)), last);
  }
}

// The interpreter's own lookups see the batch's new names at once (its name index stays right), and
// a file bigger than one piece of the kernel's copy arrives whole.
TEST_F(CopyBatchShellTest, TheFolderIsRightForTheInterpreterAfterABatch) {
  std::string big(9 << 20, 'x');
  for (size_t i = 0; i < big.size(); i += 4093) big[i] = static_cast<char>('a' + i % 26);
  WriteFile(C("SRC/BIG.DAT"), big);
  WriteFile(C("SRC/SMALL.DAT"), "small");
  WriteFile(C("DEST/SMALL.DAT"), "old");
  std::vector<dos::FindResult> found;
  ASSERT_EQ(dos::FindAll("C:\\DEST\\*.*", 0, found), dos::kOk);  // warms the index
  Run("copy src\\*.dat dest > nul");
  EXPECT_EQ(ReadFile(C("DEST/BIG.DAT")), big);
  EXPECT_EQ(ReadFile(C("DEST/SMALL.DAT")), "small");
  EXPECT_EQ(Names(C("DEST")), (std::vector<std::string>{"BIG.DAT", "SMALL.DAT"}));
  ASSERT_EQ(dos::FindAll("C:\\DEST\\*.*", 0, found), dos::kOk);
  EXPECT_EQ(found.size(), 2u);
  Run("copy dest\\big.dat dest\\again.dat > nul");
  Run("del dest\\*.dat");
  EXPECT_TRUE(fs::is_empty(C("DEST")));
}

// COPY and PKUNZIP hold many unnamed files open: with few descriptors allowed they name them in
// smaller batches and every file arrives whole; a limit they raised for themselves is back for the
// programs that come after them.
TEST(CopyBatchTest, FewDescriptorsAllowedStillCopyAndUnpackEveryFile) {
  constexpr int kFiles = 700;
  for (const char* limits : {"100 100", "100 4096"}) {
    SCOPED_TRACE(limits);
    test_support::TempDir drive;
    for (int i = 0; i < kFiles; ++i)
      WriteFile(drive / ("SRC/F" + std::to_string(1000 + i) + ".DAT"), "file " + std::to_string(i));
    fs::create_directories(drive / "DEST");
    WriteFile(drive / "LIMIT.COM", "#!/bin/sh\nulimit -Sn > limit.txt\n");
    chmod((drive / "LIMIT.COM").c_str(), 0755);
    WriteFile(drive / "RUN.BAT",
              "@echo off\r\ncopy /y src\\*.dat dest > nul\r\npkzip m.zip src\\*.dat > nul\r\n"
              "pkunzip m.zip out\\ > nul\r\nlimit\r\n");
    test_support::TempDir outside;
    WriteFile(outside / "hostdos.conf",
              "[drives]\nc = " + drive.path().string() + "\n[dos]\ntrusted = C:\\LIMIT.COM\n");
    std::string soft(limits, 3), hard(limits + 4);
    test_support::RunResult run =
        RunProgram("/bin/sh", {"-c",
                               "ulimit -Sn " + soft + " && ulimit -Hn " + hard +
                                   " && exec \"$0\" run --headless --config \"$1\" --cd 'C:\\' -- run.bat",
                               (test_support::BinDir() / "hostdos").string(), (outside / "hostdos.conf").string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* folder : {"DEST", "OUT"}) {
      SCOPED_TRACE(folder);
      ASSERT_EQ(static_cast<size_t>(
                    std::distance(fs::directory_iterator(FindNoCase(drive / folder)), fs::directory_iterator())),
                static_cast<size_t>(kFiles));
      for (int i = 0; i < kFiles; i += 99)
        EXPECT_EQ(ReadFile(drive / folder / ("F" + std::to_string(1000 + i) + ".DAT")), "file " + std::to_string(i));
    }
    EXPECT_EQ(test_support::ReadFile(drive / "limit.txt"), soft + "\n");
  }
}

}  // namespace
}  // namespace shell_test
