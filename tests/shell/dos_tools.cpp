#include "dos_tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "support/session_fixture.h"

namespace shell_test {

namespace fs = std::filesystem;

namespace {

// Runs a host command line through /bin/sh with a time limit; returns its exit status.
int RunHost(const std::string& command) {
  int status = std::system(("timeout 60 " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const fs::path& ToolFolder() {
  static test_support::TempDir folder;
  return folder.path();
}

}  // namespace

fs::path AssembledCom(const std::string& source) {
  static std::mutex lock;
  static std::map<std::string, fs::path> built;
  std::lock_guard<std::mutex> guard(lock);
  auto found = built.find(source);
  if (found != built.end()) return found->second;
  fs::path input = test_support::SourceDir() / "tests/shell/data" / (source + ".asm");
  fs::path output = ToolFolder() / (source + ".com");
  if (RunHost("nasm -f bin -o '" + output.string() + "' '" + input.string() + "'") != 0) return {};
  built[source] = output;
  return output;
}

bool RunInDosbox(const fs::path& folder, const std::string& commandLine, std::string& error) {
  fs::path config = ToolFolder() / "dosbox.conf";
  {
    std::ofstream out(config, std::ios::binary | std::ios::trunc);
    out << "[sdl]\noutput=surface\n[dosbox]\nmemsize=16\n[cpu]\ncycles=max\n"
        << "[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n"
        << "[autoexec]\n@echo off\nmount c \"" << fs::canonical(folder).string() << "\" > nul\nc:\n"
        << "call " << commandLine << "\nexit\n";
  }
  fs::path log = ToolFolder() / "dosbox.log";
  int status = RunHost("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy dosbox -conf '" + config.string() + "' > '" +
                       log.string() + "' 2>&1 < /dev/null");
  if (status != 0) {
    error = "dosbox exited with " + std::to_string(status) + ": " + test_support::ReadFile(log);
    return false;
  }
  return true;
}

}  // namespace shell_test
