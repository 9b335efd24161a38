// The security boundary: whatever an archive holds, PKUNZIP writes only inside its target directory.
#include "archiver_fixture.h"

namespace archiver_tests {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

class MemberSafetyTest : public ArchiverTest {
 protected:
  // Every file below the folder that holds the drive, apart from the drive's "in" folder.
  std::vector<std::string> FilesOutsideTarget() {
    std::vector<std::string> files;
    for (const std::string& file : FilesBelow(outside())) {
      if (file.rfind("d/in/", 0) != 0 && file.rfind("d/out/", 0) != 0) files.push_back(file);
    }
    return files;
  }
};

TEST_F(MemberSafetyTest, MembersWhosePathsLeaveTheTargetLandUnderTheirNameOrAreRefused) {
  const std::string absolute = (outside() / "ABS.TXT").string();
  Members members = {
      {"../UP.TXT", "x"},      {"..\\BACK.TXT", "x"}, {"SUB/../../SUBUP.TXT", "x"},   {"../../ROOTUP.TXT", "x"},
      {absolute, "x"},         {"/ROOT.TXT", "x"},    {"\\DOSROOT.TXT", "x"},         {"C:\\DRIVE.TXT", "x"},
      {"C:DRIVEREL.TXT", "x"}, {"D:/OTHER.TXT", "x"}, {"SUB\\..\\..\\BSUP.TXT", "x"}, {"GOOD.TXT", "good"},
      {"./DOT.TXT", "dot"},
  };
  Mount('C', outside() / "c");  // so that a drive letter in a name would have somewhere to go
  MakeZip(D("in/evil.zip"), members);
  // Without -d the paths are dropped: every member lands in the target under its name alone.
  for (const char* tail : {"d:\\in\\evil d:\\out\\", "-o d:\\in\\evil d:\\out\\"}) {
    SCOPED_TRACE(tail);
    fs::remove_all(D("out"));
    EXPECT_EQ(Pkunzip(tail), 0) << output();
    EXPECT_EQ(FilesBelow(D("out")),
              (std::vector<std::string>{"ABS.TXT", "BACK.TXT", "BSUP.TXT", "DOSROOT.TXT", "DOT.TXT", "DRIVE.TXT",
                                        "DRIVEREL.TXT", "GOOD.TXT", "OTHER.TXT", "ROOT.TXT", "ROOTUP.TXT", "SUBUP.TXT",
                                        "UP.TXT"}));
    EXPECT_EQ(FilesOutsideTarget(), std::vector<std::string>{}) << output();
  }
  // With -d the stored paths count, and those leading out are refused.
  fs::remove_all(D("out"));
  EXPECT_EQ(Pkunzip("-d -o d:\\in\\evil d:\\out\\"), 1) << output();
  EXPECT_EQ(FilesBelow(D("out")), (std::vector<std::string>{"DOT.TXT", "GOOD.TXT"}));
  EXPECT_EQ(FilesOutsideTarget(), std::vector<std::string>{}) << output();
}

TEST_F(MemberSafetyTest, ALinkInTheTargetIsReplacedNeverWrittenThrough) {
  WriteFile(outside() / "secret.dat", "outside the drive");
  WriteFile(D("inside.dat"), "elsewhere on the drive");
  fs::create_directories(D("out"));
  fs::create_symlink(outside() / "secret.dat", D("out/GAME.DAT"));
  fs::create_symlink(D("inside.dat"), D("out/MIX.DAT"));
  MakeZip(D("in/g.zip"), {{"GAME.DAT", "from the archive"}, {"MIX.DAT", "mix"}});
  EXPECT_EQ(Pkunzip("-o d:\\in\\g d:\\out\\"), 0) << output();
  EXPECT_EQ(ReadFile(outside() / "secret.dat"), "outside the drive");
  EXPECT_EQ(ReadFile(D("inside.dat")), "elsewhere on the drive");
  EXPECT_FALSE(fs::is_symlink(D("out/GAME.DAT")));
  EXPECT_EQ(ReadFile(D("out/GAME.DAT")), "from the archive");
  EXPECT_EQ(ReadFile(D("out/MIX.DAT")), "mix");
}

TEST_F(MemberSafetyTest, ATargetDirectoryThatLinksOutOfTheDriveIsNotUsed) {
  fs::create_directories(outside() / "elsewhere");
  fs::create_symlink(outside() / "elsewhere", D("link"));
  MakeZip(D("in/g.zip"), {{"GAME.DAT", "x"}});
  EXPECT_NE(Pkunzip("d:\\in\\g d:\\link\\"), 0) << output();
  EXPECT_NE(Pkunzip("d:\\in\\g d:\\link\\sub\\"), 0) << output();
  EXPECT_EQ(FilesBelow(outside() / "elsewhere"), std::vector<std::string>{});
}

TEST_F(MemberSafetyTest, AnArchiveThatLinksOutOfTheDriveIsNeitherReadNorReplaced) {
  MakeZip(outside() / "foreign.zip", {{"SECRET.TXT", "outside"}});
  fs::create_symlink(outside() / "foreign.zip", D("game.zip"));
  WriteFile(D("game.dat"), "data");
  EXPECT_EQ(Pkunzip("game d:\\out\\"), 9) << output();
  EXPECT_NE(Pkzip("-ex game game.dat"), 0) << output();
  EXPECT_EQ(ReadZip(outside() / "foreign.zip"), (Members{{"SECRET.TXT", "outside"}}));
  EXPECT_TRUE(fs::is_symlink(D("game.zip")));
  EXPECT_EQ(ReadFile(D("game.dat")), "data");
}

TEST_F(MemberSafetyTest, MembersNamedAsDevicesAreSkippedNotMadeHostFiles) {
  MakeZip(D("in/devices.zip"), {{"CON", "x"},
                                {"PRN", "x"},
                                {"AUX.DAT", "x"},
                                {"nul.txt", "x"},
                                {"CLOCK$", "x"},
                                {"COM1/INSIDE.TXT", "x"},
                                {"LPT2.", "x"},
                                {"GOOD.TXT", "good"}});
  EXPECT_EQ(Pkunzip("-d d:\\in\\devices d:\\out\\"), 1) << output();
  EXPECT_EQ(Entries(D("out")), std::vector<std::string>{"GOOD.TXT"});
  EXPECT_NE(output().find("Skipped AUX.DAT"), std::string::npos) << output();
}

// Each folder of a member is looked up or made once, stepping down from the one above: a member 400
// folders deep unpacks at once (a walk from the root for every level would take minutes).
TEST_F(MemberSafetyTest, DeepFoldersUnpackStepByStep) {
  std::string deep;
  for (int level = 0; level < 400; ++level) deep += "D" + std::to_string(level % 10) + "/";
  MakeZip(D("in/deep.zip"), {{deep + "A.TXT", "a"}, {deep + "B.TXT", "b"}, {"TOP.TXT", "top"}});
  EXPECT_EQ(Pkunzip("-d d:\\in\\deep d:\\out\\"), 0) << output();
  EXPECT_EQ(ReadFile(D("out/" + deep + "A.TXT")), "a");
  EXPECT_EQ(ReadFile(D("out/" + deep + "B.TXT")), "b");
  EXPECT_EQ(ReadFile(D("out/TOP.TXT")), "top");
}

}  // namespace
}  // namespace archiver_tests
