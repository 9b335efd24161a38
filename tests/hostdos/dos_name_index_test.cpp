// DOS name lookups through the per-folder index: exact after this program's own changes, after
// changes by another program of the session made while the index was warm, and with host names that
// differ only in case.
#include "dos/dos_name_index.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dos/dos_exec.h"
#include "dos/dos_files.h"
#include "dos/dos_paths.h"
#include "support/session_fixture.h"

namespace dos = hostdos::dos;
namespace fs = std::filesystem;
using test_support::InProcessSession;
using test_support::TempDir;
using test_support::WriteFile;

namespace {

class NameIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::ForgetNameIndex();
    session.Mount('C', temp / "c", true);
    for (const char* name : {"Keep.dat", "OLD.DAT", "gone.dat"}) WriteFile(temp / "c" / "SAVES" / name, name);
  }
  // The host name that a DOS path finds, or "" when it finds nothing.
  std::string Found(const std::string& path) {
    dos::Location where;
    if (dos::Resolve(path, where) != dos::kOk || !where.exists) return "";
    return where.hostEntry.substr(where.hostEntry.rfind('/') + 1);
  }
  TempDir temp;
  InProcessSession session;
  test_support::TrustedPrograms trusted{{"C:\\CHANGE.SH"}};
};

TEST_F(NameIndex, AnotherProgramChangesTheFolderWhileTheIndexIsWarm) {
  ASSERT_EQ(Found("saves\\old.dat"), "OLD.DAT");  // the index of SAVES is read here
  // Another program of the session, at once (within the file system's timestamp granularity):
  // renames, creates, deletes and replaces a file by one of another case.
  WriteFile(temp / "c" / "CHANGE.SH",
            "#!/bin/sh\ncd SAVES && mv OLD.DAT new.dat && echo x > Added.Dat && rm gone.dat && "
            "rm Keep.dat && echo y > KEEP.DAT\n");
  chmod((temp / "c" / "CHANGE.SH").c_str(), 0755);
  uint8_t code = 1;
  ASSERT_EQ(dos::Execute("change.sh", "", code), dos::kOk);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Found("saves\\old.dat"), "");
  EXPECT_EQ(Found("saves\\NEW.DAT"), "new.dat");
  EXPECT_EQ(Found("saves\\added.dat"), "Added.Dat");
  EXPECT_EQ(Found("saves\\gone.dat"), "");
  EXPECT_EQ(Found("saves\\keep.dat"), "KEEP.DAT");
}

TEST_F(NameIndex, OwnChangesKeepTheIndexExact) {
  ASSERT_EQ(Found("saves\\keep.dat"), "Keep.dat");
  int handle = -1;
  ASSERT_EQ(dos::CreateNewFile("saves\\made.dat", 0, handle), dos::kOk);
  dos::CloseFile(handle);
  EXPECT_EQ(Found("SAVES\\MADE.DAT"), "made.dat");
  ASSERT_EQ(dos::RenameFile("saves\\made.dat", "saves\\Moved.Dat"), dos::kOk);
  EXPECT_EQ(Found("saves\\made.dat"), "");
  EXPECT_EQ(Found("saves\\moved.dat"), "Moved.Dat");
  ASSERT_EQ(dos::DeleteFile("saves\\moved.dat"), dos::kOk);
  EXPECT_EQ(Found("saves\\moved.dat"), "");
  ASSERT_EQ(dos::MakeDirectory("saves\\sub"), dos::kOk);
  EXPECT_EQ(Found("saves\\sub"), "sub");
  ASSERT_EQ(dos::RemoveDirectory("saves\\sub"), dos::kOk);
  EXPECT_EQ(Found("saves\\sub"), "");
  ASSERT_EQ(dos::CreateNewFile("saves\\keep.dat", 0, handle), dos::kFileExists) << "still known after all that";
}

// This program's own changes are taken as its own without reading the folder back; a change by
// anyone else after them (here: after the clock moved on) is still found, and so is a folder put in
// the place of the one known.
TEST_F(NameIndex, ChangesByOthersAfterOwnChangesAreFound) {
  const fs::path saves = temp / "c" / "SAVES";
  ASSERT_EQ(Found("saves\\keep.dat"), "Keep.dat");
  ASSERT_EQ(dos::RenameFile("saves\\old.dat", "saves\\new.dat"), dos::kOk);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  WriteFile(saves / "Late.dat", "late");
  fs::remove(saves / "Keep.dat");
  EXPECT_EQ(Found("saves\\late.dat"), "Late.dat");
  EXPECT_EQ(Found("saves\\keep.dat"), "");
  EXPECT_EQ(Found("saves\\new.dat"), "new.dat");

  ASSERT_EQ(dos::DeleteFile("saves\\gone.dat"), dos::kOk);
  fs::rename(saves, temp / "c" / "AWAY");
  WriteFile(saves / "gone.dat", "back");
  EXPECT_EQ(Found("saves\\gone.dat"), "gone.dat") << "another folder under the same name";
  EXPECT_EQ(Found("saves\\late.dat"), "");
}

TEST_F(NameIndex, CaseTwinsHaveANameEachAndKeepItWhileTheProgramRuns) {
  WriteFile(temp / "c" / "SAVES" / "old.dat", "twin");
  std::string first = Found("saves\\old.dat");
  ASSERT_TRUE(first == "OLD.DAT" || first == "old.dat") << "the first the folder lists keeps the name";
  std::string second = first == "OLD.DAT" ? "old.dat" : "OLD.DAT";
  EXPECT_EQ(Found("saves\\old~1.dat"), second);
  ASSERT_EQ(dos::DeleteFile("saves\\old.dat"), dos::kOk);
  EXPECT_FALSE(fs::exists(temp / "c" / "SAVES" / first));
  EXPECT_TRUE(fs::exists(temp / "c" / "SAVES" / second));
  EXPECT_EQ(dos::DeleteFile("saves\\old.dat"), dos::kFileNotFound) << "one file deleted, not both";
  EXPECT_EQ(Found("saves\\old~1.dat"), second) << "the twin keeps its alias";
  int handle = -1;
  ASSERT_EQ(dos::CreateNewFile("saves\\old.dat", 0, handle), dos::kOk) << "made beside the twin, not over it";
  dos::CloseFile(handle);
  EXPECT_EQ(test_support::ReadFile(temp / "c" / "SAVES" / second), second == "old.dat" ? "twin" : "OLD.DAT");
  EXPECT_EQ(Found("saves\\old.dat"), first);
  // The names hold for the whole session: a program started afresh finds them so, with the first
  // twin gone as with it back.
  dos::ForgetNameIndex();
  EXPECT_EQ(Found("saves\\old~1.dat"), second);
  ASSERT_EQ(dos::DeleteFile("saves\\old.dat"), dos::kOk);
  dos::ForgetNameIndex();
  EXPECT_EQ(Found("saves\\old.dat"), "");
  EXPECT_EQ(Found("saves\\old~1.dat"), second);
}

// A UTF-8 host name and one with the code-page-437 byte itself are one DOS name: the second is an
// alias, and once the first is gone nothing new is made under the other's host name.
TEST_F(NameIndex, NothingIsMadeOverAnotherEntrysHostName) {
  WriteFile(temp / "c" / "CP" / "\xc3\xa9.1", "utf-8");
  WriteFile(temp / "c" / "CP" / "\x82.1", "raw");
  std::string plain = Found("cp\\\x82.1");
  ASSERT_FALSE(plain.empty());
  std::string aliased = Found("cp\\\x82~1.1");
  ASSERT_FALSE(aliased.empty());
  ASSERT_EQ(dos::DeleteFile("cp\\\x82.1"), dos::kOk);
  int handle = -1;
  uint16_t made = dos::CreateFile("cp\\\x82.1", 0, handle);
  if (made == dos::kOk) dos::CloseFile(handle);
  EXPECT_EQ(test_support::ReadFile(temp / "c" / "CP" / aliased), aliased == "\x82.1" ? "raw" : "utf-8");
  if (aliased == "\xc3\xa9.1") {
    EXPECT_EQ(made, dos::kAccessDenied) << "its only host spelling is the alias's";
  }
}

TEST_F(NameIndex, EveryLongNameHasAnAliasOfItsOwn) {
  // As the emulator numbers them: the prefix gives way to the number from ~10 on, and an alias
  // passes over a name that an entry has.
  for (int i = 1; i <= 12; ++i) WriteFile(temp / "c" / "MANY" / ("savegame file " + std::to_string(i) + ".sav"), "s");
  WriteFile(temp / "c" / "MANY" / "SAVEGA~3.SAV", "plain");
  std::vector<dos::FindResult> found;
  ASSERT_EQ(dos::FindAll("c:\\many\\*.*", 0x27, found), dos::kOk);
  std::vector<std::string> names;
  for (const dos::FindResult& entry : found) names.push_back(entry.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"SAVEGA~1.SAV", "SAVEGA~2.SAV", "SAVEGA~3.SAV", "SAVEGA~4.SAV", "SAVEGA~5.SAV",
                                      "SAVEGA~6.SAV", "SAVEGA~7.SAV", "SAVEGA~8.SAV", "SAVEGA~9.SAV", "SAVEG~10.SAV",
                                      "SAVEG~11.SAV", "SAVEG~12.SAV", "SAVEG~13.SAV"}));
  EXPECT_EQ(Found("many\\savega~3.sav"), "SAVEGA~3.SAV");
}

}  // namespace
