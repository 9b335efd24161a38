// `make install` into a temporary prefix: the installed copy, stripped, moved away from where it was
// installed and with the build and source trees out of its reach, runs the demo's whole cycle headless.
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::RunProgram;
using test_support::RunResult;
using test_support::TempDir;
using test_support::WriteFile;

// Whether this machine lets the test hide a folder in a mount namespace of its own.
bool CanHideFolders(const fs::path& folder) {
  std::string probe = "unshare -rm mount -t tmpfs hidden '" + folder.string() + "' >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

TEST(Install, TheInstalledCopyRunsTheDemoCycleOnItsOwn) {
  TempDir temp;
  const std::string stage = (temp / "stage").string();
  const std::string install = "DESTDIR='" + stage + "' cmake --install '" + test_support::BuildDir().string() +
                              "' --prefix /opt/zantolix --strip >'" + (temp / "install.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << ReadFile(temp / "install.log");
  fs::path prefix = temp / "elsewhere";
  fs::rename(temp / "stage" / "opt" / "zantolix", prefix);
  for (const char* file :
       {"bin/hostdos", "libexec/zantolix/zdrive/COMMAND.COM", "libexec/zantolix/zdrive/PKZIP.EXE",
        "libexec/zantolix/zdrive/PKUNZIP.EXE", "libexec/zantolix/ZANTOLIX.EXE", "share/zantolix/demo/hostdos.conf",
        "share/man/man1/hostdos.1", "share/applications/zantolix.desktop"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  for (const char* program : {"bin/hostdos", "libexec/zantolix/zdrive/COMMAND.COM", "libexec/zantolix/zdrive/PKZIP.EXE",
                              "libexec/zantolix/zdrive/PKUNZIP.EXE", "libexec/zantolix/ZANTOLIX.EXE",
                              "share/zantolix/demo/c/ZANTOLIX/ZANTOLIX.EXE", "share/zantolix/demo/d/HH/HHCD/H&H.EXE",
                              "share/zantolix/demo/d/HH/HHHD/H&H.EXE"}) {
    const std::string sections = "readelf -S -W '" + (prefix / program).string() + "' | grep -q '\\.debug_'";
    EXPECT_NE(std::system(sections.c_str()), 0) << program << " carries debug information";
  }
  // The desktop entry's icon is ours, and it names the class of the window hostdos opens.
  const std::string entry = ReadFile(prefix / "share" / "applications" / "zantolix.desktop");
  EXPECT_NE(entry.find("\nIcon=zantolix\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "zantolix.svg"));
  EXPECT_NE(entry.find("\nStartupWMClass=hostdos\n"), std::string::npos) << entry;

  WriteFile(temp / "input.txt", "wait 30\nshot start\nkey c\nwait 30\nkey n\nwait 30\nkey Enter\nwait 30\nkey g\n");
  std::vector<std::string> args = {(prefix / "bin" / "hostdos").string(),
                                   "run",
                                   "--headless",
                                   "--idle-limit",
                                   "5",
                                   "--input",
                                   (temp / "input.txt").string(),
                                   "--screenshots",
                                   temp.path().string(),
                                   "--",
                                   "zantolix.bat"};
  fs::path program = prefix / "bin" / "hostdos";
  if (CanHideFolders(temp.path())) {
    // Empty folders are mounted over the source and build trees for this run only.
    args.insert(args.begin(), {"-rm", "sh", "-c",
                               "mount -t tmpfs hidden \"$0\" && { [ ! -d \"$1\" ] || mount -t tmpfs hidden \"$1\"; } "
                               "&& shift && exec \"$@\"",
                               test_support::SourceDir().string(), test_support::BuildDir().string()});
    program = "/usr/bin/unshare";
  } else {
    args.erase(args.begin());
    std::fprintf(stderr, "note: no user namespaces here; the build tree stays visible to this run\n");
  }
  RunResult run = RunProgram(program, args, {"HOME=" + (temp / "home").string(), "XDG_DATA_HOME"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;

  // The player's copy of the demo was made and played; the shipped one is untouched.
  fs::path demo = temp / "home" / ".local" / "share" / "zantolix" / "demo";
  EXPECT_TRUE(fs::exists(temp / "start.png"));
  EXPECT_NE(ReadFile(demo / "d" / "HHGAME.LOG").find("cwd=D:\\HH\\HHCD"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(demo / "c" / "ZANTOLIX" / "HHCRASH.HHX"));
  EXPECT_FALSE(fs::exists(prefix / "share" / "zantolix" / "demo" / "d" / "HHGAME.LOG"));
}

}  // namespace
