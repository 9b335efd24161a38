// REN, COPY, MOVE, DEL and ATTRIB on real files in temporary drive folders.
#include <algorithm>

#include "dos/dos_files.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

namespace dos = hostdos::dos;

uint8_t AttributesOf(const std::string& dosPath) {
  uint8_t attributes = 0xFF;
  EXPECT_EQ(dos::GetAttributes(dosPath, attributes), dos::kOk) << dosPath;
  return attributes;
}

using RenTest = ShellTest;

TEST_F(RenTest, WildcardTemplateKeepsTheExtensions) {
  WriteFile(C("SAVE/SAVEGAME.000"), "a");
  WriteFile(C("SAVE/savegame.001"), "b");
  WriteFile(C("SAVE/OTHER.TXT"), "c");
  Run("ren c:\\save\\savegame.* zantolix.*");
  EXPECT_EQ(Names(C("SAVE")), (std::vector<std::string>{"OTHER.TXT", "ZANTOLIX.000", "ZANTOLIX.001"}));
  EXPECT_EQ(ReadFile(C("SAVE/ZANTOLIX.001")), "b");
}

TEST_F(RenTest, NewNameWithTheSameDriveAndDirectoryRenamesInPlace) {
  // The after-game restore renames with the full path repeated in the new name.
  WriteFile(C("HH/ZANTOLIX.000"), "a");
  WriteFile(C("HH/ZANTOLIX.001"), "b");
  Run("ren c:\\hh\\zantolix.* c:\\hh\\savegame.* | sort > nul");
  EXPECT_EQ(Names(C("HH")), (std::vector<std::string>{"SAVEGAME.000", "SAVEGAME.001"}));
  // Relative to the current directory and with the drive alone, too.
  Run("cd hh");
  Run("ren savegame.000 c:new.000");
  Run("ren c:\\hh\\savegame.001 ..\\hh\\new.001");
  EXPECT_EQ(Names(C("HH")), (std::vector<std::string>{"NEW.000", "NEW.001"}));
}

TEST_F(RenTest, NewNameInAnotherDirectoryIsRefused) {
  WriteFile(C("HH/A.TXT"), "a");
  fs::create_directories(C("OTHER"));
  Run("ren c:\\hh\\a.txt c:\\other\\b.txt > c:\\out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Invalid parameter\r\n");
  EXPECT_EQ(Names(C("HH")), (std::vector<std::string>{"A.TXT"}));
  EXPECT_TRUE(fs::is_empty(C("OTHER")));
}

TEST_F(RenTest, HiddenFilesAreNotRenamedAndAnExistingNameStops) {
  WriteFile(C("A.1"), "");
  WriteFile(C("B.1"), "");
  WriteFile(C("H.1"), "");
  WriteFile(C("B.2"), "");
  ASSERT_EQ(dos::SetAttributes("C:\\H.1", dos::kHidden), dos::kOk);
  Run("ren *.1 *.2 > out.txt");
  // A.1 goes first; B.2 exists, so B.1 stays and the renaming stops.
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Duplicate file name or file not found\r\n");
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"A.2", "B.1", "B.2", "H.1", "OUT.TXT"}));
}

TEST_F(RenTest, NoMatchSaysDuplicateOrNotFound) {
  Run("rename nothing.* x.* > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Duplicate file name or file not found\r\n");
}

using CopyTest = ShellTest;

TEST_F(CopyTest, WildcardsIntoADirectoryOverwriteWithoutAsking) {
  WriteFile(C("SRC/A.DAT"), "new a");
  WriteFile(C("SRC/B.DAT"), "new b");
  WriteFile(C("SRC/C.TXT"), "c");
  WriteFile(C("SRC/H.DAT"), "hidden");
  ASSERT_EQ(dos::SetAttributes("C:\\SRC\\H.DAT", dos::kHidden), dos::kOk);
  WriteFile(D("GAME/A.DAT"), "old a");
  Run("copy c:\\src\\*.dat d:\\game > c:\\out.txt");
  EXPECT_EQ(Names(D("GAME")), (std::vector<std::string>{"A.DAT", "B.DAT"}));
  EXPECT_EQ(ReadFile(D("GAME/A.DAT")), "new a");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "C:\\SRC\\A.DAT\r\nC:\\SRC\\B.DAT\r\n        2 file(s) copied\r\n");
  // With a trailing backslash, onto a drive, and with a rename template.
  Run("copy c:\\src\\c.txt d:\\game\\");
  Run("d:");
  Run("copy c:\\src\\c.txt d:");
  Run("copy c:\\src\\*.dat *.bak");
  EXPECT_EQ(Names(D("GAME")), (std::vector<std::string>{"A.DAT", "B.DAT", "C.TXT"}));
  EXPECT_EQ(Names(D()), (std::vector<std::string>{"A.BAK", "B.BAK", "C.TXT", "GAME"}));
}

TEST_F(CopyTest, WildcardSourceOntoOneFileJoinsThem) {
  WriteFile(C("A.TXT"), "one\r\n");
  WriteFile(C("B.TXT"), "two\r\n");
  // Joined in ASCII mode: one Ctrl-Z at the end.
  Run("copy *.txt all.dat > nul");
  EXPECT_EQ(ReadFile(C("ALL.DAT")), "one\r\ntwo\r\n\x1a");
  Run("copy a.txt+b.txt+a.txt ab.dat > nul");
  EXPECT_EQ(ReadFile(C("AB.DAT")), "one\r\ntwo\r\none\r\n\x1a");
}

// Plus signs without files once ended the interpreter; they are a syntax error or copy nothing.
TEST_F(CopyTest, PlusSignsWithoutFilesAreRejected) {
  WriteFile(C("A.TXT"), "one\r\n");
  for (const char* line : {"copy +", "copy ++", "copy + +", "copy a.txt+", "copy +a.txt"}) {
    SCOPED_TRACE(line);
    Run(std::string(line) + " > out.txt");
    EXPECT_NE(ReadFile(C("OUT.TXT")), "");
  }
  EXPECT_EQ(ReadFile(C("A.TXT")), "one\r\n");
}

// A copy onto a file is written whole first: when it cannot take the destination's place (here the
// destination is read-only) the destination keeps its content and no partial file stays behind.
TEST_F(CopyTest, ACopyThatCannotReplaceItsDestinationLeavesIt) {
  WriteFile(C("A.TXT"), "new");
  WriteFile(C("RO.TXT"), "kept");
  ASSERT_EQ(dos::SetAttributes("C:\\RO.TXT", dos::kReadOnly), dos::kOk);
  Run("copy a.txt ro.txt > nul");
  EXPECT_EQ(ReadFile(C("RO.TXT")), "kept");
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"A.TXT", "RO.TXT"}));
  Run("copy a.txt b.txt > nul");
  EXPECT_EQ(ReadFile(C("B.TXT")), "new");
}

TEST_F(CopyTest, SingleFileKeepsItsTimeAndCannotCopyOntoItself) {
  WriteFile(C("A.TXT"), "a");
  fs::last_write_time(C("A.TXT"), fs::file_time_type::clock::now() - std::chrono::hours(48));
  Run("copy a.txt d:\\b.txt > nul");
  EXPECT_EQ(ReadFile(D("B.TXT")), "a");
  EXPECT_EQ(fs::last_write_time(FindNoCase(D("B.TXT"))), fs::last_write_time(C("A.TXT")));
  Run("copy a.txt c:\\ > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "File cannot be copied onto itself\r\n        0 file(s) copied\r\n");
  Run("copy nothing.txt d:\\ > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "File not found - nothing.txt\r\n        0 file(s) copied\r\n");
}

using MoveTest = ShellTest;

TEST_F(MoveTest, WildcardSetIntoADirectoryOverwrites) {
  WriteFile(C("V/SAVEGAME.000"), "new 0");
  WriteFile(C("V/SAVEGAME.001"), "new 1");
  WriteFile(C("V/KEEP.TXT"), "k");
  WriteFile(C("GDI/SAVEGAME.000"), "old 0");
  Run("move c:\\v\\savegame.* c:\\gdi > out.txt");
  EXPECT_EQ(Names(C("V")), (std::vector<std::string>{"KEEP.TXT"}));
  EXPECT_EQ(Names(C("GDI")), (std::vector<std::string>{"SAVEGAME.000", "SAVEGAME.001"}));
  EXPECT_EQ(ReadFile(C("GDI/SAVEGAME.000")), "new 0");
  EXPECT_EQ(ReadFile(C("OUT.TXT")),
            "c:\\v\\savegame.000 => c:\\gdi\\savegame.000 [ok]\r\n"
            "c:\\v\\savegame.001 => c:\\gdi\\savegame.001 [ok]\r\n");
}

TEST_F(MoveTest, OntoAnotherDriveAndOntoAName) {
  WriteFile(C("HALLFAME.DAT"), "fame");
  Run("move c:\\hallfame.dat d:\\ > nul");
  EXPECT_FALSE(Exists(C("HALLFAME.DAT")));
  EXPECT_EQ(ReadFile(D("HALLFAME.DAT")), "fame");
  WriteFile(D("OTHER.DAT"), "x");
  Run("move d:\\hallfame.dat d:\\other.dat > nul");
  EXPECT_EQ(Names(D()), (std::vector<std::string>{"OTHER.DAT"}));
  EXPECT_EQ(ReadFile(D("OTHER.DAT")), "fame");
}

TEST_F(MoveTest, SeveralFilesOntoOneFileIsRefused) {
  WriteFile(C("A.TXT"), "a");
  WriteFile(C("B.TXT"), "b");
  Run("move *.txt c.txt > out.dat");
  EXPECT_EQ(ReadFile(C("OUT.DAT")), "Cannot move multiple files to a single file\r\n");
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"A.TXT", "B.TXT", "OUT.DAT"}));
}

// MOVE asks as COPY does before it replaces a file: at the command line (one key from the keyboard
// or the redirected input), not in a batch file, as /Y, /-Y and COPYCMD say; No keeps both files.
TEST_F(MoveTest, OverwriteQuestionAsMsDos622) {
  struct Case {
    const char* copycmd;  // nullptr: unset
    const char* line;     // run with its output to OUT.TXT
    const char* answers;  // ANSWERS.TXT
    bool moved;
    const char* out;
  };
  const char* ok = "c:\\a.txt => c:\\b.txt [ok]\r\n";
  const Case cases[] = {
      {nullptr, "move a.txt b.txt < answers.txt", "xn", false, "Overwrite c:\\b.txt (Yes/No/All)?n\r\n"},
      {nullptr, "move a.txt b.txt < answers.txt", "y", true,
       "Overwrite c:\\b.txt (Yes/No/All)?y\r\nc:\\a.txt => c:\\b.txt [ok]\r\n"},
      {nullptr, "move a.txt b.txt < nul", "", false, "Overwrite c:\\b.txt (Yes/No/All)?\r\n"},
      {nullptr, "move /y a.txt b.txt < answers.txt", "n", true, ok},
      {"/Y", "move a.txt b.txt < answers.txt", "n", true, ok},
      {"/Y", "move /-y a.txt b.txt < answers.txt", "n", false, "Overwrite c:\\b.txt (Yes/No/All)?n\r\n"},
      {nullptr, "t.bat", "n", true, ok},
      {"/-Y", "t.bat", "n", false, "Overwrite c:\\b.txt (Yes/No/All)?n\r\n"},
      // Output redirected, the keyboard to answer: nobody sees the question.
      {nullptr, "move a.txt b.txt", "", true, ok},
      {nullptr, "move /-y a.txt b.txt", "", false, "Overwrite c:\\b.txt (Yes/No/All)?\r\n"},
  };
  WriteFile(C("T.BAT"), "@move a.txt b.txt < answers.txt\r\n");
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.line) + (test.copycmd ? std::string(" COPYCMD=") + test.copycmd : ""));
    RunOverB(test.copycmd, test.line, test.answers);
    EXPECT_EQ(ReadFile(C("B.TXT")), test.moved ? "new" : "old");
    EXPECT_EQ(Exists(C("A.TXT")), !test.moved);
    EXPECT_EQ(ReadFile(C("OUT.TXT")), test.out);
  }
  // From the keyboard, file by file: No for A.DAT, then All for the rest.
  for (const char* name : {"A.DAT", "B.DAT", "C.DAT"}) WriteFile(C("SRC") / name, "new");
  for (const char* name : {"A.DAT", "C.DAT"}) WriteFile(C("DEST") / name, "old");
  session_.QueueKeys("na");
  Run("move src\\*.dat dest");
  EXPECT_EQ(Names(C("SRC")), (std::vector<std::string>{"A.DAT"}));
  EXPECT_EQ(ReadFile(C("DEST/A.DAT")), "old");
  EXPECT_EQ(ReadFile(C("DEST/C.DAT")), "new");
}

// When an existing destination is overwritten: the question at the command line (answered by the
// keyboard or the redirected input, one key), none in a batch file, /Y and /-Y, also from COPYCMD.
TEST_F(CopyTest, OverwriteQuestionAsMsDos622) {
  struct Case {
    const char* copycmd;  // nullptr: unset
    const char* line;     // run with its output to OUT.TXT
    const char* answers;  // ANSWERS.TXT
    const char* b;        // B.TXT afterwards
    const char* out;
  };
  const Case cases[] = {
      {nullptr, "copy a.txt b.txt < answers.txt", "xn", "old",
       "Overwrite C:\\B.TXT (Yes/No/All)?n\r\n        0 file(s) copied\r\n"},
      {nullptr, "copy a.txt b.txt < answers.txt", "Y", "new",
       "Overwrite C:\\B.TXT (Yes/No/All)?Y\r\n        1 file(s) copied\r\n"},
      {nullptr, "copy a.txt b.txt < nul", "", "old",
       "Overwrite C:\\B.TXT (Yes/No/All)?\r\n        0 file(s) copied\r\n"},
      {nullptr, "copy /y a.txt b.txt < answers.txt", "n", "new", "        1 file(s) copied\r\n"},
      {"/Y", "copy a.txt b.txt < answers.txt", "n", "new", "        1 file(s) copied\r\n"},
      {"/Y", "copy /-y a.txt b.txt < answers.txt", "n", "old",
       "Overwrite C:\\B.TXT (Yes/No/All)?n\r\n        0 file(s) copied\r\n"},
      {"/-Y", "copy a.txt /y b.txt < answers.txt", "n", "new", "        1 file(s) copied\r\n"},
      // Joined files ask for their destination once, unless it is one of them.
      {nullptr, "copy a.txt+a.txt b.txt < answers.txt", "n", "old",
       "C:\\A.TXT\r\nOverwrite C:\\B.TXT (Yes/No/All)?n\r\n        0 file(s) copied\r\n"},
      {nullptr, "copy b.txt+a.txt < answers.txt", "n", "oldnew\x1a",
       "C:\\B.TXT\r\nC:\\A.TXT\r\n        1 file(s) copied\r\n"},
      // In a batch file: overwritten without a question, unless /-Y asks for one.
      {nullptr, "t.bat", "n", "new", "        1 file(s) copied\r\n"},
      {"/-Y", "t.bat", "n", "old", "Overwrite C:\\B.TXT (Yes/No/All)?n\r\n        0 file(s) copied\r\n"},
      // Output redirected, the keyboard to answer: nobody sees the question, so the default overwrites
      // and /-Y keeps the file.
      {nullptr, "copy a.txt b.txt", "", "new", "        1 file(s) copied\r\n"},
      {nullptr, "copy /-y a.txt b.txt", "", "old", "Overwrite C:\\B.TXT (Yes/No/All)?\r\n        0 file(s) copied\r\n"},
  };
  WriteFile(C("T.BAT"), "@copy a.txt b.txt < answers.txt\r\n");
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.line) + (test.copycmd ? std::string(" COPYCMD=") + test.copycmd : ""));
    RunOverB(test.copycmd, test.line, test.answers);
    EXPECT_EQ(ReadFile(C("B.TXT")), test.b);
    EXPECT_EQ(ReadFile(C("OUT.TXT")), test.out);
  }
}

TEST_F(CopyTest, OverwriteQuestionForEachFileAndAllFromTheKeyboard) {
  for (const char* name : {"A.DAT", "B.DAT", "C.DAT", "D.DAT"}) WriteFile(C("SRC") / name, "new");
  for (const char* name : {"A.DAT", "B.DAT", "D.DAT"}) WriteFile(C("DEST") / name, "old");
  // "x" is not taken; No for A.DAT, then All: B.DAT and D.DAT without a further question.
  session_.QueueKeys("xna");
  Run("copy src\\*.dat dest");
  EXPECT_EQ(ReadFile(C("DEST/A.DAT")), "old");
  for (const char* name : {"B.DAT", "C.DAT", "D.DAT"}) EXPECT_EQ(ReadFile(C("DEST") / name), "new") << name;
  std::vector<std::string> screen = session_.ScreenLines();
  auto line = std::find(screen.begin(), screen.end(), "C:\\SRC\\A.DAT");
  ASSERT_NE(line, screen.end());
  EXPECT_EQ(std::vector<std::string>(line, line + 7),
            (std::vector<std::string>{"C:\\SRC\\A.DAT", "Overwrite C:\\DEST\\A.DAT (Yes/No/All)?n", "C:\\SRC\\B.DAT",
                                      "Overwrite C:\\DEST\\B.DAT (Yes/No/All)?a", "C:\\SRC\\C.DAT", "C:\\SRC\\D.DAT",
                                      "        3 file(s) copied"}));
}

// "copy /b f +,," gives the file the time of now and keeps its bytes; without /b it is also joined
// in ASCII mode onto itself.
TEST_F(CopyTest, PlusCommaCommaTouchesTheFile) {
  WriteFile(C("F.BIN"), std::string("bin\x1a\0data", 9));
  WriteFile(C("G.TXT"), "text\x1arest");
  auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(C("F.BIN"), old);
  fs::last_write_time(C("G.TXT"), old);
  Run("copy /b f.bin +,, > out.txt");
  EXPECT_EQ(ReadFile(C("F.BIN")), std::string("bin\x1a\0data", 9));
  EXPECT_GT(fs::last_write_time(C("F.BIN")), old + std::chrono::hours(47));
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "        1 file(s) copied\r\n");
  Run("copy g.txt+,, > out.txt");
  EXPECT_EQ(ReadFile(C("G.TXT")), "text\x1a");
  EXPECT_GT(fs::last_write_time(C("G.TXT")), old + std::chrono::hours(47));
  Run("copy /b missing.txt +,, > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "File not found - missing.txt\r\n        0 file(s) copied\r\n");
}

TEST_F(CopyTest, WildcardSourcesJoinPairwise) {
  WriteFile(C("F1.TXT"), "one\r\n");
  WriteFile(C("F1.REF"), "ref one\r\n");
  WriteFile(C("F2.TXT"),
            "two\x1a"
            "cut");
  WriteFile(C("F3.REF"), "no text\r\n");
  Run("copy *.txt + *.ref *.doc > d:\\out.txt");
  EXPECT_EQ(ReadFile(C("F1.DOC")), "one\r\nref one\r\n\x1a");
  EXPECT_EQ(ReadFile(C("F2.DOC")), "two\x1a");
  EXPECT_FALSE(Exists(C("F3.DOC")));
  EXPECT_EQ(ReadFile(D("OUT.TXT")), "C:\\F1.TXT\r\nC:\\F1.REF\r\nC:\\F2.TXT\r\n        2 file(s) copied\r\n");
}

using DelTest = ShellTest;

TEST_F(DelTest, HiddenSystemAndReadOnlyFilesStay) {
  for (const char* name : {"A.SID", "H.SID", "S.SID", "R.SID"}) WriteFile(C(name), "");
  ASSERT_EQ(dos::SetAttributes("C:\\H.SID", dos::kHidden), dos::kOk);
  ASSERT_EQ(dos::SetAttributes("C:\\S.SID", dos::kSystem), dos::kOk);
  ASSERT_EQ(dos::SetAttributes("C:\\R.SID", dos::kReadOnly), dos::kOk);
  Run("del *.sid > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "");
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"H.SID", "OUT.TXT", "R.SID", "S.SID"}));
  Run("del r.sid > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Access denied\r\n");
  Run("del nothing.* > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "File not found\r\n");
}

TEST_F(DelTest, TheLaunchersTwoStepsRemoveHiddenAndReadOnlyMarkers) {
  WriteFile(C("HH/GDAT.3"), "");
  WriteFile(C("HH/GDAT.4"), "");
  WriteFile(C("HH/GAME.DAT"), "keep");
  ASSERT_EQ(dos::SetAttributes("C:\\HH\\GDAT.3", dos::kHidden), dos::kOk);
  ASSERT_EQ(dos::SetAttributes("C:\\HH\\GDAT.4", dos::kHidden | dos::kReadOnly), dos::kOk);
  Run("attrib -h -r c:\\hh\\gdat.*");
  Run("del c:\\hh\\gdat.* | sort > nul");
  EXPECT_EQ(Names(C("HH")), (std::vector<std::string>{"GAME.DAT"}));
}

TEST_F(DelTest, AllFilesAsksAndAnswersFromStandardInput) {
  WriteFile(C("X/A.TXT"), "");
  WriteFile(C("X/B"), "");
  WriteFile(C("NO.TXT"), "n\r\n");
  WriteFile(C("MAYBE.TXT"), "maybe\r\n\r\nNo\r\n");
  WriteFile(C("YES.TXT"), "y\r\n");
  // Inside a pipe with the keyboard to answer, nobody sees the question: no, without waiting.
  Run("del c:\\x\\*.* | sort > nul");
  EXPECT_EQ(Names(C("X")), (std::vector<std::string>{"A.TXT", "B"}));
  Run("del c:\\x < no.txt");
  EXPECT_EQ(Names(C("X")), (std::vector<std::string>{"A.TXT", "B"}));
  // The question comes again until the answer is yes or no; the end of the input is no.
  Run("del c:\\x\\*.* < maybe.txt > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")),
            "All files in directory will be deleted!\r\nAre you sure (Y/N)?maybe\r\n"
            "Are you sure (Y/N)?\r\nAre you sure (Y/N)?No\r\n");
  Run("del c:\\x\\*.* < nul");
  EXPECT_EQ(Names(C("X")), (std::vector<std::string>{"A.TXT", "B"}));
  // A piped answer is read, whatever the output's redirection.
  Run("echo y| del c:\\x\\*.* > nul");
  EXPECT_TRUE(fs::is_empty(C("X")));
  WriteFile(C("X/A.TXT"), "");
  Run("del c:\\x\\????????.??? < yes.txt");
  EXPECT_TRUE(fs::is_empty(C("X")));
  // From the keyboard, as typed: a line ended by Enter, Backspace taking back a key.
  WriteFile(C("X/A.TXT"), "");
  session_.QueueKeys("n\by\r");
  Run("del c:\\x\\*.*");
  EXPECT_TRUE(fs::is_empty(C("X")));
}

// /P asks for each file and takes one key, Y or N in any case (others are not taken), from the
// redirected input or the keyboard; the end of the input keeps the rest, Ctrl+C ends the command.
TEST_F(DelTest, PromptTakesOneKeyForEachFile) {
  struct Case {
    const char* answers;  // ANSWERS.TXT
    std::vector<std::string> left;
    const char* out;
  };
  const Case cases[] = {
      {"xYn", {"B.TXT"}, "C:\\X\\A.TXT,    Delete (Y/N)?Y\r\nC:\\X\\B.TXT,    Delete (Y/N)?n\r\n"},
      {"y", {"B.TXT"}, "C:\\X\\A.TXT,    Delete (Y/N)?y\r\nC:\\X\\B.TXT,    Delete (Y/N)?\r\n"},
      {"\x03y", {"A.TXT", "B.TXT"}, "C:\\X\\A.TXT,    Delete (Y/N)?^C\r\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.answers);
    WriteFile(C("X/A.TXT"), "");
    WriteFile(C("X/B.TXT"), "");
    WriteFile(C("ANSWERS.TXT"), test.answers);
    Run("del /p c:\\x\\*.txt < answers.txt > out.txt");
    EXPECT_EQ(Names(C("X")), test.left);
    EXPECT_EQ(ReadFile(C("OUT.TXT")), test.out);
  }
  // From the keyboard: "n" then "y" answer the two questions, no Enter needed.
  session_.QueueKeys("ny");
  Run("del /p c:\\x\\*.txt");
  EXPECT_EQ(Names(C("X")), (std::vector<std::string>{"A.TXT"}));
}

using AttribTest = ShellTest;

TEST_F(AttribTest, SetsAndClearsWithWildcardsAndListsEveryFile) {
  WriteFile(C("M/GDI.SID"), "");
  WriteFile(C("M/NOD.SID"), "");
  WriteFile(C("M/README"), "");
  Run("attrib +h +r c:\\m\\*.sid");
  EXPECT_EQ(AttributesOf("C:\\M\\GDI.SID") & 0x27, dos::kHidden | dos::kReadOnly | dos::kArchive);
  Run("attrib -a +s c:\\m\\readme");
  Run("attrib -r c:\\m\\nod.sid");
  Run("attrib c:\\m\\*.* > c:\\list.txt");
  EXPECT_EQ(ReadFile(C("LIST.TXT")),
            "A   HR     C:\\M\\GDI.SID\r\n"
            "A   H      C:\\M\\NOD.SID\r\n"
            "   S       C:\\M\\README\r\n");
  Run("attrib -h -s -r -a c:\\m\\*.*");
  Run("attrib c:\\m > c:\\list.txt");
  EXPECT_EQ(ReadFile(C("LIST.TXT")), "File not found - C:\\M\r\n");
  Run("attrib c:\\m\\ > c:\\list.txt");
  EXPECT_EQ(ReadFile(C("LIST.TXT")),
            "           C:\\M\\GDI.SID\r\n"
            "           C:\\M\\NOD.SID\r\n"
            "           C:\\M\\README\r\n");
}

}  // namespace
}  // namespace shell_test
