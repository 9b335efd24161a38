#include "core_launcher_run.h"

#include <fstream>

#include "game_tree_fixture.h"

namespace test_support {

// Game data 1 is fixed, so that the game-data picker stays out of the way unless a test asks for it.
std::vector<std::string> LauncherTree::DemoIniLinesForD() {
  std::vector<std::string> lines = DemoIniLines('d');
  SetIniValue(lines, "#autouse_game.dat", "1");
  return lines;
}

LauncherTree::LauncherTree() {
  program = LayOutGameTree(c.path(), 'd');
  for (const char* dir : {"HHCD", "HH"}) fs::rename(c.path() / dir, d.path() / dir);
  fs::copy_file(BinDir() / "ZANTOLIX.EXE", program / "ZANTOLIX.EXE");
  WriteFile(program / "ZANTOLIX.BAT", "@echo off\r\nzantolix.exe %1 %2 %3 %4 %5\r\n");
  WriteIni();
}

void LauncherTree::WriteIni() const { WriteLines(program / "ZANTOLIX.INI", ini); }

RunResult RunLauncher(const LauncherTree& tree, const LauncherRun& run) {
  std::vector<std::string> args = {"run",          "--headless",
                                   "--mount",      "C=" + tree.c.path().string(),
                                   "--mount",      "D=" + tree.d.path().string(),
                                   "--cd",         "C:\\ZANTOLIX",
                                   "--idle-limit", "5"};
  if (!run.script.empty()) {
    fs::path script = tree.c.path() / "input.txt";
    std::string text;
    for (const std::string& line : run.script) text += line + "\n";
    WriteFile(script, text);
    args.push_back("--input");
    args.push_back(script.string());
  }
  args.insert(args.end(), run.options.begin(), run.options.end());
  args.push_back("--");
  std::string command = run.command;
  for (const std::string& parameter : run.parameters) command += " " + parameter;
  args.push_back(command);
  // The game's versions may be host stand-ins.
  TrustedPrograms games({"D:\\HHCD\\H&H.EXE", "D:\\HH\\H&H.EXE"});
  return RunHostdos(args);
}

std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool HasLinesInOrder(const std::string& out, const std::vector<std::string>& lines) {
  std::vector<std::string> outLines;
  size_t start = 0;
  while (start <= out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    outLines.push_back(line);
    start = end + 1;
  }
  size_t next = 0;
  for (const std::string& line : outLines) {
    if (next < lines.size() && line == lines[next]) ++next;
  }
  return next == lines.size();
}

}  // namespace test_support
