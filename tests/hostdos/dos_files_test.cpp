/*
 * Calls the DOS file functions directly in this process and compares their codes and reported
 * names with what the host folders hold. The fixture mounts two temporary folders as C: and D:
 * before each test; a test then acts through DOS paths and looks through host paths, or the other
 * way round. The calls take no session argument, so drives and current directories are state they
 * share. The choice made with UseTemporaryNames is shared in the same way, and a test that changes
 * it sets it back at its end.
 */
#include "dos/dos_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "dos/dos_attributes.h"
#include "dos/dos_new_files.h"
#include "dos/dos_paths.h"
#include "dos/folder_hold.h"
#include "dos/location_host.h"
#include "dos/new_file_host.h"
#include "support/session_fixture.h"

namespace dos = hostdos::dos;
using test_support::InProcessSession;
using test_support::TempDir;
using test_support::WriteFile;

class DosFiles : public ::testing::Test {
 protected:
  // C: gets names in capitals, D: gets lower and mixed case and one name that does not fit 8.3, so
  // both exact and folded matches come up. coll1 stays empty and serves as a plain directory.
  void SetUp() override {
    session.Mount('C', temp / "c", true);
    session.Mount('D', temp / "d");
    WriteFile(temp / "c" / "ZANTOLIX" / "ZANTOLIX.INI", "ini");
    WriteFile(temp / "d" / "hh" / "hhcd" / "Game.Dat", "game");
    WriteFile(temp / "d" / "hh" / "hhcd" / "a-long-host-name.txt", "not a DOS name");
    std::filesystem::create_directories(temp / "d" / "hh" / "coll1");
  }
  // Members are destroyed in reverse order, so the session ends before the folders it has mounted
  // are removed.
  TempDir temp;
  InProcessSession session;
};

TEST_F(DosFiles, NamesCompareWithoutCaseAndAreReportedInCapitals) {
  dos::Location where;
  ASSERT_EQ(dos::Resolve("d:\\HH\\hhcd\\game.dat", where), dos::kOk);
  EXPECT_TRUE(where.exists);
  EXPECT_EQ(where.DosPath(), "D:\\HH\\HHCD\\GAME.DAT");
  // hostEntry keeps the host's spelling, relative to the drive folder and with forward slashes,
  // while DosPath gives the capitals a program sees.
  EXPECT_EQ(where.hostEntry, "hh/hhcd/Game.Dat");

  std::vector<dos::FindResult> found;
  // 0x27 is read-only 1, hidden 2, system 4 and archive 32, without directory 16, so just the two
  // files come back. The alias is the first six characters of the long name, A-LONG, followed by
  // ~1.
  ASSERT_EQ(dos::FindAll("d:\\hh\\hhcd\\*.*", 0x27, found), dos::kOk);
  ASSERT_EQ(found.size(), 2u) << "a host name that is no 8.3 name is seen under its alias";
  EXPECT_EQ(found[0].name, "A-LONG~1.TXT");
  EXPECT_EQ(found[1].name, "GAME.DAT");
}

TEST_F(DosFiles, ANewFileKeepsItsCaseUnlessAnEntryOfAnotherCaseMatches) {
  int handle = -1;
  // GAME.DAT already matches Game.Dat, so that file is emptied and keeps its spelling. The second
  // create matches nothing and takes the case it was given.
  ASSERT_EQ(dos::CreateFile("d:\\hh\\hhcd\\GAME.DAT", 0, handle), dos::kOk);
  dos::CloseFile(handle);
  EXPECT_EQ(test_support::ReadFile(temp / "d" / "hh" / "hhcd" / "Game.Dat"), "") << "truncated in place";
  ASSERT_EQ(dos::CreateFile("d:\\hh\\hhcd\\hhcrash.hhx", 0, handle), dos::kOk);
  dos::CloseFile(handle);
  EXPECT_TRUE(std::filesystem::exists(temp / "d" / "hh" / "hhcd" / "hhcrash.hhx"));
}

TEST_F(DosFiles, CurrentDirectoriesArePerDriveAndRelativePathsUseThem) {
  ASSERT_EQ(dos::ChangeDirectory("d:\\hh\\HHCD"), dos::kOk);
  EXPECT_EQ(dos::CurrentDrive(), 2) << "changing D:'s directory leaves C: current";
  std::string dir;
  // Drive numbers have two bases here: CurrentDrive and SelectDrive count from A: as 0, so D: is
  // 3, while GetCurrentDirectory counts from A: as 1, so D: is 4.
  ASSERT_EQ(dos::GetCurrentDirectory(4, dir), dos::kOk);
  EXPECT_EQ(dir, "HH\\HHCD");
  dos::Location where;
  ASSERT_EQ(dos::Resolve("d:game.dat", where), dos::kOk);
  EXPECT_TRUE(where.exists);
  // The path starts from D:'s own directory HH\HHCD, so .. leads to HH and then to COLL1, although
  // C: is the current drive.
  ASSERT_EQ(dos::Resolve("d:..\\coll1", where), dos::kOk);
  EXPECT_TRUE(where.isDirectory);
  EXPECT_EQ(dos::ChangeDirectory("d:\\nothere"), dos::kPathNotFound);
  EXPECT_EQ(dos::SelectDrive(3), dos::kOk);
  dos::Fd current;
  ASSERT_EQ(dos::OpenCurrentDirectory(current), 0);
  struct stat held, expected;
  ASSERT_EQ(fstat(current.Get(), &held), 0);
  ASSERT_EQ(stat((temp / "d" / "hh" / "hhcd").c_str(), &expected), 0);
  // The same inode shows that the opened folder is hhcd itself, and that the failed change to
  // nothere left D:'s directory as it was.
  EXPECT_EQ(held.st_ino, expected.st_ino);
}

TEST_F(DosFiles, PathsNeverLeaveTheDriveFolder) {
  WriteFile(temp / "outside.txt", "secret");
  dos::Location where;
  // Each .. at the root is dropped, which leaves outside.txt in C:'s own folder. A missing last
  // name still resolves with kOk and exists false; a missing folder on the way is an error.
  ASSERT_EQ(dos::Resolve("c:\\..\\..\\..\\outside.txt", where), dos::kOk);
  EXPECT_FALSE(where.exists) << ".. stops at the root";
  EXPECT_EQ(where.hostEntry, "outside.txt");

  ASSERT_EQ(symlink((temp / "outside.txt").c_str(), (temp / "c" / "LINK.TXT").c_str()), 0);
  ASSERT_EQ(symlink(temp.path().c_str(), (temp / "c" / "UP").c_str()), 0);
  ASSERT_EQ(dos::Resolve("c:\\link.txt", where), dos::kOk);
  EXPECT_FALSE(where.exists) << "a link that leads out is not followed";
  // The same kind of link fails differently by position: as the last part it resolves as not
  // existing, as a folder on the way it makes the path not found.
  EXPECT_EQ(dos::Resolve("c:\\up\\outside.txt", where), dos::kPathNotFound);
  int handle = -1;
  EXPECT_NE(dos::OpenFile("c:\\link.txt", dos::Access::Read, handle), dos::kOk);

  ASSERT_EQ(symlink((temp / "c" / "ZANTOLIX").c_str(), (temp / "c" / "INSIDE").c_str()), 0);
  ASSERT_EQ(dos::Resolve("c:\\inside\\zantolix.ini", where), dos::kOk);
  EXPECT_TRUE(where.exists) << "links inside the drive work";
  EXPECT_EQ(dos::Resolve("q:\\x", where), dos::kInvalidDrive);
}

TEST_F(DosFiles, FindFirstHonoursTheAttributeMask) {
  std::filesystem::path dir = temp / "d" / "hh";
  WriteFile(dir / "PLAIN.TXT", "");
  WriteFile(dir / "HIDDEN.SID", "");
  WriteFile(dir / "SYSTEM.SYS", "");
  WriteFile(dir / "RO.TXT", "");
  ASSERT_EQ(dos::SetAttributes("d:\\hh\\hidden.sid", dos::kHidden), dos::kOk);
  ASSERT_EQ(dos::SetAttributes("d:\\hh\\system.sys", dos::kSystem), dos::kOk);
  ASSERT_EQ(dos::SetAttributes("d:\\hh\\ro.txt", dos::kReadOnly), dos::kOk);
  // The code from FindAll is ignored on purpose of the comparison: a search without a match simply
  // gives an empty string.
  auto names = [](const char* pattern, uint8_t mask) {
    std::vector<dos::FindResult> found;
    dos::FindAll(pattern, mask, found);
    std::string joined;
    for (auto& f : found) joined += f.name + " ";
    return joined;
  };
  // Plain and read-only files match any mask; hidden, system and directory entries need their own
  // bit. So 39 (1+2+4+32) adds HIDDEN.SID and SYSTEM.SYS but no folders, and 16 adds COLL1 and
  // HHCD but neither of those files. That is why coll* finds nothing with 39.
  EXPECT_EQ(names("d:\\hh\\*.*", 0), "PLAIN.TXT RO.TXT ");
  EXPECT_EQ(names("d:\\hh\\*.*", 39), "HIDDEN.SID PLAIN.TXT RO.TXT SYSTEM.SYS ");
  EXPECT_EQ(names("d:\\hh\\*.*", 16), "COLL1 HHCD PLAIN.TXT RO.TXT ");
  EXPECT_EQ(names("d:\\hh\\coll*", 16), "COLL1 ");
  EXPECT_EQ(names("d:\\hh\\coll*", 39), "");

  uint8_t attributes = 0;
  ASSERT_EQ(dos::GetAttributes("d:\\hh\\hidden.sid", attributes), dos::kOk);
  EXPECT_EQ(attributes, dos::kHidden);
  ASSERT_EQ(dos::GetAttributes("d:\\hh\\ro.txt", attributes), dos::kOk);
  EXPECT_EQ(attributes, dos::kReadOnly);
  struct stat info;
  stat((dir / "RO.TXT").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0222, 0u) << "read-only is the host write permission";

  std::vector<dos::FindResult> none;
  // A folder without a match and a missing folder have different codes, which callers can tell
  // apart.
  EXPECT_EQ(dos::FindAll("d:\\hh\\*.zip", 39, none), dos::kNoMoreFiles);
  EXPECT_EQ(dos::FindAll("d:\\nothere\\*.*", 39, none), dos::kPathNotFound);
}

// Host permission bits do not stop root from writing, so the refusals have to come from the DOS
// attribute check and not from the host's open.
TEST_F(DosFiles, ReadOnlyFilesRefuseWritingAndDeletionEvenForRoot) {
  WriteFile(temp / "d" / "RO.TXT", "keep");
  ASSERT_EQ(dos::SetAttributes("d:\\ro.txt", dos::kReadOnly), dos::kOk);
  int handle = -1;
  EXPECT_EQ(dos::OpenFile("d:\\ro.txt", dos::Access::Write, handle), dos::kAccessDenied);
  EXPECT_EQ(dos::CreateFile("d:\\ro.txt", 0, handle), dos::kAccessDenied);
  EXPECT_EQ(dos::DeleteFile("d:\\ro.txt"), dos::kAccessDenied);
  EXPECT_EQ(dos::OpenFile("d:\\ro.txt", dos::Access::Read, handle), dos::kOk);
  dos::CloseFile(handle);
  // Setting attributes replaces the whole set, so archive alone takes read-only away and the
  // delete then succeeds.
  ASSERT_EQ(dos::SetAttributes("d:\\ro.txt", dos::kArchive), dos::kOk);
  EXPECT_EQ(dos::DeleteFile("d:\\ro.txt"), dos::kOk);
}

TEST_F(DosFiles, ReadWriteSeekAndTruncate) {
  int handle = -1;
  ASSERT_EQ(dos::CreateFile("c:\\data.bin", 0, handle), dos::kOk);
  uint32_t done = 0, position = 0;
  ASSERT_EQ(dos::WriteFile(handle, "abcdefgh", 8, done), dos::kOk);
  EXPECT_EQ(done, 8u);
  // The third argument is the origin: 0 counts from the start, 2 from the end. Seeking 0 from the
  // end after the empty write gives the new size, 3 of the 8 bytes.
  ASSERT_EQ(dos::SeekFile(handle, 3, 0, position), dos::kOk);
  ASSERT_EQ(dos::WriteFile(handle, "", 0, done), dos::kOk);  // truncates at the position
  ASSERT_EQ(dos::SeekFile(handle, 0, 2, position), dos::kOk);
  EXPECT_EQ(position, 3u);
  dos::CloseFile(handle);
  EXPECT_EQ(test_support::ReadFile(temp / "c" / "data.bin"), "abc");
  // The codes tell the cases apart: the last name missing, a folder on the way missing, and a
  // directory opened as a file.
  EXPECT_EQ(dos::OpenFile("c:\\nothere.bin", dos::Access::Read, handle), dos::kFileNotFound);
  EXPECT_EQ(dos::OpenFile("c:\\nodir\\x.bin", dos::Access::Read, handle), dos::kPathNotFound);
  EXPECT_EQ(dos::OpenFile("c:\\zantolix", dos::Access::Read, handle), dos::kAccessDenied);
  ASSERT_EQ(dos::CreateFile("c:\\zantolix\\nul.txt", 0, handle), dos::kOk) << "NUL is the null device";
  dos::CloseFile(handle);
  EXPECT_FALSE(std::filesystem::exists(temp / "c" / "zantolix" / "nul.txt"));
}

// A new file takes the old file's name, case and all, in one step once it is committed, and nothing
// of it is seen before; one dropped leaves nothing; what may not be replaced is refused at once. The
// same where the file system cannot make files without a name and they take a temporary one.
TEST_F(DosFiles, ANewFileTakesTheOldNameOnlyWhenCommittedAndLeavesWhatMayNotBeReplaced) {
  std::filesystem::path hhcd = temp / "d" / "hh" / "hhcd";
  // Lists every name in the folder, so a temporary name left behind would show up in the
  // comparisons with before and after.
  auto entries = [](const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  auto write = [](dos::NewFile& file, const std::string& text) {
    EXPECT_EQ(::write(file.Handle(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "by a temporary name" : "unnamed");
    dos::UseTemporaryNames(named);
    // The second pass meets the first one's results, so the old text is restored and fresh.dat
    // removed before the starting list is taken.
    WriteFile(hhcd / "Game.Dat", "game");
    std::filesystem::remove(hhcd / "fresh.dat");
    const std::vector<std::string> before = entries(hhcd);
    {
      dos::NewFile file;
      ASSERT_EQ(file.Create("d:\\hh\\hhcd\\game.dat"), dos::kOk);
      write(file, "new");
      EXPECT_EQ(test_support::ReadFile(hhcd / "Game.Dat"), "game");
      ASSERT_EQ(file.Commit(), dos::kOk);
    }
    EXPECT_EQ(test_support::ReadFile(hhcd / "Game.Dat"), "new");
    {
      // The end of this block destroys the file without a Commit, which is what drops it.
      dos::NewFile dropped;
      ASSERT_EQ(dropped.Create("d:\\hh\\hhcd\\fresh.dat"), dos::kOk);
      write(dropped, "dropped");
    }
    EXPECT_EQ(entries(hhcd), before);
    dos::NewFile fresh;
    ASSERT_EQ(fresh.Create("d:\\hh\\hhcd\\fresh.dat"), dos::kOk);
    write(fresh, "newer");
    ASSERT_EQ(fresh.Commit(), dos::kOk);
    EXPECT_EQ(test_support::ReadFile(hhcd / "fresh.dat"), "newer");
    std::vector<std::string> after = before;
    after.push_back("fresh.dat");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(entries(hhcd), after);

    ASSERT_EQ(dos::SetAttributes("d:\\hh\\hhcd\\game.dat", 1), dos::kOk);
    dos::NewFile refused;
    // A read-only file and a directory are refused as access denied, a device name as an invalid
    // function. All three come from Create, before any data is written.
    EXPECT_EQ(refused.Create("d:\\hh\\hhcd\\game.dat"), dos::kAccessDenied);
    EXPECT_EQ(refused.Create("d:\\hh\\coll1"), dos::kAccessDenied);
    EXPECT_EQ(refused.Create("d:\\hh\\hhcd\\nul"), dos::kInvalidFunction);
    // Read-only is the host write permission, so it must be cleared before the next pass writes
    // Game.Dat again.
    ASSERT_EQ(dos::SetAttributes("d:\\hh\\hhcd\\game.dat", 0), dos::kOk);
  }
  dos::UseTemporaryNames(false);
}

// A batch named on its own thread names its files in order while the command goes on; a name another
// program took since is left to the commit, which replaces the file DOS sees there. The index knows
// every new name afterwards, so a lookup finds each.
TEST_F(DosFiles, ABatchNamedAsideLeavesANameTakenSinceToItsCommitAndTheIndexKnowsEveryName) {
  // Supplies one file's content to the batch. It keeps its own copy of the text because the batch
  // owns it and calls Fill later with just a descriptor; a short write is reported as a write
  // fault.
  struct Text : dos::NewFileBatch::Filling {
    explicit Text(std::string text) : text(std::move(text)) {}
    uint16_t Open() override { return dos::kOk; }
    uint16_t Fill(int fd) override {
      return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? dos::kOk : dos::kWriteFault;
    }
    std::string text;
  };
  std::filesystem::path hhcd = temp / "d" / "hh" / "hhcd";
  const std::vector<std::string> names = {"A.DAT", "B.DAT", "C.DAT", "D.DAT"};
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "by a temporary name" : "unnamed");
    dos::UseTemporaryNames(named);
    for (const std::string& name : names) std::filesystem::remove(hhcd / name);
    dos::FolderHold hold;
    dos::NewFileBatch batch;
    batch.FillAside();
    for (const std::string& name : names) {
      std::string path = "d:\\hh\\hhcd\\" + name;
      dos::Location target;
      // Check comes first because it fills in target, which Add then takes.
      ASSERT_EQ(batch.Check(path, nullptr, target), dos::kOk);
      ASSERT_EQ(batch.Add(path, target, std::make_unique<Text>("new " + name)), dos::kOk);
    }
    // Written after Check found C.DAT free and before the names are given, so the naming meets a
    // name that is taken.
    WriteFile(hhcd / "C.DAT", "theirs");
    batch.CommitDataAside();
    batch.NameAside();
    size_t count = 0;
    std::string failed;
    ASSERT_EQ(batch.Commit(count, failed), dos::kOk) << failed;
    // The count includes C.DAT, whose text must now be "new C.DAT" and no longer "theirs".
    EXPECT_EQ(count, names.size());
    for (const std::string& name : names) {
      EXPECT_EQ(test_support::ReadFile(hhcd / name), "new " + name);
      dos::Location found;
      ASSERT_EQ(dos::Resolve("d:\\hh\\hhcd\\" + name, found), dos::kOk);
      EXPECT_TRUE(found.exists) << name;
    }
  }
  dos::UseTemporaryNames(false);
}

TEST_F(DosFiles, RenameAndFreeSpace) {
  ASSERT_EQ(dos::RenameFile("d:\\hh\\hhcd\\game.dat", "d:\\hh\\hhcd\\game9.dat"), dos::kOk);
  EXPECT_TRUE(std::filesystem::exists(temp / "d" / "hh" / "hhcd" / "game9.dat"));
  EXPECT_EQ(dos::RenameFile("d:\\hh\\hhcd\\game9.dat", "c:\\game9.dat"), dos::kNotSameDevice);
  EXPECT_EQ(dos::RenameFile("d:\\hh\\hhcd\\nothere", "d:\\x"), dos::kFileNotFound);
  int32_t free = dos::FreeSpace(3);
  EXPECT_GT(free, 0);
  // 65535 clusters of 32768 bytes are 2147450880, which still fits a signed 32-bit number, so -1
  // stays free to mean failure.
  EXPECT_LE(free, 65535 * 32768) << "at most what a DOS drive can report";
  EXPECT_EQ(dos::FreeSpace(17), -1) << "an unmounted drive cannot be queried";
}
