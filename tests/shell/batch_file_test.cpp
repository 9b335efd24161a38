// The batch engine's reader: one line at a time from a saved offset, labels and GOTO.
#include "batch_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace shell {
namespace {

// A batch file held in memory that a test may rewrite between lines, as a program rewrites the real one.
class MemoryLineReader : public LineReader {
 public:
  // Only the pointer is kept, so a test can change the string between two lines and the next read
  // sees the change. The string must outlive the reader. A null pointer makes Open fail, as a file
  // that cannot be opened would.
  explicit MemoryLineReader(std::string* text) : text_(text) {}
  int opens = 0;

 protected:
  // The offset is accepted even when it lies past the end of the text; Read deals with that case.
  bool Open(uint64_t offset) override {
    ++opens;
    position_ = offset;
    return text_ != nullptr;
  }
  size_t Read(char* buffer, size_t size) override {
    // This check must come before the subtraction below. With 3 bytes of text and a position of
    // 20, the unsigned difference would wrap round to a huge count and memcpy would read outside
    // the string.
    if (position_ >= text_->size()) return 0;
    size_t n = std::min(size, text_->size() - static_cast<size_t>(position_));
    std::memcpy(buffer, text_->data() + position_, n);
    position_ += n;
    return n;
  }
  void Close() override {}

 private:
  std::string* text_;
  uint64_t position_ = 0;
};

// Reads until NextLine returns false. The missing flag is dropped, so tests that care about it
// call NextLine themselves.
std::vector<std::string> AllLines(BatchFile& batch) {
  std::vector<std::string> lines;
  std::string line;
  bool missing = false;
  while (batch.NextLine(line, missing)) lines.push_back(line);
  return lines;
}

// The list holds the batch's parameters, with its own name in place 0, as %0 expects.
BatchFile Make(std::string* text) { return BatchFile(std::make_unique<MemoryLineReader>(text), {"t.bat"}, true); }

// An empty line counts as a line, and the last one is returned although no line feed closes it.
// The offset then stands at the end of the text.
TEST(BatchFileRead, LinesEndAtLineFeedCarriageReturnsDropped) {
  std::string text = "@echo off\r\necho a\n\r\nlast";
  BatchFile batch = Make(&text);
  EXPECT_EQ(AllLines(batch), (std::vector<std::string>{"@echo off", "echo a", "", "last"}));
  EXPECT_EQ(batch.offset(), text.size());
}

// Byte 0x1A is Ctrl-Z, the DOS end-of-file mark. What stands before it on the same line is still
// returned; nothing after it is.
TEST(BatchFileRead, CtrlZEndsTheBatch) {
  std::string text = "echo a\r\necho b\x1a\r\necho never\r\n";
  BatchFile batch = Make(&text);
  EXPECT_EQ(AllLines(batch), (std::vector<std::string>{"echo a", "echo b"}));
}

TEST(BatchFileRead, RewrittenFileTakesEffectAtTheSavedOffset) {
  // The launcher's case: lines 1 to 4 keep their length, the lines after them are new.
  std::string text = "@echo off\r\nline two\r\nzantolix.exe\r\ngoto end\r\n:end\r\n";
  BatchFile batch = Make(&text);
  std::string line;
  bool missing = false;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(batch.NextLine(line, missing));
  EXPECT_EQ(line, "zantolix.exe");
  // The saved offset is the sum of the three lines with their CR LF: 11 + 10 + 14 = 35.
  EXPECT_EQ(batch.offset(), 35u);
  text = "@echo off\r\nline 2!!\r\nzantolix.exe\r\nh&h.exe \r\nzantolix.exe printbar\r\n";
  EXPECT_EQ(AllLines(batch), (std::vector<std::string>{"h&h.exe ", "zantolix.exe printbar"}));
}

// Two lines of 10 bytes put the offset at 20, and the new text has only 3 bytes. The batch ends
// quietly: missing stays false because the file itself could still be opened.
TEST(BatchFileRead, FileCutBeforeTheOffsetEndsTheBatch) {
  std::string text = "echo one\r\necho two\r\necho three\r\n";
  BatchFile batch = Make(&text);
  std::string line;
  bool missing = false;
  ASSERT_TRUE(batch.NextLine(line, missing));
  ASSERT_TRUE(batch.NextLine(line, missing));
  text = "x\r\n";
  EXPECT_FALSE(batch.NextLine(line, missing));
  EXPECT_FALSE(missing);
}

TEST(BatchFileRead, EveryLineOpensTheFileAgain) {
  std::string text = "a\r\nb\r\nc\r\n";
  auto reader = std::make_unique<MemoryLineReader>(&text);
  // The pointer is taken before the reader moves into the batch, which owns it from then on. It is
  // good only as long as the batch lives.
  MemoryLineReader* raw = reader.get();
  BatchFile batch(std::move(reader), {"t.bat"}, true);
  AllLines(batch);
  EXPECT_EQ(raw->opens, 4);  // three lines and the end
}

TEST(BatchFileRead, OverlongLineIsCutAndTheNextLineFollows) {
  // The 100 characters beyond the limit are thrown away up to the line feed. They must not come
  // back as a line of their own, or they would run as a command.
  std::string text = std::string(kMaxBatchLine + 100, 'x') + "\r\necho next\r\n";
  BatchFile batch = Make(&text);
  std::vector<std::string> lines = AllLines(batch);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), kMaxBatchLine);
  EXPECT_EQ(lines[1], "echo next");
}

// The label is found despite its leading blanks, its capitals and the words behind it. Reading
// goes on with the line after the label.
TEST(BatchFileGoto, SkipLines) {
  std::string text = "goto second\r\necho skipped\r\n:first\r\necho 1\r\n  :SECOND extra words\r\necho 2\r\n";
  BatchFile batch = Make(&text);
  std::string line;
  bool missing = false;
  ASSERT_TRUE(batch.NextLine(line, missing));
  ASSERT_TRUE(batch.Goto("second"));
  EXPECT_EQ(AllLines(batch), (std::vector<std::string>{"echo 2"}));
}

// LONGLABELX and longlabel1 both shorten to "longlabe", so they match, and the search stops there.
// NextLine hands out label lines like any other, which is why ":longlabel2" is in the result.
TEST(BatchFileGoto, EightCharactersCountAndTheFirstMatchWins) {
  std::string text = ":longlabel1\r\necho first\r\n:longlabel2\r\necho second\r\n";
  BatchFile batch = Make(&text);
  ASSERT_TRUE(batch.Goto("LONGLABELX"));
  EXPECT_EQ(AllLines(batch), (std::vector<std::string>{"echo first", ":longlabel2", "echo second"}));
}

TEST(BatchFileGoto, SearchStartsFromTheTop) {
  std::string text = ":top\r\necho a\r\ngoto top\r\n";
  BatchFile batch = Make(&text);
  std::string line;
  bool missing = false;
  // Three lines bring the offset to the end of the file, so a search that only looked forward
  // could not find the label.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(batch.NextLine(line, missing));
  ASSERT_TRUE(batch.Goto("top"));
  ASSERT_TRUE(batch.NextLine(line, missing));
  EXPECT_EQ(line, "echo a");
}

TEST(BatchFileGoto, MissingLabelLeavesTheOffset) {
  std::string text = "echo a\r\n:end\r\n";
  BatchFile batch = Make(&text);
  std::string line;
  bool missing = false;
  ASSERT_TRUE(batch.NextLine(line, missing));
  EXPECT_FALSE(batch.Goto("nowhere"));
  // "echo a" and its CR LF make 8 bytes, and the failed search puts the offset back there.
  EXPECT_EQ(batch.offset(), 8u);
}

TEST(BatchFileParse, LabelNames) {
  EXPECT_EQ(LabelOf(":end"), "end");
  EXPECT_EQ(LabelOf("   :fix   comment"), "fix");
  // A second colon leaves the name empty, which lets such lines serve as comments.
  EXPECT_EQ(LabelOf("::comment"), "");
  EXPECT_EQ(LabelOf("echo :x"), "");
}

// No line is read here, so an empty text will do. After the shift the former %1 has become %0.
TEST(BatchFileParse, ShiftMovesParametersDown) {
  std::string text;
  BatchFile batch(std::make_unique<MemoryLineReader>(&text), {"t.bat", "a", "b"}, true);
  batch.Shift();
  EXPECT_EQ(batch.parameters(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace shell
