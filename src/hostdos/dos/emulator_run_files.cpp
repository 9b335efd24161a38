#include "dos/emulator_run_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "dos/dos_exec.h"
#include "dos/dos_files.h"
#include "dos/whole_write.h"
#include "text/ascii.h"

namespace hostdos::dos {

namespace {

constexpr int kDriveZ = 25;  // the emulator keeps its own Z: drive

// Batch text: % starts a parameter in the emulator's batch files, so it is doubled.
std::string BatchText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

std::string Quoted(const std::string& hostPath) { return "\"" + hostPath + "\""; }

char Letter(int drive) { return static_cast<char>('A' + drive); }

bool ValidPort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  int port = std::stoi(text);
  return port >= 1 && port <= 65535;
}

bool ValidHost(const std::string& text) {
  return !text.empty() && text.size() <= 253 && text.front() != '-' &&
         text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ==
             std::string::npos;
}

}  // namespace

bool ValidIpxnet(std::string_view text) {
  std::vector<std::string> words = SplitParameters(text);
  if (words.empty()) return false;
  if (words[0] == "startserver") return words.size() == 1 || (words.size() == 2 && ValidPort(words[1]));
  if (words[0] == "connect")
    return (words.size() == 2 || (words.size() == 3 && ValidPort(words[2]))) && ValidHost(words[1]);
  return false;
}

std::string QuietLanguage() {
  // Every message not named keeps DOSBox's own text; an entry runs to a line holding only ".".
  std::string text;
  for (const char* name :
       {"SHELL_STARTUP_BEGIN", "SHELL_STARTUP_CGA", "SHELL_STARTUP_HERC", "SHELL_STARTUP_DEBUG", "SHELL_STARTUP_END"})
    text += std::string(":") + name + "\n.\n";
  return text;
}

std::string EmulatorConfig(const SessionState& session, const EmulatorRun& run) {
  std::ostringstream config;
  static const char* const kScalers[] = {"none", "none", "normal2x", "normal3x"};
  config << "[sdl]\nfullscreen="
         << (run.fullscreen && !run.embedded ? "true" : "false")
         // Inside the session's window DOSBox's own Alt+Enter must keep the picture's size.
         << "\nfullresolution=" << (run.embedded ? "original" : "desktop") << "\noutput=surface\nautolock=true\n"
         << "[dosbox]\nmachine=svga_s3\nmemsize=16\nlanguage=" << run.runFolder << "/BANNER.LNG\n"
         << "[render]\naspect=false\nscaler=" << kScalers[run.scale >= 1 && run.scale <= 3 ? run.scale : 2] << "\n"
         << "[cpu]\ncore=auto\ncycles=max\n";
  if (session.headless) config << "[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n";
  config << "[dos]\nxms=true\nems=true\numb=true\n";
  config << "[ipx]\nipx=" << (session.flags.ipx ? "true" : "false") << "\n";
  config << "[autoexec]\n@echo off\n";
  config << "mount " << static_cast<char>('a' + run.spareDrive) << ' ' << Quoted(run.runFolder) << " > nul\n";
  config << "call " << Letter(run.spareDrive) << ":\\RUN.BAT\n";
  config << "exit\n";
  return config.str();
}

std::string RunBatch(const SessionState& session, const Location& program, std::string_view tail,
                     const EmulatorRun& run) {
  std::ostringstream batch;
  const std::string spare = std::string(1, Letter(run.spareDrive)) + ":\\";
  batch << "@echo off\r\n";
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const Drive& entry = session.drives[drive];
    if (!entry.mounted || drive == kDriveZ || drive == run.spareDrive) continue;
    batch << "mount " << static_cast<char>('a' + drive) << ' ' << Quoted(entry.hostRoot);
    if (entry.cdrom && session.flags.cdrom) batch << " -t cdrom";
    batch << " > nul\r\n";
  }
  // The emulator's own COMSPEC names its own shell.
  for (const std::string& variable : run.environment) {
    size_t equals = variable.find('=');
    if (equals == 0 || equals == std::string::npos || variable.starts_with("COMSPEC=")) continue;
    // A line break or a redirection or pipe sign would make the SET line another command; DOS's own
    // SET never stores them either.
    if (variable.find_first_of("\r\n<>|") != std::string::npos) continue;
    batch << "set " << BatchText(variable) << "\r\n";
  }
  if (session.flags.ipx && !run.ipxnet.empty() && ValidIpxnet(run.ipxnet))
    batch << "ipxnet " << run.ipxnet << " > nul\r\n";
  for (int pass = 0; pass < 2; ++pass) {
    for (int drive = 0; drive < kDriveCount; ++drive) {
      const Drive& entry = session.drives[drive];
      if (!entry.mounted || drive == kDriveZ || drive == run.spareDrive) continue;
      if ((drive == session.currentDrive) != (pass == 1)) continue;
      batch << Letter(drive) << ":\r\n";
      batch << "cd \\" << BatchText(entry.currentDir) << "\r\n";
    }
  }
  batch << BatchText(program.DosPath());
  if (!tail.empty() && tail.front() != ' ' && tail.front() != '\t') batch << ' ';
  batch << BatchText(tail);
  if (run.inputRedirected) batch << " <" << spare << "IN.TXT";
  if (run.outputRedirected) batch << " >" << spare << "OUT.TXT";
  batch << "\r\n";
  for (int level = 1; level < 256; ++level)
    batch << "if errorlevel " << level << " echo x>>" << spare << "EXITCODE.TXT\r\n";
  batch << "cd >" << spare << "WHERE.TXT\r\n";
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const Drive& entry = session.drives[drive];
    if (!entry.mounted || drive == kDriveZ || drive == run.spareDrive) continue;
    batch << Letter(drive) << ":\r\ncd >>" << spare << "WHERE.TXT\r\n";
  }
  return batch.str();
}

std::string UserConfig(std::string_view text) {
  std::string out;
  bool autoexec = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start + 1);
    start = end == std::string_view::npos ? text.size() : end + 1;
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] == '[') {
      std::string section = ascii::Lower(line.substr(first));
      autoexec = section.starts_with("[autoexec]");
    }
    if (!autoexec) out += line;
  }
  return out;
}

namespace {

// Copies from one descriptor to another up to the end of the source; false when a write failed.
bool CopyAll(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0;
    if (WriteWhole(to, buffer, static_cast<size_t>(got)) != 0) return false;
  }
}

}  // namespace

bool SaveRedirectedInput(const std::string& runFolder) {
  int file = open((runFolder + "/IN.TXT").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return false;
  bool copied = CopyAll(0, file);
  return close(file) == 0 && copied;
}

void PassRedirectedOutput(const std::string& runFolder) {
  int file = open((runFolder + "/OUT.TXT").c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  CopyAll(file, 1);
  close(file);
}

uint8_t ReadExitCode(const std::string& runFolder) {
  std::ifstream code(runFolder + "/EXITCODE.TXT", std::ios::binary);
  std::string line;
  int count = 0;
  while (std::getline(code, line)) ++count;
  return static_cast<uint8_t>(count > 255 ? 255 : count);
}

void TakeBackDirectories(const std::string& runFolder, int spareDrive) {
  std::ifstream where(runFolder + "/WHERE.TXT", std::ios::binary);
  std::string line, current;
  bool first = true;
  while (std::getline(where, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 3 || line[1] != ':' || line[2] != '\\') continue;
    int drive = (line[0] & ~0x20) - 'A';
    if (drive < 0 || drive >= kDriveCount || drive == kDriveZ || drive == spareDrive) {
      first = false;
      continue;
    }
    if (first) current = line;
    first = false;
    ChangeDirectory(line);
  }
  if (!current.empty()) SelectDrive(static_cast<uint8_t>((current[0] & ~0x20) - 'A'));
}

}  // namespace hostdos::dos
