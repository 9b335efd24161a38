// Interchange with Info-ZIP both ways, on files of some megabytes and on empty ones.
#include "archiver_fixture.h"

namespace archiver_tests {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

class InteropTest : public ArchiverTest {
 protected:
  void SetUp() override {
    if (Shell("zip -v >/dev/null && unzip -v >/dev/null") != 0) GTEST_SKIP() << "Info-ZIP zip/unzip not installed";
  }
};

TEST_F(InteropTest, ArchivesMadeHerePassInfoZipsTest) {
  const std::string big = SomeBytes(5 * 1024 * 1024 + 123, 7);
  WriteFile(D("src/big.dat"), big);
  WriteFile(D("src/empty.dat"), "");
  WriteFile(D("src/small.ini"), "[basic]\r\nname=x\r\n");
  Cd("D:\\SRC");
  for (const char* level : {"-ex", "-en", "-es", "-e0"}) {
    SCOPED_TRACE(level);
    fs::remove(D("out.zip"));
    EXPECT_EQ(Pkzip(std::string(level) + " d:\\out *.*"), 0) << output();
    std::string listing;
    EXPECT_EQ(Shell("unzip -tq " + Quote(D("out.zip")), &listing), 0) << listing;
    EXPECT_EQ(Shell("unzip -Z1 " + Quote(D("out.zip")), &listing), 0);
    EXPECT_EQ(listing, "BIG.DAT\nEMPTY.DAT\nSMALL.INI\n");
    std::string extracted;
    EXPECT_EQ(Shell("unzip -p " + Quote(D("out.zip")) + " BIG.DAT", &extracted), 0);
    EXPECT_TRUE(extracted == big) << "BIG.DAT differs after unzip";
  }
  // Adding to the archive keeps it whole for Info-ZIP too.
  WriteFile(D("src/later.txt"), "later");
  EXPECT_EQ(Pkzip("-ex -a -m d:\\out later.txt"), 0) << output();
  std::string listing;
  EXPECT_EQ(Shell("unzip -tq " + Quote(D("out.zip")), &listing), 0) << listing;
  EXPECT_EQ(ReadZip(D("out.zip")).size(), 4u);
}

TEST_F(InteropTest, ArchivesMadeByInfoZipAreRead) {
  const std::string big = SomeBytes(3 * 1024 * 1024, 11);
  WriteFile(D("tree/game.dat"), big);
  WriteFile(D("tree/empty.sav"), "");
  WriteFile(D("tree/maps/scm01ea.ini"), "map");
  for (const char* options : {"-q -r -9", "-q -r -0"}) {
    SCOPED_TRACE(options);
    fs::remove(D("info.zip"));
    ASSERT_EQ(Shell("cd " + Quote(D("tree")) + " && zip " + options + " ../info.zip game.dat empty.sav maps"), 0);
    fs::remove_all(D("flat"));
    EXPECT_EQ(Pkunzip("d:\\info d:\\flat\\"), 0) << output();
    EXPECT_EQ(FilesBelow(D("flat")), (std::vector<std::string>{"empty.sav", "game.dat", "scm01ea.ini"}));
    EXPECT_TRUE(ReadFile(D("flat/game.dat")) == big) << "game.dat differs";
    EXPECT_EQ(fs::file_size(D("flat/empty.sav")), 0u);
    fs::remove_all(D("deep"));
    EXPECT_EQ(Pkunzip("-d d:\\info d:\\deep\\"), 0) << output();
    EXPECT_EQ(FilesBelow(D("deep")), (std::vector<std::string>{"empty.sav", "game.dat", "maps/scm01ea.ini"}));
  }
}

TEST_F(InteropTest, EncryptedMembersAreReportedAndNotWritten) {
  WriteFile(D("p/secret.txt"), "secret");
  WriteFile(D("p/plain.txt"), "plain");
  ASSERT_EQ(
      Shell("cd " + Quote(D("p")) + " && zip -q -P word ../locked.zip secret.txt && zip -q ../locked.zip plain.txt"),
      0);
  EXPECT_EQ(Pkunzip("locked d:\\out\\"), 1) << output();
  EXPECT_EQ(FilesBelow(D("out")), std::vector<std::string>{"plain.txt"});
}

TEST_F(InteropTest, ExtractedFilesKeepTheTimeStoredInTheArchive) {
  WriteFile(D("t/old.dat"), "old");
  ASSERT_EQ(Shell("touch -d '1995-06-15 12:30:00' " + Quote(D("t/old.dat"))), 0);
  auto stamp = fs::last_write_time(D("t/old.dat"));
  Cd("D:\\T");
  EXPECT_EQ(Pkzip("-ex d:\\old old.dat"), 0) << output();
  EXPECT_EQ(Pkunzip("d:\\old d:\\x\\"), 0) << output();
  auto difference = fs::last_write_time(D("x/OLD.DAT")) - stamp;
  EXPECT_LE(std::chrono::abs(difference), std::chrono::seconds(2)) << "DOS times have two-second steps";
  std::string listing;
  EXPECT_EQ(Shell("unzip -Z -T " + Quote(D("old.zip")) + " OLD.DAT", &listing), 0);
  EXPECT_NE(listing.find("19950615.1230"), std::string::npos) << listing;
}

}  // namespace
}  // namespace archiver_tests
