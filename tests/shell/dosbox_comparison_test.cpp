// The interpreter against DOSBox's shell, a real DOS shell written elsewhere: the same batch files run
// in both, and the files they leave behind must agree byte for byte.
//
// The batch files keep to what DOSBox 0.74 does as DOS does. The known differences from MS-DOS:
// DOSBox drops the blanks before a redirection, compares labels in full rather than on eight
// characters, lets "if exist" find directories, ends "ECHO is off" with a full stop, renames no
// wildcards and refuses "ren a.txt *.", reads on past a Ctrl-Z, joins files in binary mode, lets a
// lone quote hide a redirection, keeps batch lines longer than 127 characters, keeps the case of
// PATH, shows its own VER, and has no FOR, VOL, TRUENAME, MOVE, ATTRIB, SORT or pipes. The first
// tests avoid those forms; the table of DOS forms below runs each case in both shells where DOSBox is
// faithful, and writes down what MS-DOS leaves where it is not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>

#include "dos_tools.h"
#include "support/session_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::WriteFile;

// Every file under `folder` by its upper-case relative path, except the programs (*.COM).
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (entry.is_directory()) {
      files[name + "/"] = "";
    } else if (!name.ends_with(".COM")) {
      files[name] = test_support::ReadFile(entry.path());
    }
  }
  return files;
}

// Runs the command line in DOSBox on one copy of the folder and in our interpreter (hostdos run) on
// another, and expects the same files.
void ExpectSameAsDosbox(const fs::path& setup, const std::string& commandLine,
                        const std::function<void(const fs::path&)>& prepareOurs = {}) {
  TempDir dosbox, ours;
  fs::copy(setup, dosbox.path(), fs::copy_options::recursive);
  fs::copy(setup, ours.path(), fs::copy_options::recursive);
  if (prepareOurs) prepareOurs(ours.path());
  std::string error;
  ASSERT_TRUE(RunInDosbox(dosbox.path(), commandLine, error)) << error;
  test_support::RunResult run =
      test_support::RunHostdos({"run", "--headless", "--mount", "C=" + ours.path().string(), "--", commandLine}, 60);
  ASSERT_NE(run.status, -1) << run.err;
  std::map<std::string, std::string> expected = Tree(dosbox.path()), actual = Tree(ours.path());
  EXPECT_EQ(actual, expected) << "console:\n" << run.out << run.err;
}

TEST(DosboxComparison, BatchControlFlowAndFileCommands) {
  TempDir setup;
  fs::create_directories(setup / "SUB");
  WriteFile(setup / "SRC/A.DAT", "a data\r\n");
  WriteFile(setup / "SRC/B.DAT", "b data\r\n");
  WriteFile(setup / "SRC/C.TXT", "c text\r\n");
  WriteFile(setup / "MAIN.BAT",
            "@echo off\r\n"
            "echo start %0 %1 %2>OUT.TXT\r\n"
            "rem a remark\r\n"
            "echo.>>OUT.TXT\r\n"
            "echo with  two  blanks>>OUT.TXT\r\n"
            "  echo indented>>OUT.TXT\r\n"
            "goto skip\r\n"
            "echo skipped>>OUT.TXT\r\n"
            ":skip\r\n"
            "echo after skip>>OUT.TXT\r\n"
            "if exist OUT.TXT echo exists>>OUT.TXT\r\n"
            "if not exist NOFILE.TXT echo not exists>>OUT.TXT\r\n"
            "if exist NOFILE.TXT echo wrong>>OUT.TXT\r\n"
            "if exist SRC\\*.DAT echo wildcard exists>>OUT.TXT\r\n"
            "if exist SUB\\NUL echo sub is there>>OUT.TXT\r\n"
            "if \"%1\"==\"alpha\" echo first is alpha>>OUT.TXT\r\n"
            "if not \"%2\"==\"BETA\" echo case differs>>OUT.TXT\r\n"
            "call SUB.BAT one two\r\n"
            "echo back in main>>OUT.TXT\r\n"
            "call CHAIN.BAT\r\n"
            "echo back after chain>>OUT.TXT\r\n"
            "call NOLABEL.BAT\r\n"
            "echo back after a missing label>>OUT.TXT\r\n"
            "set COLOUR=blue\r\n"
            "echo %COLOUR% %%COLOUR%% [%UNSET%] 100%%>>OUT.TXT\r\n"
            "if exist NOFILE.TXT echo never>MADE.TXT\r\n"
            "cd SUB\r\n"
            "echo in the sub directory>HERE.TXT\r\n"
            "cd ..\r\n"
            "copy SRC\\*.DAT SUB>NUL\r\n"
            "copy SRC\\A.DAT SUB\\A2.DAT>NUL\r\n"
            "copy SRC\\C.TXT SUB\\A.DAT>NUL\r\n"
            "copy /b SRC\\A.DAT+SRC\\B.DAT JOINED.DAT>NUL\r\n"
            "del SUB\\B.DAT\r\n"
            "ren SUB\\A2.DAT A3.DAT\r\n"
            ":loop\r\n"
            "if \"%1\"==\"\" goto done\r\n"
            "echo parameter %1>>OUT.TXT\r\n"
            "shift\r\n"
            "goto loop\r\n"
            ":done\r\n"
            "LAST.BAT x\r\n"
            "echo never reached>>OUT.TXT\r\n");
  WriteFile(setup / "SUB.BAT", "echo in sub %0 [%1] [%2]>>OUT.TXT\r\n");
  WriteFile(setup / "CHAIN.BAT", "@echo off\r\nSUB.BAT chained\r\necho never in chain>>OUT.TXT\r\n");
  WriteFile(setup / "NOLABEL.BAT", "@echo off\r\ngoto missing\r\necho never after the label>>OUT.TXT\r\n");
  // Line feeds alone, and a last line without one.
  WriteFile(setup / "LAST.BAT", "echo last %1>>OUT.TXT\necho lf only>>OUT.TXT\necho no line end>>OUT.TXT");
  ExpectSameAsDosbox(setup.path(), "MAIN.BAT alpha beta gamma");
}

// GAME.BAT runs a program that rewrites it whole (the first lines keep their length), then one that
// ends with an exit code, then one that rewrites it from the offset of the next line on.
void WriteRewritingBatch(const fs::path& folder) {
  const std::string head = "@echo off\r\necho before>OUT.TXT\r\nREWRITE.COM GAME.BAT NEW.TXT 0\r\n";
  WriteFile(folder / "GAME.BAT", head + "echo old line>>OUT.TXT\r\necho old end>>OUT.TXT\r\n");
  std::string second = head +
                       "echo new line>>OUT.TXT\r\n"
                       "ERRLVL.COM 3\r\n"
                       "if errorlevel 4 echo four>>OUT.TXT\r\n"
                       "if errorlevel 3 echo three>>OUT.TXT\r\n"
                       "if not errorlevel 3 echo below three>>OUT.TXT\r\n";
  // The partial rewrite names the offset just after its own line (three digits in it).
  std::string partial = "REWRITE.COM GAME.BAT TAIL.TXT ";
  size_t offset = second.size() + partial.size() + 3 + 2;
  second += partial + std::to_string(offset) + "\r\necho not this>>OUT.TXT\r\n";
  ASSERT_EQ(second.find("echo not this"), offset);
  WriteFile(folder / "NEW.TXT", second);
  WriteFile(folder / "TAIL.TXT",
            "echo from the tail>>OUT.TXT\r\nERRLVL.COM 0\r\nif errorlevel 1 echo one>>OUT.TXT\r\n");
  fs::copy_file(AssembledCom("rewrite"), folder / "REWRITE.COM");
  fs::copy_file(AssembledCom("errlvl"), folder / "ERRLVL.COM");
}

TEST(DosboxComparison, SelfRewritingBatchWithTheDosProgram) {
  TempDir setup;
  ASSERT_FALSE(AssembledCom("rewrite").empty()) << "nasm failed";
  WriteRewritingBatch(setup.path());
  // Our interpreter runs the same .COM programs, through DOSBox as DOS programs.
  ExpectSameAsDosbox(setup.path(), "GAME.BAT");
}

TEST(DosboxComparison, SelfRewritingBatchWithAHostProgram) {
  TempDir setup;
  test_support::TrustedPrograms trusted({"C:\\REWRITE.COM", "C:\\ERRLVL.COM"});
  ASSERT_FALSE(AssembledCom("rewrite").empty()) << "nasm failed";
  WriteRewritingBatch(setup.path());
  // Here the programs are host scripts doing the same, as the launcher is a host program.
  ExpectSameAsDosbox(setup.path(), "GAME.BAT", [](const fs::path& ours) {
    fs::remove(ours / "REWRITE.COM");
    fs::remove(ours / "ERRLVL.COM");
    WriteFile(ours / "REWRITE.COM",
              "#!/bin/sh\nPATH=$HOSTDOS_HOST_PATH\nhead -c \"$3\" \"$1\" > \"$1.tmp\"\ncat \"$2\" >> \"$1.tmp\"\ncat "
              "\"$1.tmp\" > \"$1\"\n"
              "rm \"$1.tmp\"\n");
    WriteFile(ours / "ERRLVL.COM", "#!/bin/sh\nexit $1\n");
    chmod((ours / "REWRITE.COM").c_str(), 0755);
    chmod((ours / "ERRLVL.COM").c_str(), 0755);
  });
}

// One batch file, MAIN.BAT, run in a folder holding `files`. Where DOSBox differs from MS-DOS, `dos`
// holds what MS-DOS leaves in the files it names (nullopt: no such file) and only ours runs.
struct DosForm {
  const char* name;
  std::map<std::string, std::string> files;
  std::string batch;
  std::map<std::string, std::optional<std::string>> dos;
};

const std::string kLong = std::string(130, 'x');

const DosForm kDosForms[] = {
    // DOSBox joins in binary mode.
    {"copy joins in ASCII mode, /b and /a per file",
     {{"P1.TXT", "one\x1arest"}, {"P2.TXT", "two\r\n"}},
     "@echo off\r\n"
     "copy p1.txt+p2.txt j.txt>nul\r\n"
     "copy /b p1.txt+p2.txt jb.txt>nul\r\n"
     "copy p1.txt+p2.txt /b jm.txt>nul\r\n"
     "copy p1.txt /b + p2.txt /a ja.txt>nul\r\n"
     "copy p?.txt jw.txt>nul\r\n"
     "copy p1.txt one.txt>nul\r\n",
     {{"J.TXT", "onetwo\r\n\x1a"},
      {"JB.TXT",
       "one\x1arest"
       "two\r\n"},
      {"JM.TXT", "onetwo\r\n"},
      {"JA.TXT",
       "one\x1arest"
       "two\r\n\x1a"},
      {"JW.TXT", "onetwo\r\n\x1a"},
      {"ONE.TXT", "one\x1arest"}}},
    {"copy a+b appends to a",
     {{"A.TXT", "a\r\n\x1a"}, {"B.TXT", "b\r\n"}},
     "@echo off\r\ncopy a.txt+b.txt>nul\r\n",
     {{"A.TXT", "a\r\nb\r\n\x1a"}}},
    // DOSBox renames no wildcards and rejects "*.".
    {"ren to a name without an extension",
     {{"A.TXT", "a"}, {"B.TXT", "b"}, {"SUB/X.DAT", "x"}, {"SUB/Y.TXT", "y"}, {"SUB/Z", "z"}},
     "@echo off\r\nren a.txt *.\r\nren b.txt bb.\r\ncd sub\r\nren *.* *.\r\n",
     {{"A", "a"}, {"A.TXT", std::nullopt}, {"BB", "b"}, {"SUB/X", "x"}, {"SUB/Y", "y"}, {"SUB/Z", "z"}}},
    // The program's exit code 5 against levels read into one byte.
    {"if errorlevel reads its number into one byte",
     {},
     "@echo off\r\nERRLVL.COM 5\r\n"
     "if errorlevel 261 echo 261>>EL.TXT\r\n"
     "if errorlevel 262 echo 262>>EL.TXT\r\n"
     "if errorlevel 256 echo 256>>EL.TXT\r\n"
     "if not errorlevel 517 echo not 517>>EL.TXT\r\n"
     "if not errorlevel 518 echo not 518>>EL.TXT\r\n",
     {{"EL.TXT", "261\r\n256\r\nnot 518\r\n"}}},
    {"redirection on a line that starts a batch file",
     {{"SUB.BAT", "@echo off\r\necho from sub\r\necho in sub>>LOG.TXT\r\n"}},
     "@echo off\r\ncall sub.bat > OUT.TXT\r\necho after>>LOG.TXT\r\n",
     {}},
    // DOSBox lets a lone quote hide the redirection.
    {"an unmatched quote hides no redirection",
     {},
     "@echo off\r\necho \"abc > Q.TXT\r\necho \"a > b\" > R.TXT\r\n",
     {{"Q.TXT", "\"abc \r\n"}, {"R.TXT", "\"a > b\" \r\n"}, {"B\"", std::nullopt}}},
    // DOSBox keeps longer batch lines. The cut is made on the line as expanded.
    {"batch lines are cut at 127 characters",
     {},
     "@echo off\r\necho " + kLong +
         ">LOST.TXT\r\n"
         "echo " +
         std::string(127 - 5 - 9, 'y') +
         ">KEPT.TXT\r\n"
         "set V=" +
         std::string(118, 'v') +
         "\r\necho %V%>VAR.TXT\r\n"
         "echo "
         "%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%9%"
         "9%9%9%9%9%9%9%9 short>SHORT.TXT\r\n",
     {{"LOST.TXT", std::nullopt},
      {"KEPT.TXT", std::string(127 - 5 - 9, 'y') + "\r\n"},
      {"VAR", std::string(118, 'v') + "\r\n"},
      {"SHORT.TXT", " short\r\n"}}},
    {"a DOS program's input and output redirected",
     {{"IN.TXT", "abc\r\nx\x1ay\r\n"}, {"EMPTY.TXT", ""}},
     "@echo off\r\nUPCASE.COM <IN.TXT >OUT.TXT\r\nif errorlevel 7 echo seven>>OUT.TXT\r\n"
     "UPCASE.COM <EMPTY.TXT >>OUT.TXT\r\n",
     {}},
    // DOSBox has no pipes.
    {"a DOS program in a pipe",
     {{"IN.TXT", "abc\r\n"}},
     "@echo off\r\ntype IN.TXT | UPCASE.COM | sort > P.TXT\r\necho x| UPCASE.COM | UPCASE.COM > Q.TXT\r\n",
     {{"P.TXT", "ABC\r\nEND\r\n"}, {"Q.TXT", "X\r\nEND\r\nEND\r\n"}}},
    {"set keeps the blanks of the name",
     {},
     "@echo off\r\nset A = B\r\necho [%A%][%A %]>S.TXT\r\nset A =\r\necho [%A %]>>S.TXT\r\n",
     {}},
    // DOSBox has no pairwise joins, no "+,," and no pipes.
    {"copy joins pairwise, touches with +,,",
     {{"F1.TXT", "one\r\n"},
      {"F1.REF", "ref\r\n"},
      {"F2.TXT", "two\r\n"},
      {"T.BIN",
       "t\x1a"
       "bin"}},
     "@echo off\r\ncopy *.txt + *.ref *.doc>nul\r\ncopy /b t.bin +,,>nul\r\n",
     {{"F1.DOC", "one\r\nref\r\n\x1a"},
      {"F2.DOC", "two\r\n\x1a"},
      {"T.BIN",
       "t\x1a"
       "bin"}}},
    {"del *.* and choice read a piped answer",
     {{"X/A.TXT", "a"}, {"X/B", "b"}},
     "@echo off\r\necho y| del x\\*.* > nul\r\necho b| choice /c:abc > nul\r\n"
     "if errorlevel 3 echo three>C.TXT\r\nif not errorlevel 3 if errorlevel 2 echo two>C.TXT\r\n",
     {{"X/A.TXT", std::nullopt}, {"X/B", std::nullopt}, {"X/", ""}, {"C.TXT", "two\r\n"}}},
    {"copy in a batch file overwrites without a question",
     {{"A.TXT", "new\r\n"}, {"B.TXT", "old\r\n"}, {"SUB/A.TXT", "old a\r\n"}},
     "@echo off\r\ncopy a.txt b.txt>nul\r\ncopy *.txt sub>nul\r\n",
     {}},
    // DOSBox's CHOICE shows its own prompt for keys read from a file.
    {"choice reads a redirected key and shows the text with a blank before the keys",
     {{"K.TXT", "xc"}},
     "@echo off\r\nchoice /c:ync Yes, No, or Continue < K.TXT > C.TXT\r\nif errorlevel 3 echo three>>C.TXT\r\n"
     "choice \"Quoted /x\" /n /t:n,0 < NUL >> C.TXT\r\nif errorlevel 2 echo two>>C.TXT\r\n",
     {{"C.TXT",
       "Yes, No, or Continue [Y,N,C]?\a"
       "C\r\nthree\r\nQuoted /xN\r\ntwo\r\n"}}},
    {"dir /b, type and lh",
     {{"ONLY.TXT",
       "only\r\n\x1a"
       "after"},
      {"SUB/X.DAT", "x"}},
     "@echo off\r\ndir /b *.txt>D.TXT\r\ntype only.txt>T.TXT\r\nlh type sub\\x.dat>LH.TXT\r\n",
     {}},
    // DOSBox has no FOR.
    {"for over words and file names",
     {{"SUB/B.DAT", "b"}, {"SUB/A.DAT", "a"}, {"SUB/C.TXT", "c"}},
     "@echo off\r\nfor %%f in (one sub\\*.dat two) do echo [%%f]>>F.TXT\r\n"
     "for %%f in (sub\\*.dat) do copy %%f+sub\\c.txt %%f>nul\r\n",
     {{"F.TXT", "[one]\r\n[sub\\A.DAT]\r\n[sub\\B.DAT]\r\n[two]\r\n"},
      {"SUB/A.DAT", "ac\x1a"},
      {"SUB/B.DAT", "bc\x1a"}}},
    // DOSBox keeps the case of the path and shows its own version.
    {"path and ver",
     {},
     "@echo off\r\npath c:\\bin;c:\\x\r\npath>P.TXT\r\npath ;\r\npath>>P.TXT\r\nver>V.TXT\r\n",
     {{"P.TXT", "PATH=C:\\BIN;C:\\X\r\nNo Path\r\n"}, {"V.TXT", "\r\nHOSTDOS Version 6.22\r\n"}}},
    // Long names and case twins under the aliases DOSBox's own mounts give them.
    {"long names and case twins under their aliases",
     {{"longfilename.tex", "tex\r\n"},
      {"longfilename.doc", "doc\r\n"},
      {"my file.txt", "blank\r\n"},
      {"readme.txt.bak", "bak\r\n"},
      {"SAVEGAME.001", "upper\r\n"},
      {"savegame.001", "lower\r\n"},
      {"SUB/a long folder name/IN.TXT", "in\r\n"}},
     "@echo off\r\n"
     "if exist longfi~1.tex type longfi~1.tex>>T.TXT\r\nif exist longfi~2.tex type longfi~2.tex>>T.TXT\r\n"
     "if exist longfi~1.doc type longfi~1.doc>>T.TXT\r\nif exist longfi~2.doc type longfi~2.doc>>T.TXT\r\n"
     "type myfile~1.txt>>T.TXT\r\ntype readme~1.bak>>T.TXT\r\ntype savegame.001>>T.TXT\r\n"
     "type savega~1.001>>T.TXT\r\ntype sub\\alongf~1\\in.txt>>T.TXT\r\n"
     "del savega~1.001\r\nif exist longfi~1.doc ren longfi~1.doc short.doc\r\n"
     "if exist longfi~2.doc ren longfi~2.doc short.doc\r\ncopy myfile~1.txt copied.txt>nul\r\n",
     {}},
    // DOSBox shows such names as they are, UTF-8 bytes and all.
    {"names DOS cannot hold, and names in UTF-8 as code page 437",
     {{"c++.txt", "plus"}, {"caf\xc3\xa9.txt", "cafe"}},
     "@echo off\r\ntype c__~1.txt>P.TXT\r\ntype caf\x82.txt>E.TXT\r\ncopy caf\x82.txt new\x82.txt>nul\r\n",
     {{"P.TXT", "plus"}, {"E.TXT", "cafe"}, {"NEW\xc3\xa9.TXT", "cafe"}}},
    // DOSBox gives the long name the plain name's own alias, and so two files one name.
    {"an alias passes over a name that an entry has",
     {{"LONGFI~1.TEX", "plain"}, {"longfilename.tex", "long"}},
     "@echo off\r\ntype longfi~1.tex>A.TXT\r\ntype longfi~2.tex>B.TXT\r\n",
     {{"A.TXT", "plain"}, {"B.TXT", "long"}}},
};

TEST(DosboxComparison, DosForms) {
  ASSERT_FALSE(AssembledCom("errlvl").empty() || AssembledCom("upcase").empty()) << "nasm failed";
  for (const DosForm& form : kDosForms) {
    SCOPED_TRACE(form.name);
    TempDir setup;
    for (const auto& [name, bytes] : form.files) WriteFile(setup / name, bytes);
    WriteFile(setup / "MAIN.BAT", form.batch);
    fs::copy_file(AssembledCom("errlvl"), setup / "ERRLVL.COM");
    fs::copy_file(AssembledCom("upcase"), setup / "UPCASE.COM");
    if (form.dos.empty()) {
      ExpectSameAsDosbox(setup.path(), "MAIN.BAT");
      continue;
    }
    test_support::RunResult run =
        test_support::RunHostdos({"run", "--headless", "--mount", "C=" + setup.path().string(), "--", "MAIN.BAT"}, 60);
    ASSERT_NE(run.status, -1) << run.err;
    std::map<std::string, std::string> tree = Tree(setup.path());
    for (const auto& [name, expected] : form.dos) {
      auto found = tree.find(name);
      std::optional<std::string> actual =
          found == tree.end() ? std::nullopt : std::optional<std::string>(found->second);
      EXPECT_EQ(actual, expected) << name << "\nconsole:\n" << run.out << run.err;
    }
  }
}

}  // namespace
}  // namespace shell_test
