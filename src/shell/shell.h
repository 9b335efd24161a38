// COMMAND.COM's interpreter: runs command lines and batch files with the behaviour of the DOS shell.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch_file.h"
#include "line_editor.h"

namespace shell {

class Shell {
 public:
  // Runs COMMAND.COM's command tail: "/c LINE" (or a bare LINE) runs one command line, with any batch
  // file it starts, and returns; no command reads command lines from standard input until EXIT or its
  // end. Returns the last errorlevel, which is COMMAND.COM's exit code.
  int RunTail(std::string_view tail);

  // Runs one command line: pipe stages and redirections, then the command of each stage. A batch file
  // started by it is pushed and runs from RunBatches, after the line's redirections are undone, as on
  // DOS ("call sub > out.txt" leaves out.txt empty).
  void RunLine(std::string_view line);
  // Runs the batch files on the stack until no more than `floor` are left.
  void RunBatches(size_t floor = 0);
  // Runs a command without pipes or redirections (what IF runs after its condition). `last`: nothing
  // follows it in this interpreter, so an external host program may take the interpreter's place.
  void RunCommand(std::string_view command, bool last = false);

  // ---- state shared with the internal commands
  bool echo = true;
  uint8_t errorlevel = 0;
  bool exitRequested = false;
  uint64_t batchesStarted = 0;  // counts the batch files started, so a command can tell it started one

  bool InBatch() const { return !batches_.empty(); }
  size_t BatchDepth() const { return batches_.size(); }
  BatchFile* CurrentBatch() { return batches_.empty() ? nullptr : batches_.back().get(); }
  // CALL: the next command, when it names a batch file, nests instead of replacing the current one.
  void RunCall(std::string_view command);
  // GOTO in the running batch file; "Label not found" ends that batch file.
  void Goto(std::string_view label);
  // Ends the running batch file (its echo state is given back).
  void EndBatch();
  // The prompt (PROMPT, default $p$g) as text.
  std::string Prompt() const;
  // Ctrl+C in a batch file: "Terminate batch job (Y/N)?" and its answer; yes ends every running batch
  // file. True when they were ended; false outside a batch file.
  bool AskTerminateBatch();

 private:
  void RunTailLine(std::string_view line);
  void RunExternal(std::string_view name, std::string_view tail, bool call, bool last = false);
  void StartBatch(const std::string& dosPath, std::string_view typedName, std::string_view tail, bool call);
  void RunBatchLine(std::string line);
  void Interactive();

  std::vector<std::unique_ptr<BatchFile>> batches_;
  LineHistory history_;       // the lines typed at the prompt
  int redirectionDepth_ = 0;  // > 0 while a redirection or pipe of the current line is in force
  // True while the line of "/c LINE" runs: its redirections are those the caller's shell would have
  // set around COMMAND.COM ("command /c batch > file"), so a batch file it starts runs inside them.
  bool tailLine_ = false;
  // True until the line of "/c LINE" starts, when that line is all this interpreter runs and the
  // front end waits for it directly: a single host program on it then becomes this process.
  bool lastLine_ = false;
};

}  // namespace shell
