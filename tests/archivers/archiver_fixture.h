// A session with drive D: on a temporary folder, the real PKZIP.EXE / PKUNZIP.EXE run in it, and
// independent ways to make and read ZIP files (libzip directly, Info-ZIP zip and unzip).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/session_fixture.h"

namespace archiver_tests {

namespace fs = std::filesystem;

class ArchiverTest : public ::testing::Test {
 protected:
  ArchiverTest();

  // Runs Z:\PKZIP.EXE or Z:\PKUNZIP.EXE with the command tail, as the command interpreter starts it
  // (working folder, parameters, standard output into a file), with a standard input that never
  // delivers anything: a program that waited for an answer would hang the test. Returns the exit code.
  int Pkzip(const std::string& tail) { return Run("Z:\\PKZIP.EXE", tail); }
  int Pkunzip(const std::string& tail) { return Run("Z:\\PKUNZIP.EXE", tail); }
  // Makes a DOS directory current ("D:\HH\HHCD").
  void Cd(const std::string& dosDir);
  void Mount(char letter, const fs::path& folder) { session_.Mount(letter, folder); }
  // The data of the file a DOS path names, whatever the case of its host name ("" when missing).
  std::string ReadDos(const std::string& dosPath) const;

  fs::path D(const std::string& relative = "") const { return drive_ / relative; }
  const fs::path& outside() const { return root_.path(); }  // the folder that holds the drive folder
  const std::string& output() const { return output_; }

 private:
  int Run(const std::string& program, const std::string& tail);

  test_support::TempDir root_;
  fs::path drive_;
  test_support::InProcessSession session_;
  std::string output_;
};

using Members = std::map<std::string, std::string>;  // stored name -> data

// Writes a ZIP file with libzip, members in name order; `store` keeps the data uncompressed.
void MakeZip(const fs::path& file, const Members& members, bool store = false);
// The members of a ZIP file read with libzip (fails the test when it cannot be opened).
Members ReadZip(const fs::path& file);

// Reads the ZIP file both ways, its central directory here and through libzip: wherever it is read
// here, libzip must read it too, with the same members (a failure of the test says the first one that
// differs). Returns whether it was read here.
bool ReadersAgree(const fs::path& file);

// A shell command's exit status; its standard output goes to `out` when given.
int Shell(const std::string& command, std::string* out = nullptr);
std::string Quote(const fs::path& path);

// Bytes that compress only partly (random runs between text), the same for the same seed.
std::string SomeBytes(size_t size, unsigned seed);
// The names of the entries of a host folder, sorted.
std::vector<std::string> Entries(const fs::path& folder);
// Every regular file below a folder, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const fs::path& folder);

}  // namespace archiver_tests
