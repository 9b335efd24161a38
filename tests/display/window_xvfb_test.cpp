// The real window under Xvfb: xdotool moves and clicks the host mouse and types keys, and a program
// of the session (display_probe) reports what it saw in driver units and DOS codes.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "display_test_util.h"
#include "frontend/devices/devices.h"
#include "frontend/devices/screen_geometry.h"
#include "frontend/options/command_line.h"
#include "frontend/pictures/screenshot.h"
#include "session/session.h"
#include "support/session_fixture.h"
#include "x11_tools.h"

extern char** environ;

// The libraries under the window keep allocations to the end that the leak checker would report:
// D-Bus (which SDL opens for the screen saver and input methods).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace hostdos::frontend {
namespace {

using namespace std::chrono_literals;

bool OnPath(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Output of a shell command, without the last line break.
std::string Capture(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, const std::vector<int>& keepFds = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  (void)keepFds;
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// An X server of our own for the test, on a display number it picks itself.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid_ =
        Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, -1);
    close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (poll(&wait, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The probe program: its report lines as they come.
class Probe {
 public:
  explicit Probe(bool ignoreExit) {
    int fds[2];
    if (pipe(fds) != 0) return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args = {(test_support::BinDir() / "display_probe").string()};
    if (ignoreExit) args.push_back("--ignore-exit");
    pid_ = Spawn(args, fds[1]);
    close(fds[1]);
    reader_ = std::thread([this, fd = fds[0]] {
      std::string line;
      char c;
      while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
          line += c;
          continue;
        }
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        line.clear();
        changed_.notify_all();
      }
      close(fd);
    });
  }
  ~Probe() {
    if (pid_ > 0 && Running()) kill(pid_, SIGKILL);
    Running();
    if (pid_ > 0 && status_ < 0) waitpid(pid_, nullptr, 0);
    reader_.join();
  }

  bool Running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return false;
    }
    return true;
  }
  int status() const { return status_; }
  void Stop() {
    if (Running()) kill(pid_, SIGKILL);
  }

  // Waits for the line, at most `timeout`; the lines before it are consumed with it.
  bool WaitFor(const std::string& wanted, std::chrono::milliseconds timeout = 5s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      while (next_ < lines_.size()) {
        if (lines_[next_++] == wanted) return true;
      }
      return false;
    });
  }
  // Every line so far.
  std::vector<std::string> All() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // The lines not yet consumed.
  std::vector<std::string> Rest() {
    std::lock_guard lock(mutex_);
    return std::vector<std::string>(lines_.begin() + static_cast<long>(next_), lines_.end());
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    xvfb_ = std::make_unique<Xvfb>();
    ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", xvfb_->display().c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
    // Mesa, unloaded at SDL_Quit, leaves allocations that the leak checker can no longer name: the
    // sanitizer build draws without OpenGL.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
#endif
    session_ = CreateSession(sessionName_);
    ASSERT_NE(session_, nullptr);
    session_->flags.mouse = 1;
    title_ = "hostdos-window-test-" + std::to_string(getpid());
    options_.title = title_;
  }
  void TearDown() override {
    if (session_) DestroySession(session_, sessionName_);
    xvfb_.reset();
  }

  // Runs the window until the probe ends, with `control` acting on it from a second thread. A probe
  // that is still there a while after `control` is done (a check failed on the way) is stopped.
  int RunWindow(Probe& probe, const std::function<void()>& control) {
    std::atomic<bool> controlDone{false};
    std::thread controller([&] {
      control();
      controlDone = true;
    });
    std::chrono::steady_clock::time_point doneAt{};
    int status = RunDevices(*session_, options_, [&] {
      if (controlDone && doneAt == std::chrono::steady_clock::time_point{}) doneAt = std::chrono::steady_clock::now();
      if (controlDone && std::chrono::steady_clock::now() - doneAt > 5s) probe.Stop();
      return probe.Running();
    });
    controller.join();
    return status;
  }

  // The window's id, once it is mapped, with the input focus given to it.
  std::string FocusWindow() {
    std::string id = Capture("timeout 10 xdotool search --sync --name '^" + title_ + "$' 2>/dev/null | head -1");
    if (!id.empty()) Capture("timeout 10 xdotool windowfocus --sync " + id);
    return id;
  }

  void Xdo(const std::string& arguments) { Capture("timeout 10 xdotool " + arguments); }

  std::unique_ptr<Xvfb> xvfb_;
  SessionState* session_ = nullptr;
  std::string sessionName_;
  std::string title_;
  DeviceOptions options_;
};

TEST_F(WindowTest, HostMouseAndKeysReachTheProgramInDriverUnitsAndDosCodes) {
  Probe probe(false);
  int status = RunWindow(probe, [&] {
    ASSERT_TRUE(probe.WaitFor("ready"));
    std::string id = FocusWindow();
    ASSERT_FALSE(id.empty());
    // The default window: 960 x 600, three window pixels a screen pixel, two driver units a pixel.
    Xdo("mousemove --window " + id + " 300 150");
    EXPECT_TRUE(probe.WaitFor("mouse 200 50 0"));
    Xdo("mousedown 1");
    EXPECT_TRUE(probe.WaitFor("mouse 200 50 1"));
    Xdo("mouseup 1");
    EXPECT_TRUE(probe.WaitFor("mouse 200 50 0"));
    Xdo("mousedown 3");
    EXPECT_TRUE(probe.WaitFor("mouse 200 50 2"));
    Xdo("mousedown 2");
    EXPECT_TRUE(probe.WaitFor("mouse 200 50 6"));
    Xdo("mouseup 3");
    EXPECT_TRUE(probe.WaitFor("mouse 200 50 4"));
    Xdo("mouseup 2");
    EXPECT_TRUE(probe.WaitFor("mouse 200 50 0"));
    // A click whose release comes at once is still seen pressed for a retrace or two.
    Xdo("click 1");
    EXPECT_TRUE(probe.WaitFor("mouse 200 50 1"));
    EXPECT_TRUE(probe.WaitFor("mouse 200 50 0"));
    Xdo("mousemove --window " + id + " 959 599");
    EXPECT_TRUE(probe.WaitFor("mouse 638 199 0"));

    struct KeyCase {
      const char* xdotool;
      std::vector<int> codes;
    };
    const KeyCase keys[] = {
        {"Up", {0, 72}},          {"Down", {0, 80}},
        {"Left", {0, 75}},        {"Right", {0, 77}},
        {"Home", {0, 71}},        {"End", {0, 79}},
        {"Prior", {0, 73}},       {"Next", {0, 81}},
        {"ctrl+Prior", {0, 132}}, {"ctrl+Next", {0, 118}},
        {"shift+Tab", {0, 15}},   {"Tab", {9}},
        {"Return", {13}},         {"BackSpace", {8}},
        {"Escape", {27}},         {"a", {97}},
        {"shift+b", {66}},        {"7", {55}},
        {"space", {32}},
    };
    for (const KeyCase& key : keys) {
      Xdo(std::string("key ") + key.xdotool);
      for (int code : key.codes) EXPECT_TRUE(probe.WaitFor("key " + std::to_string(code))) << key.xdotool;
    }
    Xdo("type 'Hi!'");
    EXPECT_TRUE(probe.WaitFor("key 72"));
    EXPECT_TRUE(probe.WaitFor("key 105"));
    EXPECT_TRUE(probe.WaitFor("key 33"));

    // The program sets the position: over the window the host pointer stays where the player left
    // it, and the driver's position goes back under it.
    std::string before = Capture("xdotool getmouselocation --shell | head -2 | tr '\\n' ' '");
    Xdo("key w");
    EXPECT_TRUE(probe.WaitFor("warped"));
    EXPECT_TRUE(probe.WaitFor("mouse 638 199 0"));
    EXPECT_EQ(Capture("xdotool getmouselocation --shell | head -2 | tr '\\n' ' '"), before);

    // The wheel: X11's buttons 5 (towards the user) and 4 count in the driver's notches.
    Xdo("click --repeat 3 5");
    Xdo("click 4");
    for (int tries = 0; tries < 100 && session_->mouse.wheel.load() != 2; ++tries) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(session_->mouse.wheel.load(), 2);

    // Without the pointer the window shows the headless frame, each pixel as 3 x 3.
    Xdo("key h");
    EXPECT_TRUE(probe.WaitFor("hidden"));
    display_test::TempDir dir;
    std::string error;
    ASSERT_TRUE(SaveScreenshot(*session_, dir.path() / "frame.png", error)) << error;
    display_test::PngImage frame = display_test::ReadPng(dir.path() / "frame.png");
    // The window shows it once it has drawn the frame after the pointer went.
    int width = 0, height = 0, differing = -1;
    for (int tries = 0; tries < 100 && differing != 0; ++tries) {
      if (tries > 0) std::this_thread::sleep_for(20ms);
      std::vector<uint32_t> window = display_test::GrabWindow(id, width, height);
      ASSERT_EQ(width, 960);
      ASSERT_EQ(height, 600);
      differing = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          differing += window[static_cast<size_t>(y * width + x)] != display_test::PixelColour(frame, x / 3, y / 3);
        }
      }
    }
    EXPECT_EQ(differing, 0);

    // Closing the window is the user's exit: the program gets Alt+X and ends with 100.
    display_test::SendClose(id);
    EXPECT_TRUE(probe.WaitFor("key 0"));
    EXPECT_TRUE(probe.WaitFor("key 45"));
    EXPECT_TRUE(probe.WaitFor("exit"));
  });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(probe.status(), 100);
}

TEST_F(WindowTest, ClosingEndsAProgramThatDoesNotExit) {
  // Also: the aspect correction at scale 2, and an input script with the window.
  options_.scale = 2;
  options_.aspect = true;
  display_test::TempDir dir;
  display_test::WriteText(dir.path() / "input.txt", "wait 5\nkey z\nshot window\n");
  options_.inputScript = (dir.path() / "input.txt").string();
  options_.screenshotDir = dir.path().string();
  Probe probe(true);
  auto start = std::chrono::steady_clock::now();
  int status = RunWindow(probe, [&] {
    ASSERT_TRUE(probe.WaitFor("ready"));
    std::string id = FocusWindow();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Capture("xdotool getwindowgeometry --shell " + id + " | grep -E '^(WIDTH|HEIGHT)=' | tr '\\n' ' '"),
              "WIDTH=640 HEIGHT=480 ");
    EXPECT_TRUE(probe.WaitFor("key 122"));
    start = std::chrono::steady_clock::now();
    display_test::SendClose(id);
    EXPECT_TRUE(probe.WaitFor("key 45"));
  });
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(status, 100);
  EXPECT_GE(waited, 1900ms);
  EXPECT_LT(waited, 4s);
  EXPECT_TRUE(display_test::ReadPng(dir.path() / "window.png").ok);
}

TEST_F(WindowTest, MakesRoomInsideItselfWhileADosProgramRunsInTheEmulator) {
  Probe probe(false);
  auto answered = [&](uint32_t wanted) {
    for (int tries = 0; tries < 100; ++tries) {
      if (session_->emulatorWindowAnswered.load() == wanted) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  };
  int status = RunWindow(probe, [&] {
    ASSERT_TRUE(probe.WaitFor("ready"));
    std::string id = FocusWindow();
    ASSERT_FALSE(id.empty());
    session_->emulatorWindowAnswered.store(0);
    session_->emulatorRunning.store(1);
    ASSERT_TRUE(answered(1)) << "the front end names the window for the emulator";
    uint32_t inner = session_->emulatorWindow.load();
    EXPECT_NE(inner, 0u);
    EXPECT_EQ(session_->emulatorScale, 3) << "960 x 600 holds 320 x 200 three times";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", inner);
    EXPECT_NE(Capture("xwininfo -children -id " + id).find(hex), std::string::npos) << "inside ours";
    EXPECT_FALSE(Capture("xdotool search --onlyvisible --name '^" + title_ + "$' 2>/dev/null").empty())
        << "the window stays";
    session_->emulatorRunning.store(0);
    for (int tries = 0; tries < 100 && session_->emulatorWindow.load() != 0; ++tries) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(session_->emulatorWindow.load(), 0u) << "and the inner one goes";
    ASSERT_FALSE(FocusWindow().empty());
    Xdo("key q");
  });
  EXPECT_EQ(status, -1);
}

TEST_F(WindowTest, AltEnterAndF11ToggleFullscreenAndNeverReachTheProgram) {
  options_.scale = 2;
  Probe probe(false);
  auto size = [&](const std::string& id) {
    return Capture("xdotool getwindowgeometry --shell " + id + " | grep -E '^(WIDTH|HEIGHT)=' | tr '\\n' ' '");
  };
  auto waitForSize = [&](const std::string& id, const std::string& wanted) {
    for (int tries = 0; tries < 100 && size(id) != wanted; ++tries) std::this_thread::sleep_for(20ms);
    return size(id);
  };
  int status = RunWindow(probe, [&] {
    ASSERT_TRUE(probe.WaitFor("ready"));
    std::string id = FocusWindow();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(size(id), "WIDTH=640 HEIGHT=400 ");
    Xdo("key --window " + id + " alt+Return");
    EXPECT_EQ(waitForSize(id, "WIDTH=1280 HEIGHT=1024 "), "WIDTH=1280 HEIGHT=1024 ");
    EXPECT_EQ(session_->fullscreen.load(), 1u);
    Xdo("key --window " + id + " F11");
    EXPECT_EQ(waitForSize(id, "WIDTH=640 HEIGHT=400 "), "WIDTH=640 HEIGHT=400 ");
    EXPECT_EQ(session_->fullscreen.load(), 0u);
    Xdo("key --window " + id + " F11");
    EXPECT_EQ(waitForSize(id, "WIDTH=1280 HEIGHT=1024 "), "WIDTH=1280 HEIGHT=1024 ");
    // Fullscreen, the picture keeps a whole multiple and its aspect, centred on black: 4 x 320 x 200.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = display_test::GrabWindow(id, width, height);
    ASSERT_EQ(width, 1280);
    EXPECT_EQ(pixels[0], 0u) << "black around the picture";
    Xdo("key --window " + id + " z");
    EXPECT_TRUE(probe.WaitFor("key 122"));
    Xdo("key --window " + id + " q");
  });
  EXPECT_EQ(status, -1);
  for (const std::string& line : probe.All()) EXPECT_NE(line, "key 13") << "Alt+Enter reached the program";
}

// The status of a child that ends within `timeout`, or -1 (the child is then still running).
int WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < until);
  return -1;
}

TEST_F(WindowTest, TheConfigsFullscreenStartsTheWindowFillingTheScreen) {
  display_test::TempDir dir;
  display_test::WriteText(dir.path() / "full.conf", "[display]\nfullscreen = yes\n");
  RunOptions run;
  std::string error;
  std::string config = (dir.path() / "full.conf").string();
  std::vector<std::string> words = {"--config", config, "--", "rem"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  ASSERT_TRUE(ParseRunCommandLine(static_cast<int>(argv.size()), argv.data(), run, error)) << error;
  FillDeviceOptions(run);
  EXPECT_TRUE(run.devices.fullscreen);
  options_.fullscreen = run.devices.fullscreen;
  Probe probe(false);
  int status = RunWindow(probe, [&] {
    ASSERT_TRUE(probe.WaitFor("ready"));
    std::string id = FocusWindow();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Capture("xdotool getwindowgeometry --shell " + id + " | grep -E '^(WIDTH|HEIGHT)=' | tr '\\n' ' '"),
              "WIDTH=1280 HEIGHT=1024 ");
    EXPECT_EQ(session_->fullscreen.load(), 1u) << "the emulator follows";
    Xdo("key q");
  });
  EXPECT_EQ(status, -1);
}

TEST_F(WindowTest, AnErrorStaysOnScreenUntilAKeyWhileANormalEndClosesAtOnce) {
  display_test::TempDir dir;
  display_test::WriteText(dir.path() / "BAD.BAT", "@echo off\r\nnothere\r\n");
  int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  auto hostdos = [&](const std::string& line) {
    return Spawn(
        {(test_support::BinDir() / "hostdos").string(), "run", "--mount", "C=" + dir.path().string(), "--", line},
        devnull);
  };
  pid_t held = hostdos("bad.bat");
  std::string id = Capture("timeout 10 xdotool search --sync --onlyvisible --name '^hostdos - bad.bat$' | head -1");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(WaitForExit(held, 1s), -1) << "the session's end keeps the window with the error";
  EXPECT_FALSE(Capture("xdotool search --onlyvisible --name '^hostdos - bad.bat$'").empty());
  Capture("timeout 10 xdotool windowfocus --sync " + id);
  Xdo("key space");
  EXPECT_EQ(WaitForExit(held, 3s), 0) << "a key closes it";
  if (WaitForExit(held, 0ms) < 0) kill(held, SIGKILL);

  auto start = std::chrono::steady_clock::now();
  pid_t quick = hostdos("echo fine");
  EXPECT_EQ(WaitForExit(quick, 5s), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "without a message the window closes at once";
  if (WaitForExit(quick, 0ms) < 0) kill(quick, SIGKILL);
  close(devnull);
}

TEST_F(WindowTest, ADosProgramDrawsInTheSessionsWindowAndTheSessionsPictureComesBack) {
  if (!OnPath("nasm") || !OnPath("dosbox")) GTEST_SKIP() << "needs nasm and dosbox";
  display_test::TempDir dir;
  ASSERT_TRUE(test_support::AssembleDosProgram("display/data/red_screen.asm", dir.path() / "RED.COM"));
  display_test::WriteText(dir.path() / "GO.BAT", "@echo off\r\nred.com\r\necho back\r\npause\r\n");
  int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t hostdos = Spawn(
      {(test_support::BinDir() / "hostdos").string(), "run", "--mount", "C=" + dir.path().string(), "--", "go.bat"},
      devnull);
  close(devnull);
  const std::string title = "^hostdos - go.bat$";
  std::string id = Capture("timeout 10 xdotool search --sync --onlyvisible --name '" + title + "' | head -1");
  ASSERT_FALSE(id.empty());
  auto shown = std::chrono::steady_clock::now();
  // The centre of the window, as the screen shows it (the emulator's picture included).
  auto centre = [&] {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = display_test::GrabWindow(id, width, height);
    return pixels.empty() ? 0u : pixels[static_cast<size_t>(height / 2) * width + width / 2];
  };
  auto waitFor = [&](const std::function<bool(uint32_t)>& wanted) {
    for (int tries = 0; tries < 400; ++tries) {
      if (wanted(centre())) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  };
  constexpr uint32_t kRed = 0xAA0000;  // colour 4 of the VGA's default palette
  EXPECT_TRUE(waitFor([&](uint32_t pixel) { return pixel == kRed; })) << "the game's picture in our window";
  auto gameShown = std::chrono::steady_clock::now();
  EXPECT_EQ(Capture("xdotool search --onlyvisible --name '" + title + "' | head -1"), id) << "the same window";
  EXPECT_EQ(Capture("xdotool search --onlyvisible --name DOSBox"), "") << "no window of DOSBox's own";
  // Alt+Enter in the game's picture (DOSBox's own toggle) is still the window's; the picture stays
  // centred.
  auto size = [&] {
    return Capture("xdotool getwindowgeometry --shell " + id + " | grep -E '^(WIDTH|HEIGHT)=' | tr '\\n' ' '");
  };
  Xdo("key alt+Return");
  for (int tries = 0; tries < 100 && size() != "WIDTH=1280 HEIGHT=1024 "; ++tries) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(size(), "WIDTH=1280 HEIGHT=1024 ");
  EXPECT_TRUE(waitFor([&](uint32_t pixel) { return pixel == kRed; })) << "the game's picture, centred";
  Xdo("key alt+Return");
  for (int tries = 0; tries < 100 && size() != "WIDTH=960 HEIGHT=600 "; ++tries) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(size(), "WIDTH=960 HEIGHT=600 ");
  EXPECT_TRUE(waitFor([&](uint32_t pixel) { return pixel == kRed; }));
  Xdo("key space");
  auto keyed = std::chrono::steady_clock::now();
  EXPECT_TRUE(waitFor([&](uint32_t pixel) { return pixel != kRed; })) << "the session's picture again";
  auto back = std::chrono::steady_clock::now();
  std::printf(
      "first picture of the DOS program %lld ms after the window showed, the session's %lld ms after "
      "its last key\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(gameShown - shown).count()),
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(back - keyed).count()));
  Capture("timeout 10 xdotool windowfocus --sync " + id);
  Xdo("key space");  // PAUSE
  EXPECT_EQ(WaitForExit(hostdos, 5s), 0);
  if (WaitForExit(hostdos, 0ms) < 0) kill(hostdos, SIGKILL);
}

TEST_F(WindowTest, ThePromptReadsTheWindowsKeysWithLineEditingAndHistory) {
  display_test::TempDir dir;
  test_support::fs::create_directories(dir.path() / "c");
  std::string outFile = (dir.path() / "out.txt").string();
  int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t hostdos =
      Spawn({(test_support::BinDir() / "hostdos").string(), "run", "--mount", "C=" + (dir.path() / "c").string()}, out);
  close(out);
  std::string id = Capture("timeout 10 xdotool search --sync --onlyvisible --name '^hostdos - COMMAND.COM$' | head -1");
  ASSERT_FALSE(id.empty());
  Capture("timeout 10 xdotool windowfocus --sync " + id);
  Xdo("type --delay 20 'echo hallo'");
  Xdo("key Return");
  Xdo("type --delay 20 'echo wrld'");
  Xdo("key --delay 20 Left Left Left Insert o Return");
  Xdo("key --delay 20 Up BackSpace");
  Xdo("type '!'");
  Xdo("key Return");
  Xdo("type --delay 20 exit");
  Xdo("key Return");
  EXPECT_EQ(WaitForExit(hostdos, 5s), 0) << "exit ends the session";
  if (WaitForExit(hostdos, 0ms) < 0) kill(hostdos, SIGKILL);
  std::string text = test_support::ReadFile(outFile);
  EXPECT_NE(text.find("C:\\>echo hallo\nhallo\n"), std::string::npos) << text;
  EXPECT_NE(text.find("C:\\>echo world\nworld\n"), std::string::npos) << text;
  EXPECT_NE(text.find("C:\\>echo worl!\nworl!\n"), std::string::npos) << text;
}

TEST_F(WindowTest, IdleMenuCostsAlmostNothing) {
  Probe probe(false);
  double frontEndPercent = 0;
  // The devices run on this thread: its processor time is what the front end spends.
  clockid_t devicesClock{};
  ASSERT_EQ(pthread_getcpuclockid(pthread_self(), &devicesClock), 0);
  int status = RunWindow(probe, [&] {
    ASSERT_TRUE(probe.WaitFor("ready"));
    std::string id = FocusWindow();
    ASSERT_FALSE(id.empty());
    Xdo("mousemove --window " + id + " 480 300");
    std::this_thread::sleep_for(500ms);
    auto cpu = [&] {
      timespec time{};
      clock_gettime(devicesClock, &time);
      return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    };
    double before = cpu();
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frontEndPercent = 100.0 * (cpu() - before) / seconds;
    Xdo("key q");
  });
  EXPECT_EQ(status, -1);
  RecordProperty("front_end_cpu_percent", std::to_string(frontEndPercent));
  std::printf("idle front end: %.2f %% of one core\n", frontEndPercent);
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(frontEndPercent, 3.0);  // every memory access checked
#else
  EXPECT_LT(frontEndPercent, 1.0);
#endif
}

// Holding an arrow key in the window: hundreds of extended keys while the launcher's menus read one
// a pass. A key split over two passes would be read as its scan code's letter: Up as H, which chooses
// the hard-disk version on the version screen, Right as M, the multiplayer game on the side screen.
TEST(WindowKeys, ExtendedKeysReachTheMenusWhole) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  Xvfb xvfb;
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  setenv("DISPLAY", xvfb.display().c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
#endif
  test_support::TempDir temp;
  const test_support::fs::path demo = temp / "demo";
  test_support::fs::copy(test_support::DemoDir(), demo, test_support::fs::copy_options::recursive);
  const test_support::fs::path ini = demo / "c" / "ZANTOLIX" / "ZANTOLIX.INI";
  std::string settings = test_support::ReadFile(ini);
  size_t gameDat = settings.find("#autouse_game.dat=pick");
  ASSERT_NE(gameDat, std::string::npos);
  settings.replace(gameDat, 22, "#autouse_game.dat=1");  // no game-data picker between the screens
  test_support::WriteFile(ini, settings);

  test_support::RunResult result;
  std::thread run([&] {
    result = test_support::RunProgram(test_support::BinDir() / "hostdos",
                                      {"run", "--config", (demo / "hostdos.conf").string(), "--", "zantolix.exe"},
                                      {"DISPLAY=" + xvfb.display()}, 120);
  });
  std::string id = Capture("timeout 20 xdotool search --sync --name '^hostdos - zantolix.exe$' 2>/dev/null | head -1");
  if (!id.empty()) Capture("timeout 10 xdotool windowfocus --sync " + id);
  // The menus read the keys one a pass: the test goes on once the window's picture has stopped
  // changing for a moment, and after a screen's key once the next screen is there too.
  auto settled = [&id](const std::vector<uint32_t>* changedFrom) {
    if (id.empty()) return std::vector<uint32_t>();
    auto deadline = std::chrono::steady_clock::now() + 15s;
    auto quietSince = std::chrono::steady_clock::now();
    int width = 0, height = 0;
    std::vector<uint32_t> last = display_test::GrabWindow(id, width, height);
    bool changed = !changedFrom;
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
      std::vector<uint32_t> now = display_test::GrabWindow(id, width, height);
      changed = changed || (!now.empty() && now != *changedFrom);
      if (now != last || now.empty()) {
        last = std::move(now);
        quietSince = std::chrono::steady_clock::now();
      } else if (changed && std::chrono::steady_clock::now() - quietSince >= 300ms) {
        break;
      }
    }
    return last;
  };
  auto burst = [&](const std::string& keys, int times) {
    std::string command = "timeout 60 xdotool key --delay 13";
    for (int i = 0; i < times; ++i) command += " " + keys;
    Capture(command);  // about as fast as the program reads them, one a pass
    settled(nullptr);
  };
  auto key = [&](const std::string& name) {
    int width = 0, height = 0;
    std::vector<uint32_t> before = display_test::GrabWindow(id, width, height);
    Capture("timeout 10 xdotool key " + name);
    settled(&before);
  };
  settled(nullptr);
  burst("Up Down", 50);
  key("c");  // the CD-ROM version
  key("n");  // no movies
  burst("Right Left Down Up", 25);
  Capture("timeout 10 xdotool key g");  // the game starts: the session ends
  run.join();
  ASSERT_FALSE(id.empty()) << "no window";
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  std::string batch = test_support::ReadFile(demo / "c" / "ZANTOLIX" / "ZANTOLIX.BAT");
  EXPECT_NE(batch.find("zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\\r\n"), std::string::npos) << batch;
}

}  // namespace
}  // namespace hostdos::frontend
