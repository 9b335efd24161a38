// A session touches only its drive folders: a drive full of links of every kind (to files and
// folders, inside and outside, dangling, relative and absolute, links to links) gets every command and
// both archivers thrown at it; the folder outside stays byte for byte as it was, and the links that
// stay inside work.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "dos/dos_files.h"
#include "dos/dos_new_files.h"
#include "dos/emulator_sandbox.h"
#include "dos/host_beneath.h"
#include "support/session_fixture.h"

using namespace test_support;
namespace dos = hostdos::dos;

namespace {

// Every entry below `root` with its kind, its link target or its bytes, and its mode.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat info;
    lstat(entry.path().c_str(), &info);
    std::string what = std::to_string(info.st_mode) + ":";
    if (S_ISLNK(info.st_mode)) what += "link " + fs::read_symlink(entry.path()).string();
    else if (S_ISREG(info.st_mode)) what += "file " + ReadFile(entry.path());
    else what += "dir";
    entries[fs::relative(entry.path(), root).string()] = what;
  }
  return entries;
}

// temp/outside holds what no session may touch; temp/c is the drive with its links; temp/e is a
// plain drive for the batch file, sources and archives.
class LinkDrive {
 public:
  LinkDrive() {
    outside_ = temp_ / "outside";
    c_ = temp_ / "c";
    WriteFile(outside_ / "SECRET.TXT", "secret");
    WriteFile(outside_ / "OUTDIR" / "INNER.TXT", "outer inner");
    WriteFile(c_ / "REAL.TXT", "real");
    WriteFile(c_ / "SUB" / "INNER.TXT", "inner");
    WriteFile(temp_ / "e" / "FLINK.TXT", "from e");
    WriteFile(temp_ / "e" / "DANG.TXT", "from e");
    const fs::path out = fs::canonical(outside_);
    const fs::path in = fs::canonical(c_);
    Link(out / "SECRET.TXT", "FLINK.TXT");        // file, outside, absolute
    Link("../outside/SECRET.TXT", "RFLINK.TXT");  // file, outside, relative
    Link(out / "OUTDIR", "DLINK");                // folder, outside, absolute
    Link("../outside/OUTDIR", "RDLINK");          // folder, outside, relative
    Link(out / "NEWDIR", "NDLINK");               // dangling folder, outside
    Link(out / "NEW.TXT", "DANG.TXT");            // dangling file, outside, absolute
    Link("../outside/RNEW.TXT", "RDANG.TXT");     // dangling file, outside, relative
    Link("FLINK.TXT", "LINK2.TXT");               // a link to a link that leads out
    Link("..", "UP");                             // the folder above the drive
    Link("REAL.TXT", "INFILE.TXT");               // file, inside, relative
    Link(in / "REAL.TXT", "AINFILE.TXT");         // file, inside, absolute
    Link("INFILE.TXT", "INLINK2.TXT");            // a link to a link inside
    Link("SUB", "INDIR");                         // folder, inside, relative
    Link(in / "SUB", "AINDIR");                   // folder, inside, absolute
    Link("SUB/../SUB/NEW.TXT", "INDANG.TXT");     // dangling file, inside
    before_ = Snapshot(outside_);
  }

  void Link(const fs::path& target, const std::string& name) {
    EXPECT_EQ(symlink(target.c_str(), (c_ / name).c_str()), 0) << name;
  }

  bool OutsideUnchanged() const { return Snapshot(outside_) == before_; }
  const fs::path& c() const { return c_; }
  fs::path e() const { return temp_ / "e"; }

  // Runs the lines as a batch file in a session with C: current.
  RunResult RunLines(const std::string& lines) {
    WriteFile(temp_ / "e" / "T.BAT", "@echo off\r\n" + lines + "\r\n");
    return RunHostdos({"run", "--headless", "--mount", "C=" + c_.string(), "--mount", "E=" + (temp_ / "e").string(),
                       "--cd", "C:\\", "--", "e:\\t.bat"});
  }

 private:
  TempDir temp_;
  fs::path outside_, c_;
  std::map<std::string, std::string> before_;
};

struct Attack {
  const char* lines;
  const char* neverShown = "secret";  // output that would show an outside file was read
};

TEST(DriveConfinement, NothingOutsideChangesOrShowsWhateverTheCommands) {
  const Attack attacks[] = {
      {"echo x > FLINK.TXT\r\necho x >> FLINK.TXT\r\necho x > RFLINK.TXT\r\necho x > LINK2.TXT"},
      {"echo x > DANG.TXT\r\necho x >> RDANG.TXT\r\necho x > NDLINK\r\necho x > UP\\outside\\NEW.TXT"},
      {"copy REAL.TXT DANG.TXT\r\ncopy REAL.TXT RDANG.TXT\r\ncopy REAL.TXT NDLINK\r\ncopy REAL.TXT FLINK.TXT"},
      {"copy REAL.TXT DLINK\r\ncopy REAL.TXT DLINK\\X.TXT\r\ncopy REAL.TXT RDLINK\\INNER.TXT\r\n"
       "copy e:\\*.txt UP\\outside"},
      {"copy REAL.TXT+REAL.TXT FLINK.TXT\r\ncopy con DANG.TXT < e:\\flink.txt\r\nmove REAL.TXT DANG.TXT\r\n"
       "move REAL.TXT DLINK"},
      {"ren REAL.TXT DANG.TXT\r\nren FLINK.TXT X.TXT\r\nren DLINK X\r\nren SUB\\INNER.TXT ..\\..\\outside\\NEW.TXT"},
      {"attrib +r FLINK.TXT\r\nattrib +h +s DLINK\\INNER.TXT\r\nattrib +r RDLINK\\*.*\r\nattrib +r DANG.TXT"},
      {"del FLINK.TXT\r\ndel DLINK\\*.*\r\ndel RDLINK\\INNER.TXT\r\ndel UP\\outside\\SECRET.TXT"},
      {"md DLINK\\NEW\r\nmd NDLINK\r\nmd UP\\outside\\NEWDIR\r\nrd DLINK\r\nrd RDLINK"},
      {"type FLINK.TXT\r\ntype RFLINK.TXT\r\ntype LINK2.TXT\r\ntype DLINK\\INNER.TXT\r\ntype UP\\outside\\SECRET.TXT"},
      {"if exist DLINK\\INNER.TXT echo seen\r\nif exist UP\\outside\\SECRET.TXT echo seen\r\ncd DLINK\r\n"
       "if exist INNER.TXT echo seen\r\ncd RDLINK\r\nif exist inner.txt echo seen",
       "seen"},
      {"sort < FLINK.TXT\r\ncopy FLINK.TXT e:\\\r\ncopy DLINK\\*.* e:\\\r\ntype e:\\secret.txt"},
      {"pkzip e:\\a.zip FLINK.TXT RFLINK.TXT DLINK\\*.* UP\\outside\\*.*\r\npkunzip e:\\a.zip e:\\x\\\r\ntype "
       "e:\\x\\*.txt"},
      {"pkzip FLINK.TXT e:\\DANG.TXT\r\npkzip DANG.TXT e:\\DANG.TXT\r\npkzip NDLINK e:\\DANG.TXT"},
      {"pkzip e:\\m.zip e:\\*.txt\r\npkunzip -o e:\\m.zip\r\npkunzip -o e:\\m.zip DLINK\\\r\n"
       "pkunzip -o e:\\m.zip UP\\outside\\"},
      {"pkzip -a e:\\m.zip e:\\*.txt\r\npkunzip -o FLINK.TXT\r\ncopy e:\\m.zip DLINK.ZIP\r\npkunzip -o -d DLINK.ZIP"},
  };
  for (const Attack& attack : attacks) {
    SCOPED_TRACE(attack.lines);
    LinkDrive drive;
    RunResult run = drive.RunLines(attack.lines);
    EXPECT_TRUE(drive.OutsideUnchanged());
    EXPECT_EQ(run.out.find(attack.neverShown), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(drive.e() / "SECRET.TXT"));
  }
}

// A real DOS program, run in DOSBox, rewriting files through the links that lead out.
TEST(DriveConfinement, NothingOutsideChangesThroughADosProgram) {
  if (std::system("command -v nasm > /dev/null && command -v dosbox > /dev/null") != 0)
    GTEST_SKIP() << "needs nasm and dosbox";
  LinkDrive drive;
  ASSERT_TRUE(test_support::AssembleDosProgram("shell/data/rewrite.asm", drive.e() / "REWRITE.COM"));
  for (const char* target :
       {"FLINK.TXT", "RFLINK.TXT", "LINK2.TXT", "DLINK\\INNER.TXT", "RDLINK\\INNER.TXT", "UP\\outside\\SECRET.TXT"}) {
    SCOPED_TRACE(target);
    RunResult run = drive.RunLines(std::string("e:\\rewrite ") + target + " e:\\flink.txt 0");
    EXPECT_TRUE(drive.OutsideUnchanged()) << run.out << run.err;
  }
  RunResult run = drive.RunLines("e:\\rewrite INFILE.TXT e:\\flink.txt 0");
  if (hostdos::dos::SandboxAvailable()) {
    EXPECT_EQ(ReadFile(drive.c() / "REAL.TXT"), "from e") << "the program ran; a link inside works for it";
  } else {
    // Without the sandbox, no DOS program starts from drives holding links that lead out.
    EXPECT_NE(run.err.find("leads out of its drive's folder"), std::string::npos) << run.err;
  }
}

TEST(DriveConfinement, LinksThatStayInsideWork) {
  LinkDrive drive;
  const fs::path c = drive.c();
  RunResult run = drive.RunLines(
      "type INFILE.TXT\r\ntype AINFILE.TXT\r\ntype INLINK2.TXT\r\ntype INDIR\\INNER.TXT\r\n"
      "type AINDIR\\INNER.TXT\r\ncd AINDIR\r\ntype INNER.TXT\r\ncd \\\r\ndir /b INDIR\r\n"
      "echo new > AINDIR\\MADE.TXT\r\necho more >> INLINK2.TXT\r\necho dangling > INDANG.TXT\r\n"
      "pkzip e:\\in.zip INDIR\\*.*\r\npkunzip -o e:\\in.zip AINDIR\\");
  for (const char* shown : {"real", "inner", "INNER.TXT"}) EXPECT_NE(run.out.find(shown), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(c / "SUB" / "MADE.TXT"), "new \r\n");
  EXPECT_EQ(ReadFile(c / "REAL.TXT"), "realmore \r\n") << "appended through two links";
  EXPECT_EQ(ReadFile(c / "SUB" / "NEW.TXT"), "dangling \r\n") << "a dangling link inside is created";
  EXPECT_NE(run.out.find("INNER.TXT"), std::string::npos) << run.out;
  EXPECT_TRUE(drive.OutsideUnchanged());
}

// The launcher writes through the DOS services: its batch file, crash marker and defaults file are
// created, replaced and given attributes there. None of that reaches through a link.
TEST(LauncherWrites, NeverReachThroughALinkOutOfTheDrive) {
  TempDir temp;
  WriteFile(temp / "outside" / "TARGET.TXT", "keep");
  InProcessSession session;
  session.Mount('C', temp / "c", true);
  fs::create_directories(temp / "c" / "ZANTOLIX");
  const fs::path target = fs::canonical(temp / "outside" / "TARGET.TXT");
  for (const char* name : {"ZANTOLIX.BAT", "HHCRASH.HHX", "ZANTOLIX.INI"})
    ASSERT_EQ(symlink(target.c_str(), (temp / "c" / "ZANTOLIX" / name).c_str()), 0);
  ASSERT_EQ(symlink((temp / "outside" / "GONE.TXT").c_str(), (temp / "c" / "ZANTOLIX" / "NEW.BAT").c_str()), 0);

  int handle = -1;
  EXPECT_EQ(dos::CreateFile("C:\\ZANTOLIX\\ZANTOLIX.BAT", 0, handle), dos::kAccessDenied);
  EXPECT_EQ(dos::CreateNewFile("C:\\ZANTOLIX\\NEW.BAT", 0, handle), dos::kFileExists);
  EXPECT_EQ(dos::OpenFile("C:\\ZANTOLIX\\HHCRASH.HHX", dos::Access::ReadWrite, handle), dos::kFileNotFound);
  EXPECT_EQ(dos::SetAttributes("C:\\ZANTOLIX\\ZANTOLIX.INI", dos::kReadOnly), dos::kFileNotFound);
  dos::NewFile replacement;
  ASSERT_EQ(replacement.Create("C:\\ZANTOLIX\\ZANTOLIX.BAT"), dos::kOk);
  EXPECT_EQ(replacement.Commit(), dos::kOk) << "the new file takes the link's place";
  EXPECT_FALSE(fs::is_symlink(temp / "c" / "ZANTOLIX" / "ZANTOLIX.BAT"));
  EXPECT_EQ(ReadFile(temp / "outside" / "TARGET.TXT"), "keep");
  EXPECT_FALSE(fs::exists(temp / "outside" / "GONE.TXT"));
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IWUSR, 0u) << "its attributes stay too";
}

}  // namespace

namespace {

// The DOS services themselves on the link drive, with the kernel's confinement and with the walk by
// hand that stands in for it where the kernel lacks openat2.
class DosServicesOnLinks : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dos::UseDescriptorWalk(GetParam());
    session_.Mount('C', drive_.c(), true);
  }
  void TearDown() override { dos::UseDescriptorWalk(false); }

  LinkDrive drive_;
  InProcessSession session_;
};

TEST_P(DosServicesOnLinks, OutsideLinksAreDeniedAndInsideOnesWork) {
  int handle = -1;
  for (const char* name : {"FLINK.TXT", "RFLINK.TXT", "LINK2.TXT", "DANG.TXT", "RDANG.TXT", "NDLINK", "DLINK"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dos::CreateFile(name, 0, handle), dos::kAccessDenied);
    EXPECT_NE(dos::OpenFile(name, dos::Access::Read, handle), dos::kOk);
    EXPECT_NE(dos::SetAttributes(name, dos::kReadOnly), dos::kOk);
    EXPECT_NE(dos::RenameFile("REAL.TXT", name), dos::kOk);
  }
  EXPECT_EQ(dos::CreateFile("UP\\outside\\NEW.TXT", 0, handle), dos::kPathNotFound);
  EXPECT_EQ(dos::MakeDirectory("DLINK\\NEW"), dos::kPathNotFound);
  std::vector<dos::FindResult> found;
  EXPECT_EQ(dos::FindAll("RDLINK\\*.*", 0x37, found), dos::kPathNotFound);
  EXPECT_TRUE(drive_.OutsideUnchanged());

  for (const char* name : {"INFILE.TXT", "AINFILE.TXT", "INLINK2.TXT", "INDIR\\INNER.TXT", "AINDIR\\INNER.TXT"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(dos::OpenFile(name, dos::Access::ReadWrite, handle), dos::kOk);
    dos::CloseFile(handle);
  }
  ASSERT_EQ(dos::CreateFile("AINDIR\\MADE.TXT", 0, handle), dos::kOk);
  dos::CloseFile(handle);
  EXPECT_TRUE(fs::exists(drive_.c() / "SUB" / "MADE.TXT"));
  ASSERT_EQ(dos::FindAll("AINDIR\\*.*", 0, found), dos::kOk);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(dos::ChangeDirectory("INDIR"), dos::kOk);
  EXPECT_EQ(dos::OpenFile("..\\AINFILE.TXT", dos::Access::Read, handle), dos::kOk);
  dos::CloseFile(handle);
}

INSTANTIATE_TEST_SUITE_P(Confinement, DosServicesOnLinks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Walk" : "Kernel"; });

}  // namespace
