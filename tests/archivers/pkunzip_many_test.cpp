// PKUNZIP on archives of many members, which it fills on worker threads and names in archive order:
// the report and the files are those of one member after the other, whatever ends the run.
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archiver_fixture.h"

namespace archiver_tests {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

class PkunzipManyTest : public ArchiverTest {};

std::string Numbered(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d.DAT", i);
  return name;
}

// Members F0000.DAT ... of `count`, each with data of its own.
Members ManyMembers(int count, size_t size = 40) {
  Members members;
  for (int i = 0; i < count; ++i)
    members[Numbered(i)] = Numbered(i) + std::string(size, static_cast<char>('a' + i % 26));
  return members;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The central directory's entry of a stored member, found by its name.
size_t CentralEntry(const std::string& zip, const std::string& name) {
  for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 1))
    if (zip.compare(at + 46, name.size(), name) == 0) return at;
  return std::string::npos;
}

TEST_F(PkunzipManyTest, ReportAndFilesFollowTheArchiveOrder) {
  // Among 200 members: a second member of the same DOS name right after the first, one whose data
  // fails its CRC check, and one whose name exists already.
  Members members = ManyMembers(200);
  members["F0100.dat"] = "second of the name";
  MakeZip(D("many.zip"), members, /*store=*/true);
  std::string zip = ReadFile(D("many.zip"));
  zip[zip.find(members["F0150.DAT"]) + 8] ^= 0x20;
  WriteFile(D("many.zip"), zip);

  for (bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "-o" : "without -o");
    fs::remove_all(D("out"));
    WriteFile(D("out/F0170.DAT"), "there before");
    std::vector<std::string> expected = {"Searching ZIP: D:\\MANY.ZIP"};
    for (const auto& [name, data] : members) {
      std::string upper = name == "F0100.dat" ? "F0100.DAT" : name;
      bool exists = name == "F0100.dat" || name == "F0170.DAT";
      if (exists && !overwrite) {
        expected.push_back("PKUNZIP: Warning! Skipped " + upper + ": the file exists (-o overwrites it)");
        continue;
      }
      expected.push_back("  Extracting: " + upper);
      if (name == "F0150.DAT") expected.push_back("PKUNZIP: Warning! F0150.DAT failed the CRC check; not written");
    }
    EXPECT_EQ(Pkunzip(std::string(overwrite ? "-o " : "") + "many.zip out\\"), 1);
    EXPECT_EQ(output(), Lines(expected));
    std::vector<std::string> files = Entries(D("out"));
    EXPECT_EQ(files.size(), 199u) << "each DOS name once, and not the member that failed";
    for (const auto& [name, data] : members) {
      if (name == "F0150.DAT" || name == "F0100.dat") continue;
      std::string want = data;
      if (name == "F0100.DAT" && overwrite) want = members["F0100.dat"];
      if (name == "F0170.DAT" && !overwrite) want = "there before";
      EXPECT_EQ(ReadFile(D("out/" + name)), want) << name;
    }
  }
}

TEST_F(PkunzipManyTest, AMemberCutShortEndsTheRunThereAndNothingAfterItIsMadeOrSaid) {
  MakeZip(D("cut.zip"), ManyMembers(200), /*store=*/true);
  std::string zip = ReadFile(D("cut.zip"));
  size_t entry = CentralEntry(zip, "F0120.DAT");
  ASSERT_NE(entry, std::string::npos);
  zip[entry + 22] = '\x7f';  // its stored size now runs far past the end of the archive
  WriteFile(D("cut.zip"), zip);
  EXPECT_EQ(Pkunzip("cut.zip out\\"), 51);
  std::string tail =
      "  Extracting: F0119.DAT\n  Extracting: F0120.DAT\nPKUNZIP: Unexpected end of ZIP file in F0120.DAT\n";
  ASSERT_GE(output().size(), tail.size());
  EXPECT_EQ(output().substr(output().size() - tail.size()), tail);
  std::vector<std::string> expected;
  for (int i = 0; i < 120; ++i) expected.push_back(Numbered(i));
  EXPECT_EQ(Entries(D("out")), expected);
}

test_support::RunResult Unzip(const fs::path& drive, const std::vector<std::string>& environment) {
  return test_support::RunProgram(test_support::BinDir() / "hostdos",
                                  {"run", "--headless", "--mount", "C=" + drive.string(), "--cd", "C:\\", "--",
                                   "pkunzip", "-o", "many.zip", "out\\"},
                                  environment);
}

TEST_F(PkunzipManyTest, AKillLeavesTheMembersBeforeItWholeAndNothingOfTheOthers) {
  Members members = ManyMembers(150, 2000);
  MakeZip(D("many.zip"), members);
  fs::path counter = D("count");
  ASSERT_EQ(Unzip(D(), {"HOSTDOS_KILL_COUNTER=" + counter.string()}).status, 0);
  long points = std::stol(ReadFile(counter));
  ASSERT_GE(points, 300);  // for each member: made, named
  for (long point = 7; point < points; point += points / 9) {
    SCOPED_TRACE("kill point " + std::to_string(point));
    fs::remove_all(D("out"));
    fs::remove(counter);
    Unzip(D(), {"HOSTDOS_KILL_COUNTER=" + counter.string(), "HOSTDOS_KILL_AT=" + std::to_string(point)});
    // Members are named in archive order: the first ones, each whole, and no other entry at all.
    std::vector<std::string> left = Entries(D("out"));
    for (size_t i = 0; i < left.size(); ++i) {
      ASSERT_EQ(left[i], Numbered(static_cast<int>(i)));
      EXPECT_EQ(ReadFile(D("out/" + left[i])), members[left[i]]) << left[i];
    }
    EXPECT_LT(left.size(), members.size());
    ASSERT_EQ(Unzip(D(), {}).status, 0);
    EXPECT_EQ(Entries(D("out")).size(), members.size());
  }
}

TEST_F(PkunzipManyTest, DiskFullComesAtTheFirstMemberThatDoesNotFit) {
  // A small file system of its own (tmpfs, which needs root).
  fs::path small = outside() / "small";
  fs::create_directories(small);
  // Room for ten members and a half: the eleventh does not fit, and the tenth only when the
  // eleventh, filled beside it, does not take its room.
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=6172k") != 0) {
    GTEST_SKIP() << "no tmpfs to be had: " << std::strerror(errno);
  }
  struct Unmount {
    fs::path path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{small};
  // Members of 147 pages that compress only partly, written in several pieces each.
  const size_t size = 600000;
  Members members;
  for (int i = 0; i < 14; ++i) members[Numbered(i)] = SomeBytes(size, static_cast<unsigned>(i));
  MakeZip(D("full.zip"), members);
  Mount('E', small);
  EXPECT_EQ(Pkunzip("full.zip e:\\"), 50);
  // The files named are the members reported before the message, whole; the member it names did
  // not fit: less than its size is free (members filled meanwhile did not take its room).
  std::vector<std::string> named = Entries(small);
  ASSERT_FALSE(named.empty());
  ASSERT_LT(named.size(), members.size());
  std::string failed = Numbered(static_cast<int>(named.size()));
  EXPECT_NE(output().find("  Inflating: " + named.back() + "\n  Inflating: " + failed +
                          "\nPKUNZIP: Disk full while writing E:\\" + failed + "\n"),
            std::string::npos)
      << output();
  for (const std::string& name : named) EXPECT_EQ(ReadFile(small / name), members[name]) << name;
  struct statvfs info;
  ASSERT_EQ(::statvfs(small.c_str(), &info), 0);
  EXPECT_LT(static_cast<unsigned long long>(info.f_bavail) * info.f_frsize, size);
}

}  // namespace
}  // namespace archiver_tests
