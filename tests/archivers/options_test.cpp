// PKZIP's and PKUNZIP's options beyond the launcher's own command lines, each checked against
// Info-ZIP's view of the same archive (unzip -v, -t, -Z).
#include <sstream>

#include "archiver_fixture.h"

namespace archiver_tests {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

class OptionsTest : public ArchiverTest {
 protected:
  void SetUp() override {
    if (Shell("zip -v >/dev/null && unzip -v >/dev/null") != 0) GTEST_SKIP() << "Info-ZIP zip/unzip not installed";
  }
  std::string InfoZip(const std::string& options, const std::string& zip) {
    std::string out;
    Shell("unzip " + options + " " + Quote(D(zip)) + " 2>&1", &out);
    return out;
  }
  // The stored names, as Info-ZIP lists them.
  std::string Names(const std::string& zip) { return InfoZip("-Z1", zip); }
  void SetTime(const std::string& relative, const char* when) {
    ASSERT_EQ(Shell("touch -d '" + std::string(when) + "' " + Quote(D(relative))), 0);
  }
};

// One member line of a listing split into its blank-separated fields.
std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

// The line of a listing whose last field is `name`.
std::vector<std::string> LineFor(const std::string& listing, const std::string& name) {
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields = Fields(line);
    if (!fields.empty() && fields.back() == name) return fields;
  }
  return {};
}

TEST_F(OptionsTest, ListingAgreesWithInfoZip) {
  WriteFile(D("src/TEXT.TXT"), std::string(5000, 'a') + SomeBytes(3000, 3));
  WriteFile(D("src/STORED.BIN"), "12345");
  Cd("D:\\SRC");
  ASSERT_EQ(Pkzip("-ex d:\\a.zip text.txt"), 0) << output();
  ASSERT_EQ(Pkzip("-e0 d:\\a.zip stored.bin"), 0) << output();
  std::string infoZip = InfoZip("-v", "a.zip");
  for (const char* tool : {"unzip", "zip"}) {
    SCOPED_TRACE(tool);
    ASSERT_EQ(std::string(tool) == "unzip" ? Pkunzip("-v d:\\a") : Pkzip("-v d:\\a"), 0) << output();
    for (const char* name : {"TEXT.TXT", "STORED.BIN"}) {
      // Ours: Length Method Size Ratio Date Time CRC-32 Attr Name; Info-ZIP: Length Method Size Cmpr
      // Date Time CRC-32 Name.
      std::vector<std::string> ours = LineFor(output(), name), theirs = LineFor(infoZip, name);
      ASSERT_EQ(ours.size(), 9u) << output();
      ASSERT_EQ(theirs.size(), 8u) << infoZip;
      EXPECT_EQ(ours[0], theirs[0]);
      EXPECT_EQ(ours[2], theirs[2]);
      EXPECT_EQ(ours[3], theirs[3]);
      EXPECT_EQ(ours[5], theirs[5]);
      EXPECT_EQ(ours[6], theirs[6]);
      EXPECT_EQ(ours[1], theirs[1] == "Defl:X" ? "DeflatX" : theirs[1] == "Stored" ? "Stored" : "?" + theirs[1]);
    }
  }
  // Patterns pick members; none matching lists nothing and says so.
  EXPECT_EQ(Pkunzip("-v d:\\a *.bin"), 0) << output();
  EXPECT_TRUE(LineFor(output(), "TEXT.TXT").empty()) << output();
  EXPECT_EQ(Pkunzip("-v d:\\a *.xyz"), 11) << output();
}

TEST_F(OptionsTest, TestFindsWhatInfoZipFinds) {
  WriteFile(D("src/ONE.DAT"), SomeBytes(20000, 5));
  WriteFile(D("src/TWO.DAT"), SomeBytes(20000, 6));
  Cd("D:\\SRC");
  ASSERT_EQ(Pkzip("-en d:\\good one.dat two.dat"), 0) << output();
  EXPECT_EQ(Pkunzip("-t d:\\good"), 0) << output();
  EXPECT_NE(output().find("Testing: ONE.DAT   OK"), std::string::npos) << output();
  EXPECT_EQ(Pkunzip("-t d:\\good d:\\src\\ two.dat"), 0) << "a target is no pattern: " << output();
  EXPECT_EQ(output().find("ONE.DAT"), std::string::npos) << output();
  EXPECT_EQ(Shell("unzip -tq " + Quote(D("good.zip")) + " >/dev/null"), 0);
  // A byte of ONE.DAT's data flipped in a copy: both testers find the fault; nothing is written.
  std::string bytes = ReadFile(D("good.zip"));
  bytes[100] = static_cast<char>(bytes[100] ^ 0x55);
  WriteFile(D("bad.zip"), bytes);
  EXPECT_EQ(Pkunzip("-t d:\\bad"), 1) << output();
  EXPECT_NE(output().find("ONE.DAT"), std::string::npos) << output();
  EXPECT_NE(output().find("Testing: TWO.DAT   OK"), std::string::npos) << output();
  EXPECT_NE(Shell("unzip -tq " + Quote(D("bad.zip")) + " >/dev/null 2>&1"), 0);
  EXPECT_EQ(Entries(D("src")), (std::vector<std::string>{"ONE.DAT", "TWO.DAT"}));
}

TEST_F(OptionsTest, NewerAndFreshenExtractOnlyNewerMembers) {
  WriteFile(D("src/OLD.TXT"), "archived old");
  WriteFile(D("src/NEW.TXT"), "archived new");
  WriteFile(D("src/ONLY.TXT"), "only in the archive");
  SetTime("src/OLD.TXT", "2001-01-01 10:00");
  SetTime("src/NEW.TXT", "2020-01-01 10:00");
  Cd("D:\\SRC");
  ASSERT_EQ(Pkzip("d:\\set *.txt"), 0) << output();
  auto prepare = [&] {
    fs::remove_all(D("out"));
    WriteFile(D("out/OLD.TXT"), "on disk, newer");
    WriteFile(D("out/NEW.TXT"), "on disk, older");
    SetTime("out/OLD.TXT", "2010-01-01 10:00");
    SetTime("out/NEW.TXT", "2010-01-01 10:00");
  };
  prepare();
  EXPECT_EQ(Pkunzip("-n d:\\set d:\\out\\"), 0) << output();
  EXPECT_EQ(ReadFile(D("out/OLD.TXT")), "on disk, newer");
  EXPECT_EQ(ReadFile(D("out/NEW.TXT")), "archived new");
  EXPECT_EQ(ReadFile(D("out/ONLY.TXT")), "only in the archive");
  prepare();
  EXPECT_EQ(Pkunzip("-f d:\\set d:\\out\\"), 0) << output();
  EXPECT_EQ(ReadFile(D("out/OLD.TXT")), "on disk, newer");
  EXPECT_EQ(ReadFile(D("out/NEW.TXT")), "archived new");
  EXPECT_FALSE(fs::exists(D("out/ONLY.TXT")));
}

TEST_F(OptionsTest, DeleteUpdateAndFreshenChangeTheMembers) {
  WriteFile(D("src/A.TXT"), "a1");
  WriteFile(D("src/B.DAT"), "b1");
  WriteFile(D("src/C.DAT"), "c1");
  for (const char* name : {"src/A.TXT", "src/B.DAT", "src/C.DAT"}) SetTime(name, "2001-01-01 10:00");
  Cd("D:\\SRC");
  ASSERT_EQ(Pkzip("d:\\set a.txt b.dat c.dat"), 0) << output();
  EXPECT_EQ(Pkzip("-d d:\\set c.dat"), 0) << output();
  EXPECT_EQ(Names("set.zip"), "A.TXT\nB.DAT\n");
  EXPECT_EQ(Pkzip("-d d:\\set *.xyz"), 12) << output();

  // A.TXT newer, B.DAT the same, NEW.TXT not in the archive.
  WriteFile(D("src/A.TXT"), "a2");
  WriteFile(D("src/NEW.TXT"), "new");
  EXPECT_EQ(Pkzip("-f d:\\set *.*"), 0) << output();
  EXPECT_EQ(Names("set.zip"), "A.TXT\nB.DAT\n");
  std::string data;
  EXPECT_EQ(Shell("unzip -p " + Quote(D("set.zip")) + " A.TXT", &data), 0);
  EXPECT_EQ(data, "a2");
  EXPECT_EQ(Pkzip("-f d:\\set *.*"), 12) << "nothing newer: " << output();
  EXPECT_EQ(Pkzip("-u d:\\set *.*"), 0) << output();
  EXPECT_EQ(Names("set.zip"), "A.TXT\nB.DAT\nC.DAT\nNEW.TXT\n");
  EXPECT_EQ(Shell("unzip -tq " + Quote(D("set.zip")) + " >/dev/null"), 0);
  EXPECT_EQ(Pkzip("-d d:\\none x"), 13) << output();
}

TEST_F(OptionsTest, RecurseWithAndWithoutPaths) {
  WriteFile(D("game/PLAY.EXE"), "p");
  WriteFile(D("game/SAVE/SAVE.000"), "s0");
  WriteFile(D("game/SAVE/OLD/SAVE.001"), "s1");
  EXPECT_EQ(Pkzip("-r -p d:\\tree d:\\game\\*.*"), 0) << output();
  EXPECT_EQ(Names("tree.zip"), "PLAY.EXE\nSAVE/SAVE.000\nSAVE/OLD/SAVE.001\n");
  // A pattern with a path picks members of that stored directory only.
  fs::copy_file(D("tree.zip"), D("cut.zip"));
  EXPECT_EQ(Pkzip("-d d:\\cut save\\old\\*.*"), 0) << output();
  EXPECT_EQ(Names("cut.zip"), "PLAY.EXE\nSAVE/SAVE.000\n");
  EXPECT_EQ(Pkzip("-r d:\\flat d:\\game\\save.*"), 0) << output();
  EXPECT_EQ(Names("flat.zip"), "SAVE.000\nSAVE.001\n");
  // And back with PKUNZIP -d.
  EXPECT_EQ(Pkunzip("-d d:\\tree d:\\back\\"), 0) << output();
  EXPECT_EQ(FilesBelow(D("back")), (std::vector<std::string>{"PLAY.EXE", "SAVE/OLD/SAVE.001", "SAVE/SAVE.000"}));
}

// Links that lead back up inside the drive (two of them: a walk that followed them would repeat the tree
// exponentially until the paths grew too long) end the walk at once, each with a note; every folder
// is searched once, for each pattern.
TEST_F(OptionsTest, RecurseSearchesEachFolderOnce) {
  WriteFile(D("game/PLAY.EXE"), "p");
  WriteFile(D("game/SUB/SAVE.000"), "s0");
  fs::create_directory_symlink("..", D("game/SUB/UP"));
  fs::create_directory_symlink("../..", D("game/SUB/TOP"));
  fs::create_directory_symlink(".", D("game/HERE"));
  EXPECT_EQ(Pkzip("-r -p d:\\loop d:\\game\\*.exe d:\\game\\*.000"), 0) << output();
  EXPECT_EQ(Names("loop.zip"), "PLAY.EXE\nSUB/SAVE.000\n");
  // SUB\TOP leads to the drive's root, above the walk: searched once, its GAME\ then known.
  for (const char* note : {"HERE/ is a directory already searched", "SUB/UP/ is a directory already searched",
                           "SUB/TOP/GAME/ is a directory already searched"})
    EXPECT_NE(output().find(note), std::string::npos) << note << "\n" << output();
}

TEST_F(OptionsTest, CompressionLevelsAsInfoZipNamesThem) {
  WriteFile(D("src/T.TXT"), std::string(20000, 'x') + SomeBytes(20000, 9));
  WriteFile(D("src/U.TXT"), std::string(9000, 'u') + SomeBytes(9000, 4));
  Cd("D:\\SRC");
  // Info-ZIP's name of a member's method and level, and ours (PKUNZIP -v).
  auto method = [&](const char* name) {
    std::vector<std::string> fields = LineFor(InfoZip("-Z", "l.zip"), name);
    return fields.size() > 5 ? fields[5] : "";
  };
  auto ours = [&](const char* name) {
    Pkunzip("-v d:\\l");
    std::vector<std::string> fields = LineFor(output(), name);
    return fields.size() > 1 ? fields[1] : "";
  };
  struct Case {
    const char* option;
    const char* method;
    const char* ours;
  };
  const Case levels[] = {{"-ex", "defX", "DeflatX"},
                         {"-en", "defN", "DeflatN"},
                         {"-ef", "defF", "DeflatF"},
                         {"-es", "defS", "DeflatS"},
                         {"-e0", "stor", "Stored"}};
  for (const Case& c : levels) {
    SCOPED_TRACE(c.option);
    fs::remove(D("l.zip"));
    ASSERT_EQ(Pkzip(std::string(c.option) + " d:\\l t.txt"), 0) << output();
    EXPECT_EQ(method("T.TXT"), c.method);
    EXPECT_EQ(ours("T.TXT"), c.ours);
  }
  // Every path that writes a member writes it at its own level, a member it keeps keeps its own.
  fs::remove(D("l.zip"));
  ASSERT_EQ(Pkzip("-ex d:\\l t.txt u.txt"), 0) << output();
  uint64_t maximal = fs::file_size(D("l.zip"));
  struct Step {
    const char* touched;  // made newer first, or nullptr
    const char* command;
    const char* t;
    const char* u;
  };
  const Step steps[] = {
      {"src/T.TXT", "-f -es d:\\l *.txt", "defS", "defX"}, {"src/T.TXT", "-u -en d:\\l *.txt", "defN", "defX"},
      {nullptr, "-a -ef d:\\l u.txt", "defN", "defF"},     {"src/U.TXT", "-u -e0 d:\\l u.txt", "defN", "stor"},
      {"src/U.TXT", "-f -ex d:\\l u.txt", "defN", "defX"}, {"src/T.TXT", "-f -es d:\\l t.txt", "defS", "defX"}};
  int hour = 10;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    if (step.touched) SetTime(step.touched, ("2030-01-01 " + std::to_string(hour++) + ":00").c_str());
    ASSERT_EQ(Pkzip(step.command), 0) << output();
    EXPECT_EQ(method("T.TXT"), step.t);
    EXPECT_EQ(method("U.TXT"), step.u);
  }
  // The data as well as the marks: super fast deflates less than maximal.
  EXPECT_GT(fs::file_size(D("l.zip")), maximal);
  EXPECT_EQ(Names("l.zip"), "T.TXT\nU.TXT\n");
  EXPECT_EQ(Shell("unzip -tq " + Quote(D("l.zip")) + " >/dev/null"), 0);
}

// An archive made by Info-ZIP with a comment and a member encrypted with a password.
TEST_F(OptionsTest, CommentAndEncryptedMembers) {
  WriteFile(D("src/OPEN.TXT"), "open");
  WriteFile(D("src/SECRET.TXT"), "secret");
  ASSERT_EQ(Shell("cd " + Quote(D("src")) +
                  " && zip -q ../c.zip OPEN.TXT && zip -q -P pass ../c.zip SECRET.TXT && "
                  "printf 'Made for the tests\\r\\n\\tsecond line\\r\\n' | zip -q -z ../c.zip"),
            0);
  EXPECT_EQ(Pkunzip("d:\\c d:\\out\\"), 1) << output();
  std::string shown = output();
  std::erase(shown, '\r');
  EXPECT_NE(shown.find("Searching ZIP: D:\\C.ZIP\nMade for the tests\n?second line\n  Extracting: OPEN.TXT"),
            std::string::npos)
      << output();
  EXPECT_NE(output().find("PKUNZIP: Warning! SECRET.TXT is encrypted: skipped"), std::string::npos) << output();
  EXPECT_EQ(Entries(D("out")), (std::vector<std::string>{"OPEN.TXT"}));
  EXPECT_EQ(Pkunzip("-t d:\\c"), 1) << output();
  EXPECT_NE(output().find("SECRET.TXT is encrypted: skipped"), std::string::npos) << output();
  EXPECT_NE(output().find("Testing: OPEN.TXT   OK"), std::string::npos) << output();
  ASSERT_EQ(Pkunzip("-v d:\\c"), 0) << output();
  EXPECT_NE(output().find("Made for the tests"), std::string::npos) << output();
  EXPECT_EQ(LineFor(output(), "*SECRET.TXT").size(), 9u) << output();
  EXPECT_EQ(LineFor(output(), "OPEN.TXT").size(), 9u) << output();
}

TEST_F(OptionsTest, UsageScreens) {
  EXPECT_EQ(Pkzip(""), 16);
  EXPECT_NE(output().find("-u  update"), std::string::npos) << output();
  EXPECT_EQ(Pkzip("-q x.zip a"), 16);
  EXPECT_NE(output().find("Usage: PKZIP"), std::string::npos) << output();
  EXPECT_EQ(Pkunzip("-q x.zip"), 10);
  EXPECT_NE(output().find("-t  test"), std::string::npos) << output();
}

}  // namespace
}  // namespace archiver_tests
