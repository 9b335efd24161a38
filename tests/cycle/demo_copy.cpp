#include "demo_copy.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cycle {

namespace {

// The cast matters because toupper is undefined for negative values, which a plain char above 127
// may have.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Empty parts are dropped, so leading, trailing and doubled backslashes make no difference:
// "\HH\\HHCD\" gives HH and HHCD.
std::vector<std::string> Components(const std::string& dosPath) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : dosPath) {
    if (c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

// Throws before copying anything when the demo's configuration file is absent. The .laid-out file
// is removed from the copy only.
DemoCopy::DemoCopy() {
  fs::path demo = test_support::DemoDir();
  if (!fs::exists(demo / "hostdos.conf")) throw std::runtime_error("the demo installation is not laid out");
  fs::copy(demo, root_.path(), fs::copy_options::recursive);
  fs::remove(root_.path() / ".laid-out");
}

// Walks down one part at a time, taking the entry whose name matches in any case. A part that
// matches nothing is kept as written, so the result can also name a file still to be created or
// one expected to be gone.
fs::path DemoCopy::Find(const fs::path& drive, const std::string& dosPath) const {
  fs::path at = drive;
  for (const std::string& part : Components(dosPath)) {
    fs::path next = at / part;
    // Iterating over something that is not a directory would throw; with this test the remaining
    // parts are simply appended.
    if (fs::is_directory(at)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(at)) {
        if (Upper(entry.path().filename().string()) == Upper(part)) {
          next = entry.path();
          break;
        }
      }
    }
    at = next;
  }
  return at;
}

fs::path DemoCopy::C(const std::string& dosPath) const { return Find(root_.path() / "c", dosPath); }
fs::path DemoCopy::D(const std::string& dosPath) const { return Find(root_.path() / "d", dosPath); }

RunResult DemoCopy::Run(const std::string& commandLine, const std::vector<std::string>& options,
                        const std::vector<std::string>& script, const std::vector<std::string>& environment) const {
  return test_support::RunProgram(test_support::BinDir() / "hostdos", RunArguments(commandLine, options, script),
                                  environment);
}

std::vector<std::string> DemoCopy::RunArguments(const std::string& commandLine, const std::vector<std::string>& options,
                                                const std::vector<std::string>& script) const {
  std::vector<std::string> args = {"run",          "--headless", "--config", (root_.path() / "hostdos.conf").string(),
                                   "--idle-limit", "5"};
  if (!script.empty()) {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    fs::path file = root_.path() / "input.txt";
    test_support::WriteFile(file, text);
    args.push_back("--input");
    args.push_back(file.string());
  }
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("--");
  args.push_back(commandLine);
  return args;
}

// Replaces the value in every line that starts with the key, and throws before writing if there is
// none. The "=" is part of the comparison, so a longer key with the same beginning is not touched.
void DemoCopy::SetIni(const std::string& key, const std::string& value) const {
  fs::path ini = C("ZANTOLIX\\ZANTOLIX.INI");
  std::vector<std::string> lines = Lines(test_support::ReadFile(ini));
  bool found = false;
  for (std::string& line : lines) {
    if (line.rfind("#" + key + "=", 0) == 0) {
      line = "#" + key + "=" + value;
      found = true;
    }
  }
  if (!found) throw std::runtime_error("no line #" + key + " in ZANTOLIX.INI");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  test_support::WriteFile(ini, text);
}

// The new lines go after each line with the key. Only the lines read from the file are compared,
// so an inserted line may repeat the key without being matched again.
void DemoCopy::InsertIniLines(const std::string& key, const std::vector<std::string>& lines) const {
  fs::path ini = C("ZANTOLIX\\ZANTOLIX.INI");
  std::string text;
  bool found = false;
  for (const std::string& line : Lines(test_support::ReadFile(ini))) {
    text += line + "\r\n";
    if (line.rfind("#" + key + "=", 0) != 0) continue;
    for (const std::string& inserted : lines) text += inserted + "\r\n";
    found = true;
  }
  if (!found) throw std::runtime_error("no line #" + key + " in ZANTOLIX.INI");
  test_support::WriteFile(ini, text);
}

void DemoCopy::WriteBatch(const std::string& name, const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  test_support::WriteFile(C("ZANTOLIX") / name, text);
}

RunResult RunAfterGameCycle(const DemoCopy& demo, const AfterGameCycle& cycle,
                            const std::vector<std::string>& options) {
  std::vector<std::string> lines = {"@echo off"};
  lines.insert(lines.end(), cycle.prepare.begin(), cycle.prepare.end());
  // What the launch leaves: the crash marker in the program directory (written below), the game
  // drive and the version directory current, the game line and the after-game line.
  lines.push_back("d:");
  lines.push_back(cycle.hardDisk ? "cd \\hh\\hhhd" : "cd \\hh\\hhcd");
  lines.push_back((cycle.hardDisk ? "h&h.exe -cd\\hh\\mix " : "h&h.exe ") + cycle.gameOptions);
  lines.push_back("zantolix.exe printbar C:\\ZANTOLIX " + cycle.gameType + (cycle.hardDisk ? " hd" : " cd") + " D:\\");
  lines.push_back("if exist zantolix.ini echo [program directory]");
  lines.push_back("if not exist d:h&h.exe echo [game drive at D:\\]");
  demo.WriteBatch("CYCLE.BAT", lines);
  test_support::WriteFile(demo.C("ZANTOLIX") / "HHCRASH.HHX", "");
  return demo.Run("cycle.bat", options);
}

// A missing folder gives the same empty list as one without a match. Subdirectories are left out,
// and an empty prefix matches every regular file.
std::vector<std::string> FilesIn(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string name = Upper(entry.path().filename().string());
    if (name.rfind(Upper(prefix), 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An archive that is missing or unreadable gives an empty list, since unzip's error text is
// discarded and its exit status is not looked at.
std::vector<std::string> ZipMembers(const fs::path& archive) {
  std::vector<std::string> names;
  std::string command = "unzip -Z1 '" + archive.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char buffer[512];
  std::string text;
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  pclose(pipe);
  for (const std::string& line : Lines(text))
    if (!line.empty()) names.push_back(Upper(line));
  std::sort(names.begin(), names.end());
  return names;
}

// The member name is matched in any case. A missing member and an empty one both give an empty
// string.
std::string ZipMemberText(const fs::path& archive, const std::string& member) {
  std::string command = "unzip -p -C '" + archive.string() + "' '" + member + "' 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// Accepts both DOS and Unix line ends. "a\r\n\r\nb" gives "a", "" and "b"; a line end at the very
// end adds no further empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Other lines may stand between the wanted ones. Each line of the text satisfies at most one of
// them, so two wanted empty lines need two in the text.
bool HasLinesInOrder(const std::string& text, const std::vector<std::string>& lines) {
  // Trailing blanks do not count: the console mirror may or may not keep them.
  auto trimmed = [](std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  };
  size_t next = 0;
  for (const std::string& line : Lines(text))
    if (next < lines.size() && trimmed(line) == trimmed(lines[next])) ++next;
  return next == lines.size();
}

bool HasLinesInARow(const std::string& text, const std::vector<std::string>& lines) {
  auto trimmed = [](std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  };
  std::vector<std::string> all = Lines(text);
  // Adding on the left avoids an unsigned subtraction that would wrap when the text is shorter
  // than the wanted lines. With five lines and three wanted, starts 0 to 2 are tried.
  for (size_t start = 0; start + lines.size() <= all.size(); ++start) {
    size_t i = 0;
    while (i < lines.size() && trimmed(all[start + i]) == trimmed(lines[i])) ++i;
    if (i == lines.size()) return true;
  }
  return false;
}

// The leading blank counts in the line comparisons above, the trailing one does not.
std::string BannerLine() { return " ZANTOLIX - HARROW & HOLD Launchingprogram by Kestavar - Version 3.02 "; }

bool HostHas(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace cycle
