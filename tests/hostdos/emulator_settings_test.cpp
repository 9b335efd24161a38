// What a DOS program's run in DOSBox is made of: the session config's emulator settings, the batch
// file and config the run generates, and the sandbox's binds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "dos/dos_files.h"
#include "dos/dos_paths.h"
#include "dos/emulator_run_files.h"
#include "dos/emulator_sandbox.h"
#include "frontend/options/config_file.h"
#include "session/session_environment.h"
#include "support/session_fixture.h"

namespace {

using test_support::InProcessSession;
using test_support::TempDir;
using test_support::WriteFile;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(EmulatorSettings, ConfigFileKeys) {
  struct Case {
    const char* lines;
    bool valid;
  };
  const Case cases[] = {
      {"[drives]\ncdrom = e\n", true},
      {"[drives]\ncdrom = ee\n", false},
      {"[network]\nipxnet = connect 192.168.1.20 213\n", true},
      {"[network]\nipxnet = startserver\n", true},
      {"[network]\nipxnet = connect host & del *.*\n", false},
      {"[network]\nipxnet = startserver 70000\n", false},
      {"[network]\nipxnet = connect -x\n", false},
      {"[network]\nserver = yes\n", false},
      {"[dos]\nemulator config = my.conf\n", true},
      {"[dos]\nset HOSTDOS_SESSION = 3\n", false},
      {"[dos]\nset hostdos_tail = x\n", false},
      {"[dos]\ntrusted = D:\\HH\\H&H.EXE D:\\TOOLS\\*.EXE\n", true},
      {"[dos]\ntrusted = H&H.EXE\n", false},
      {"[dos]\ntrusted = D:\\HH\\\n", false},
  };
  TempDir temp;
  for (const Case& c : cases) {
    WriteFile(temp / "hostdos.conf", c.lines);
    hostdos::frontend::SessionConfig config;
    std::string error;
    EXPECT_EQ(hostdos::frontend::ReadSessionConfig((temp / "hostdos.conf").string(), config, error), c.valid)
        << c.lines << error;
  }
  WriteFile(temp / "hostdos.conf",
            "[drives]\ncdrom = e\n[dos]\nemulator config = my.conf\n[network]\nipxnet = startserver 213\n");
  hostdos::frontend::SessionConfig config;
  std::string error;
  ASSERT_TRUE(hostdos::frontend::ReadSessionConfig((temp / "hostdos.conf").string(), config, error)) << error;
  EXPECT_EQ(config.cdromDrive, 'E');
  EXPECT_EQ(config.emulatorConfig, (temp / "my.conf").string());
  EXPECT_EQ(config.ipxnet, "startserver 213");
}

class EmulatorRunFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.Mount('C', temp_ / "c", true);
    session_.Mount('E', temp_ / "cd");
    session_.state().drives['E' - 'A'].cdrom = 1;
    WriteFile(temp_ / "c" / "GAME.EXE", "MZ");
    ASSERT_EQ(hostdos::dos::Resolve("C:\\GAME.EXE", program_), 0);
    run_.runFolder = (temp_ / "run").string();
    run_.spareDrive = 'Y' - 'A';
    run_.environment = {"COMSPEC=Z:\\COMMAND.COM", "PATH=Z:\\;C:\\BIN", "RATE=50%", "EVIL=x > c:\\y.txt"};
    run_.ipxnet = "connect 10.0.0.2 213";
  }
  std::string Root(const char* folder) { return (std::filesystem::canonical(temp_ / folder)).string(); }

  TempDir temp_;
  InProcessSession session_;
  hostdos::dos::Location program_;
  hostdos::dos::EmulatorRun run_;
};

TEST_F(EmulatorRunFiles, ConfigRunsAtFullSpeedWithoutTheBannerInTheSessionsWindow) {
  run_.scale = 3;
  run_.embedded = true;
  run_.fullscreen = true;
  std::string config = hostdos::dos::EmulatorConfig(session_.state(), run_);
  EXPECT_TRUE(Contains(config, "cycles=max\n")) << config;
  EXPECT_TRUE(Contains(config, "scaler=normal3x\n")) << config;
  EXPECT_TRUE(Contains(config, "fullscreen=false\n")) << "inside the session's window, which is fullscreen itself";
  EXPECT_TRUE(Contains(config, "language=" + run_.runFolder + "/BANNER.LNG\n")) << config;
  run_.embedded = false;
  EXPECT_TRUE(Contains(hostdos::dos::EmulatorConfig(session_.state(), run_), "fullscreen=true\n"))
      << "a window of its own fills the screen as the session's did";
  EXPECT_TRUE(Contains(hostdos::dos::QuietLanguage(), ":SHELL_STARTUP_BEGIN\n.\n"));
}

TEST_F(EmulatorRunFiles, BatchMountsTheDrivesSetsTheEnvironmentAndStartsTheTunnel) {
  std::string batch = hostdos::dos::RunBatch(session_.state(), program_, " -x", run_);
  EXPECT_TRUE(Contains(batch, "mount c \"" + Root("c") + "\" > nul\r\n")) << batch;
  EXPECT_TRUE(Contains(batch, "mount e \"" + Root("cd") + "\" -t cdrom > nul\r\n")) << batch;
  EXPECT_TRUE(Contains(batch, "set PATH=Z:\\;C:\\BIN\r\n")) << batch;
  EXPECT_TRUE(Contains(batch, "set RATE=50%%\r\n")) << batch;
  EXPECT_FALSE(Contains(batch, "set COMSPEC")) << "DOSBox's own shell stays its COMSPEC";
  EXPECT_FALSE(Contains(batch, "EVIL")) << "a value that would redirect the SET line is left out";
  EXPECT_TRUE(Contains(batch, "ipxnet connect 10.0.0.2 213 > nul\r\n")) << batch;
  EXPECT_TRUE(Contains(batch, "C:\\GAME.EXE -x\r\n")) << batch;
  EXPECT_TRUE(Contains(hostdos::dos::EmulatorConfig(session_.state(), run_), "[ipx]\nipx=true\n"));

  // Without the machine flags: no CD-ROM, no IPX.
  session_.state().flags.cdrom = 0;
  session_.state().flags.ipx = 0;
  batch = hostdos::dos::RunBatch(session_.state(), program_, "", run_);
  EXPECT_TRUE(Contains(batch, "mount e \"" + Root("cd") + "\" > nul\r\n")) << batch;
  EXPECT_FALSE(Contains(batch, "ipxnet")) << batch;
  EXPECT_TRUE(Contains(hostdos::dos::EmulatorConfig(session_.state(), run_), "[ipx]\nipx=false\n"));
}

TEST_F(EmulatorRunFiles, TheCdRomDriveIsReadOnlyToOurProgramsToo) {
  WriteFile(temp_ / "cd" / "MOVIE.VQA", "frames");
  int handle = -1;
  EXPECT_EQ(hostdos::dos::CreateFile("E:\\NEW.TXT", 0, handle), hostdos::dos::kAccessDenied);
  EXPECT_EQ(hostdos::dos::DeleteFile("E:\\MOVIE.VQA"), hostdos::dos::kAccessDenied);
  ASSERT_EQ(hostdos::dos::OpenFile("E:\\MOVIE.VQA", hostdos::dos::Access::Read, handle), 0);
  hostdos::dos::CloseFile(handle);
  EXPECT_EQ(hostdos::dos::CreateFile("C:\\NEW.TXT", 0, handle), 0);
  hostdos::dos::CloseFile(handle);
}

TEST_F(EmulatorRunFiles, UserConfigLosesItsAutoexecAndTheSandboxBindsOnlyTheDrives) {
  EXPECT_EQ(hostdos::dos::UserConfig("[cpu]\ncycles=9000\n[AUTOEXEC]\nmount c /\nexit\n[sdl]\nfullscreen=true\n"),
            "[cpu]\ncycles=9000\n[sdl]\nfullscreen=true\n");

  // A display over the network would share the network; this one is local.
  const char* display = std::getenv("DISPLAY");
  std::string saved = display ? display : "";
  setenv("DISPLAY", ":0", 1);
  std::vector<std::string> words =
      hostdos::dos::SandboxWords("/usr/bin/bwrap", session_.state(), run_.runFolder, "/usr/bin/dosbox", false);
  if (display) setenv("DISPLAY", saved.c_str(), 1);
  else unsetenv("DISPLAY");
  auto bound = [&](const std::string& option, const std::string& path) {
    for (size_t i = 0; i + 2 < words.size(); ++i)
      if (words[i] == option && words[i + 1] == path && words[i + 2] == path) return true;
    return false;
  };
  EXPECT_TRUE(bound("--bind", Root("c")));
  EXPECT_TRUE(bound("--ro-bind", Root("cd"))) << "the CD-ROM drive is read-only";
  EXPECT_TRUE(bound("--bind", run_.runFolder));
  EXPECT_FALSE(bound("--bind", session_.state().drives[25].hostRoot)) << "Z: stays out";
  EXPECT_EQ(std::count(words.begin(), words.end(), "--bind"), 2) << "nothing else is writable";
  EXPECT_EQ(std::count(words.begin(), words.end(), "--share-net"), 0);
  EXPECT_EQ(words.back(), "--");
  // No capability inside, and of /etc only single entries that DOSBox reads: never the whole folder.
  const std::vector<std::string> noCapabilities = {"--cap-drop", "ALL"};
  EXPECT_NE(std::search(words.begin(), words.end(), noCapabilities.begin(), noCapabilities.end()), words.end());
  EXPECT_FALSE(bound("--ro-bind", "/etc"));
  EXPECT_TRUE(bound("--ro-bind-try", "/etc/ld.so.cache"));
  EXPECT_EQ(std::count(words.begin(), words.end(), "/etc/shadow"), 0);
}

// The sandbox's display, sound and network come from the host environment the front end started with,
// even when that was empty: DOS variables of the same names never count.
TEST_F(EmulatorRunFiles, DosVariablesNeverSteerTheSandbox) {
  std::vector<std::string> saved = hostdos::ProcessEnvironment();
  hostdos::UseEnvironment(hostdos::DosSessionEnvironment({}, {{"DISPLAY", "attacker.example:0"},
                                                              {"XAUTHORITY", "/etc/shadow"},
                                                              {"HOME", "/root"},
                                                              {"XDG_RUNTIME_DIR", "/root"},
                                                              {"WAYLAND_DISPLAY", "../../etc"},
                                                              {"PATH", "/tmp/evil"}}));
  std::vector<std::string> words =
      hostdos::dos::SandboxWords("/usr/bin/bwrap", session_.state(), run_.runFolder, "/usr/bin/dosbox", false);
  std::string path = hostdos::dos::HostSearchPath();
  hostdos::UseEnvironment(saved);
  for (const std::string& word : words) {
    EXPECT_EQ(word.find("/root"), std::string::npos) << word;
    EXPECT_EQ(word.find("shadow"), std::string::npos) << word;
    EXPECT_EQ(word.find("etc/.."), std::string::npos) << word;
  }
  EXPECT_EQ(std::count(words.begin(), words.end(), "--share-net"), 0) << "no display over the network";
  EXPECT_EQ(path.find("/tmp/evil"), std::string::npos);
}

}  // namespace
