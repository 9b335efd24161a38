// DOS device names are the devices wherever a file name is accepted, and Z: holds the session's own
// programs, which no program may change.
#include <gtest/gtest.h>

#include <map>

#include "dos/dos_names.h"
#include "support/session_fixture.h"

using namespace test_support;

namespace {

std::map<std::string, std::string> FilesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "dir";
  }
  return files;
}

RunResult RunIn(const fs::path& c, const std::string& line) {
  return RunHostdos({"run", "--headless", "--mount", "C=" + c.string(), "--cd", "C:\\", "--", line});
}

TEST(DeviceNames, NeverBecomeHostFilesInAnyCommand) {
  const char* devices[] = {"NUL",    "con",     "PRN",     "AUX",  "COM1", "com4",   "LPT1",      "LPT3",
                           "CLOCK$", "nul.txt", "Aux.dat", "NUL:", "con:", "prn.x:", "SUB\\LPT2", "SUB\\clock$.bin"};
  const char* commands[] = {"echo x > %s",   "echo x >> %s", "copy a.txt %s",  "ren a.txt %s",
                            "move a.txt %s", "md %s",        "copy %s b.txt",  "type %s",
                            "del %s",        "attrib +r %s", "pkzip %s a.txt", "if exist %s echo there"};
  for (const char* device : devices) {
    TempDir temp;
    WriteFile(temp / "c" / "a.txt", "data");
    fs::create_directories(temp / "c" / "SUB");
    for (const char* command : commands) {
      char line[128];
      std::snprintf(line, sizeof line, command, device);
      if (std::string(device).rfind("con", 0) == 0 && std::string(command).find("%s b.txt") != std::string::npos)
        continue;  // copying from the console waits for the keyboard
      SCOPED_TRACE(line);
      RunResult run = RunIn(temp / "c", line);
      EXPECT_EQ(ReadFile(temp / "c" / "a.txt"), "data") << run.out;
    }
    for (const auto& [name, data] : FilesOf(temp / "c")) {
      std::string last = fs::path(name).filename().string();
      EXPECT_EQ(hostdos::dos::DeviceName(last), "") << device << " became the host file " << name;
    }
  }
}

TEST(DeviceNames, RedirectionAndCopyUseTheDevices) {
  TempDir temp;
  WriteFile(temp / "c" / "a.txt", "data");
  WriteFile(temp / "c" / "nul.txt", "host file");  // unreachable for DOS under that name
  EXPECT_EQ(RunIn(temp / "c", "copy *.txt e.all").out.find("NUL"), std::string::npos);
  RunResult run = RunIn(temp / "c", "echo shown > CON:");
  EXPECT_NE(run.out.find("shown"), std::string::npos) << run.out;
  EXPECT_EQ(RunIn(temp / "c", "echo x > NUL:").out, "");
  RunIn(temp / "c", "copy NUL empty.txt");
  EXPECT_EQ(ReadFile(temp / "c" / "EMPTY.TXT"), "") << "NUL reads as an empty file";
  EXPECT_TRUE(fs::exists(temp / "c" / "EMPTY.TXT"));

  // COPY to CON shows the file on the console, not in the command's redirected output, so copying a
  // file to CON with its output appended to that same file ends.
  run = RunIn(temp / "c", "copy a.txt con > out.txt");
  EXPECT_NE(run.out.find("data"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(temp / "c" / "out.txt").find("data"), std::string::npos);
  run = RunIn(temp / "c", "copy a.txt con >> a.txt");
  EXPECT_EQ(run.status, 0);
  EXPECT_LT(fs::file_size(temp / "c" / "a.txt"), 100u);
}

TEST(ZDrive, IsReadOnlyToEveryProgram) {
  TempDir temp;
  WriteFile(temp / "c" / "a.txt", "data");
  std::map<std::string, std::string> before = FilesOf(ZDriveDir());
  const std::pair<const char*, const char*> attempts[] = {
      {"del z:\\command.com", "Access denied"},
      {"copy a.txt z:\\", "Access denied"},
      {"copy /y a.txt z:\\pkzip.exe", "Access denied"},
      {"echo x > z:\\new.txt", "File creation error"},
      {"echo x >> z:\\command.com", "File creation error"},
      {"attrib +r z:\\pkunzip.exe", "Access denied"},
      {"ren z:\\pkunzip.exe x.exe", ""},
      {"move z:\\pkzip.exe c:\\", ""},
      {"md z:\\dir", ""},
      {"pkzip z:\\new.zip a.txt", ""},
      {"pkzip -m z:\\command.com a.txt", ""},
  };
  for (const auto& [line, message] : attempts) {
    SCOPED_TRACE(line);
    RunResult run = RunIn(temp / "c", line);
    EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
    EXPECT_EQ(FilesOf(ZDriveDir()), before);
  }
  EXPECT_EQ(RunIn(temp / "c", "echo still runs").status, 0) << "the interpreter still starts";
}

}  // namespace
