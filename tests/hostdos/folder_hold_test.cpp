// Folders held open for one command: a folder that this program removes or renames, or that another
// program replaces, is not used through its old descriptor afterwards, and a folder replaced by a
// link that leads out is refused as before.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/dos_exec.h"
#include "dos/dos_files.h"
#include "dos/dos_name_index.h"
#include "support/session_fixture.h"

namespace dos = hostdos::dos;
using test_support::InProcessSession;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

namespace {

class FolderHold : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::ForgetNameIndex();
    session.Mount('C', temp / "c", true);
    WriteFile(temp / "c" / "SAVES" / "OLD.DAT", "old");
  }
  uint16_t Create(const std::string& path, const std::string& text) {
    int handle = -1;
    uint16_t error = dos::CreateFile(path, 0, handle);
    if (error) return error;
    uint32_t done = 0;
    error = dos::WriteFile(handle, text.data(), static_cast<uint32_t>(text.size()), done);
    dos::CloseFile(handle);
    return error;
  }
  // Runs a host shell script as another program of the session.
  void RunScript(const std::string& script) {
    WriteFile(temp / "c" / "CHANGE.SH", "#!/bin/sh\n" + script + "\n");
    chmod((temp / "c" / "CHANGE.SH").c_str(), 0755);
    uint8_t code = 1;
    ASSERT_EQ(dos::Execute("change.sh", "", code), dos::kOk);
    ASSERT_EQ(code, 0);
  }
  TempDir temp;
  InProcessSession session;
  test_support::TrustedPrograms trusted{{"C:\\CHANGE.SH"}};
};

TEST_F(FolderHold, OwnRemovalOrRenameOfAFolderIsNotUsedThroughItsOldDescriptor) {
  dos::FolderHold hold;
  ASSERT_EQ(Create("SAVES\\A.DAT", "a"), dos::kOk);  // SAVES is held from here
  ASSERT_EQ(dos::RenameFile("SAVES", "BEFORE"), dos::kOk);
  ASSERT_EQ(dos::MakeDirectory("SAVES"), dos::kOk);
  ASSERT_EQ(Create("SAVES\\B.DAT", "b"), dos::kOk);
  EXPECT_EQ(ReadFile(temp / "c" / "SAVES" / "B.DAT"), "b");
  EXPECT_FALSE(std::filesystem::exists(temp / "c" / "BEFORE" / "B.DAT"));

  ASSERT_EQ(dos::DeleteFile("SAVES\\B.DAT"), dos::kOk);
  ASSERT_EQ(dos::RemoveDirectory("SAVES"), dos::kOk);
  ASSERT_EQ(dos::MakeDirectory("SAVES"), dos::kOk);
  ASSERT_EQ(Create("SAVES\\C.DAT", "c"), dos::kOk);
  EXPECT_EQ(ReadFile(temp / "c" / "SAVES" / "C.DAT"), "c");
}

TEST_F(FolderHold, AFolderAnotherProgramReplacedIsOpenedAgain) {
  dos::FolderHold hold;
  ASSERT_EQ(Create("SAVES\\A.DAT", "a"), dos::kOk);
  RunScript("mv SAVES BEFORE && mkdir SAVES");
  ASSERT_EQ(Create("SAVES\\B.DAT", "b"), dos::kOk);
  EXPECT_EQ(ReadFile(temp / "c" / "SAVES" / "B.DAT"), "b");
  EXPECT_FALSE(std::filesystem::exists(temp / "c" / "BEFORE" / "B.DAT"));
  dos::Location old;
  ASSERT_EQ(dos::Resolve("SAVES\\OLD.DAT", old), dos::kOk);
  EXPECT_FALSE(old.exists);
}

TEST_F(FolderHold, AFolderReplacedByALinkLeadingOutIsRefused) {
  std::filesystem::create_directories(temp / "outside");
  dos::FolderHold hold;
  ASSERT_EQ(Create("SAVES\\A.DAT", "a"), dos::kOk);
  RunScript("mv SAVES BEFORE && ln -s " + (temp / "outside").string() + " SAVES");
  EXPECT_NE(Create("SAVES\\B.DAT", "b"), dos::kOk);
  EXPECT_NE(dos::RenameFile("BEFORE\\A.DAT", "SAVES\\A.DAT"), dos::kOk);
  EXPECT_TRUE(std::filesystem::is_empty(temp / "outside"));
}

}  // namespace
