// An in-process session with drive C: (and D:) on temporary folders, and the interpreter run in it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "shell.h"
#include "support/session_fixture.h"

namespace shell_test {

namespace fs = std::filesystem;
using test_support::WriteFile;

// The host path of a file named without regard to case, as DOS names it (each component looked up).
inline fs::path FindNoCase(const fs::path& path) {
  if (fs::exists(path) || !path.has_parent_path()) return path;
  fs::path parent = FindNoCase(path.parent_path());
  std::string wanted = path.filename().string();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(parent, error)) {
    std::string name = entry.path().filename().string();
    if (name.size() == wanted.size() && std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      return entry.path();
  }
  return parent / wanted;
}

// A file's bytes, its name taken without regard to case; "" when it is missing.
inline std::string ReadFile(const fs::path& path) { return test_support::ReadFile(FindNoCase(path)); }
inline bool Exists(const fs::path& path) { return fs::exists(FindNoCase(path)); }

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    session_.Mount('C', c_.path(), true);
    session_.Mount('D', d_.path());
    // The console is this process's standard output, so that output redirected away from it is seen
    // as redirected.
    session_.state().consoleFd = dup(1);
    // Standard input is the keyboard until a redirection replaces it.
    session_.state().consoleInFd = dup(0);
  }
  ~ShellTest() override {
    close(session_.state().consoleFd);
    close(session_.state().consoleInFd);
  }

  // Runs command lines in the interpreter, as "COMMAND.COM /c LINE" would; the state (echo,
  // errorlevel) stays between calls.
  void Run(const std::string& line) { interpreter_.RunTail("/c " + line); }

  // Runs `line` with its output to C:\OUT.TXT over C:\A.TXT ("new") and C:\B.TXT ("old"), with
  // C:\ANSWERS.TXT holding `answers` and COPYCMD set to `copycmd` (nullptr: unset) for that line.
  void RunOverB(const char* copycmd, const std::string& line, const std::string& answers) {
    WriteFile(C("A.TXT"), "new");
    WriteFile(C("B.TXT"), "old");
    WriteFile(C("ANSWERS.TXT"), answers);
    if (copycmd) Run(std::string("set COPYCMD=") + copycmd);
    Run(line + " > out.txt");
    Run("set COPYCMD=");
  }

  fs::path C(const std::string& relative = "") const { return c_.path() / relative; }
  fs::path D(const std::string& relative = "") const { return d_.path() / relative; }

  // A host program on drive C: a shell script with its run bit, which the session trusts.
  void WriteScript(const std::string& name, const std::string& body) {
    WriteFile(C(name), "#!/bin/sh\n" + body);
    chmod(C(name).c_str(), 0755);
    std::string dosPath = "C:\\" + name;
    for (char& c : dosPath)
      if (c == '/') c = '\\';
    trusted_.Add(dosPath);
  }

  // The names in a drive folder, sorted, upper case as DOS shows them.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    for (std::string& name : names)
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::sort(names.begin(), names.end());
    return names;
  }

  test_support::TempDir c_, d_;
  test_support::TrustedPrograms trusted_;
  test_support::InProcessSession session_;
  shell::Shell interpreter_;
};

}  // namespace shell_test
