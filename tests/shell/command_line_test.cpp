// Taking command lines apart: pipes, redirections, the command word and its parameters.
#include "command_line.h"

#include <gtest/gtest.h>

#include "command_table.h"

namespace shell {
namespace {

TEST(CommandLineParse, PipeIntoSortToNul) {
  // The flag starts out as the wrong answer, so the test also shows that the parser clears it on
  // success.
  bool error = true;
  std::vector<PipeStage> stages = ParsePipeline("ren c:\\dir\\zantolix.* c:\\dir\\savegame.* | sort > nul", error);
  ASSERT_FALSE(error);
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0].command, "ren c:\\dir\\zantolix.* c:\\dir\\savegame.* ");
  EXPECT_TRUE(stages[0].redirection.output.empty());
  // Blanks around a command are kept in its stage, hence the Trim, while the file name of a
  // redirection comes without them.
  EXPECT_EQ(Trim(stages[1].command), "sort");
  EXPECT_EQ(stages[1].redirection.output, "nul");
  EXPECT_FALSE(stages[1].redirection.append);
}

// The second output replaces the first together with its mode: >>b.txt wins over >a.txt, so the
// stage appends.
TEST(CommandLineParse, RedirectionsAnywhereAndLastWins) {
  bool error = true;
  std::vector<PipeStage> stages = ParsePipeline(">a.txt echo hi>>b.txt <in.txt there", error);
  ASSERT_FALSE(error);
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].command, " echo hi  there");  // the blanks around a redirection stay
  EXPECT_EQ(stages[0].redirection.output, "b.txt");
  EXPECT_TRUE(stages[0].redirection.append);
  EXPECT_EQ(stages[0].redirection.input, "in.txt");
}

// DOS has no special use for these two characters. Treating & as a separator would tear the
// program name h&h.exe apart.
TEST(CommandLineParse, AmpersandAndCaretAreNameCharacters) {
  bool error = true;
  std::vector<PipeStage> stages = ParsePipeline("h&h.exe -cd^x a&b", error);
  ASSERT_FALSE(error);
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].command, "h&h.exe -cd^x a&b");
}

// The > inside the quotes stays in the command along with the quotes themselves; the one after
// them is a redirection.
TEST(CommandLineParse, OperatorsInsideQuotesAreText) {
  bool error = true;
  std::vector<PipeStage> stages = ParsePipeline("echo \"a|b>c\" > out.txt", error);
  ASSERT_FALSE(error);
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].command, "echo \"a|b>c\" ");
  EXPECT_EQ(stages[0].redirection.output, "out.txt");
}

// A name made only of blanks counts as missing, and a stage may not be empty at the start, in the
// middle or at the end. No partial list comes back with the error.
TEST(CommandLineParse, MissingFileNameOrEmptyStageIsAnError) {
  for (const char* line : {"echo >", "echo hi |", "| sort", "sort <  ", "a || b"}) {
    bool error = false;
    EXPECT_TRUE(ParsePipeline(line, error).empty()) << line;
    EXPECT_TRUE(error) << line;
  }
}

// "echo." and "cd.." split at the dot because the part before it is an internal command.
// "zantolix" is none, so its dot belongs to the name. Leading blanks are dropped, but the rest
// keeps its own blank, as ECHO needs the text unchanged.
TEST(CommandWordSplit, InternalCommandsSplitBeforeDotAndBackslash) {
  struct Case {
    const char* line;
    const char* name;
    const char* rest;
  } cases[] = {
      {"echo.", "echo", "."},
      {"  cd..", "cd", ".."},
      {"cd\\zantolix", "cd", "\\zantolix"},
      {"zantolix.exe printbar", "zantolix.exe", " printbar"},
      {"h&h.exe -cd", "h&h.exe", " -cd"},
      {"d:\\hhcd\\h&h.exe", "d:\\hhcd\\h&h.exe", ""},
      {"echo/x", "echo", "/x"},
      {"d:", "d:", ""},
      {"copy a+b c", "copy", " a+b c"},
  };
  for (const Case& c : cases) {
    CommandWord word = SplitCommandWord(c.line, IsInternalCommand);
    EXPECT_EQ(word.name, c.name) << c.line;
    EXPECT_EQ(word.rest, c.rest) << c.line;
  }
}

// Commas, semicolons, equals signs and tabs separate words like blanks do. A slash begins a new
// word even without a blank before it, unless the second argument turns this off, as for "a/b".
TEST(CommandWordSplit, WordsSplitAtDosDelimitersAndSwitches) {
  EXPECT_EQ(SplitWords(" a.txt,b.txt;c=d\te "), (std::vector<std::string>{"a.txt", "b.txt", "c", "d", "e"}));
  EXPECT_EQ(SplitWords("a.txt/y /-y"), (std::vector<std::string>{"a.txt", "/y", "/-y"}));
  EXPECT_EQ(SplitWords("a/b", false), (std::vector<std::string>{"a/b"}));
}

}  // namespace
}  // namespace shell
