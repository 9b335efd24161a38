#include "shell.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "command_line.h"
#include "command_table.h"
#include "console_input.h"
#include "date_text.h"
#include "dos/dos_exec.h"
#include "dos/dos_files.h"
#include "dos/folder_hold.h"
#include "expansion.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "redirect.h"
#include "session/session.h"

namespace shell {

namespace dos = hostdos::dos;

int Shell::RunTail(std::string_view tail) {
  std::string_view rest = TrimLeft(tail);
  while (!rest.empty()) {
    if (rest[0] == '/' && rest.size() >= 2) {
      char option = Upper(rest.substr(1, 1))[0];
      if (option == 'C' || option == 'K') {
        // Only the front end's own interpreter: a caller that started it waits for it and goes on
        // after it, on the console line it left.
        lastLine_ = option == 'C' && getppid() == hostdos::Session().frontEndPid;
        RunTailLine(rest.substr(2));
        RunBatches();
        if (option == 'C' || exitRequested) return errorlevel;
        rest = {};
        break;
      }
      // Other switches (/P, /E:nnnn, /F ...) change nothing here.
      size_t end = rest.find_first_of(" \t", 1);
      rest = end == std::string_view::npos ? std::string_view() : TrimLeft(rest.substr(end));
      continue;
    }
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    if (word.back() == '\\' || word.back() == ':') {  // COMMAND.COM's own directory, as DOS passes it
      rest = end == std::string_view::npos ? std::string_view() : TrimLeft(rest.substr(end));
      continue;
    }
    RunTailLine(rest);
    RunBatches();
    return errorlevel;
  }
  Interactive();
  return errorlevel;
}

void Shell::RunTailLine(std::string_view line) {
  tailLine_ = true;
  RunLine(line);
  tailLine_ = false;
}

void Shell::RunLine(std::string_view line) {
  bool error = false;
  std::vector<PipeStage> stages = ParsePipeline(line, error);
  if (error) {
    OutError(msg::kSyntaxError);
    return;
  }
  bool last = std::exchange(lastLine_, false);
  if (stages.size() == 1 && stages[0].redirection.input.empty() && stages[0].redirection.output.empty()) {
    RunCommand(stages[0].command, last);
    return;
  }
  ++redirectionDepth_;
  int pipeIn = -1;
  for (size_t i = 0; i < stages.size(); ++i) {
    int pipeOut = i + 1 < stages.size() ? CreatePipeFile() : -1;
    {
      StageIo io;
      if (io.Apply(stages[i].redirection, pipeIn, pipeOut)) RunCommand(stages[i].command);
    }
    if (pipeIn >= 0) close(pipeIn);
    if (pipeOut >= 0) lseek(pipeOut, 0, SEEK_SET);
    pipeIn = pipeOut;
    if (exitRequested) break;
  }
  if (pipeIn >= 0) close(pipeIn);
  --redirectionDepth_;
}

void Shell::RunCommand(std::string_view command, bool last) {
  CommandWord word = SplitCommandWord(command, IsInternalCommand);
  if (word.name.empty()) return;
  if (word.name.size() == 2 && word.name[1] == ':' && Trim(word.rest).empty()) {
    char letter = Upper(word.name.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z') {
      OutError(msg::kInvalidDrive);
      return;
    }
    uint8_t drive = static_cast<uint8_t>(letter - 'A');
    dos::SelectDrive(drive);
    if (dos::CurrentDrive() != drive) OutError(msg::kInvalidDrive);
    return;
  }
  if (const InternalCommand* internal = FindInternalCommand(word.name)) {
    // The folders a command's files lie in are opened once for all of them.
    dos::FolderHold hold;
    internal->run(*this, word.rest);
    return;
  }
  RunExternal(word.name, word.rest, false, last);
}

void Shell::RunCall(std::string_view command) {
  CommandWord word = SplitCommandWord(command, IsInternalCommand);
  if (word.name.empty()) return;
  if (IsInternalCommand(word.name)) {
    RunCommand(command);
    return;
  }
  RunExternal(word.name, word.rest, true);
}

void Shell::RunExternal(std::string_view name, std::string_view tail, bool call, bool last) {
  std::string path = dos::FindProgram(name);
  std::string extension = Upper(ExtensionOf(path));
  if (path.empty() || (extension != "BAT" && extension != "COM" && extension != "EXE")) {
    OutError(msg::kBadCommand);
    return;
  }
  if (extension == "BAT") {
    StartBatch(path, name, tail, call);
    return;
  }
  if (last) {
    // Nothing is left to do after the program: it takes this process's place, and the front end
    // gets its exit code directly. When it cannot (a DOS program, a failed start), it runs as always.
    std::fflush(nullptr);
    dos::ExecuteInPlace(path, tail);
  }
  uint8_t code = 0;
  uint16_t error = dos::Execute(path, tail, code);
  switch (error) {
    case dos::kOk: errorlevel = code; break;
    case dos::kFileNotFound:
    case dos::kPathNotFound: OutError(msg::kBadCommand); break;
    case dos::kAccessDenied: OutError(msg::kAccessDenied); break;
    case dos::kNotEnoughMemory: OutError("Insufficient memory"); break;
    default: OutError(dos::ErrorText(error)); break;
  }
}

void Shell::StartBatch(const std::string& dosPath, std::string_view typedName, std::string_view tail, bool call) {
  std::vector<std::string> parameters{std::string(typedName)};
  for (std::string& word : SplitWords(tail, false)) parameters.push_back(std::move(word));
  ++batchesStarted;
  bool echoBefore = echo;
  if (!call && InBatch()) {  // naming a batch file without CALL leaves the running one
    echoBefore = batches_.back()->echoBefore();
    batches_.pop_back();
  }
  batches_.push_back(
      std::make_unique<BatchFile>(std::make_unique<DosFileLineReader>(dosPath), std::move(parameters), echoBefore));
  // Under the redirection of COMMAND.COM's own "/c" line the batch file runs to its end now, while the
  // redirection is in force; any other line's redirection has ended before the batch's first line.
  if (redirectionDepth_ > 0 && tailLine_) {
    tailLine_ = false;
    RunBatches(batches_.size() - 1);
    tailLine_ = true;
  }
}

void Shell::RunBatches(size_t floor) {
  while (batches_.size() > floor && !exitRequested) {
    // Ctrl+C typed while the batch file runs ends it, when the user says so.
    if (InputIsConsole() && TakeBreakKey() && AskTerminateBatch()) return;
    std::string line;
    bool missing = false;
    if (!batches_.back()->NextLine(line, missing)) {
      if (missing) OutError(msg::kBatchFileMissing);
      EndBatch();
      continue;
    }
    RunBatchLine(std::move(line));
  }
}

void Shell::RunBatchLine(std::string line) {
  std::string_view raw = TrimLeft(line);
  if (!raw.empty() && raw.front() == ':') return;  // a label
  std::string expanded = ExpandBatchLine(line, batches_.back()->parameters(), ProcessEnvironment);
  if (expanded.size() > kMaxCommandLine) expanded.resize(kMaxCommandLine);
  std::string_view text = TrimLeft(expanded);
  bool silent = false;
  while (!text.empty() && text.front() == '@') {
    silent = true;
    text = TrimLeft(text.substr(1));
  }
  if (text.empty()) return;
  if (echo && !silent) Out("\r\n" + Prompt() + std::string(text) + "\r\n");
  RunLine(text);
}

void Shell::EndBatch() {
  if (batches_.empty()) return;
  echo = batches_.back()->echoBefore();
  batches_.pop_back();
}

void Shell::Goto(std::string_view label) {
  BatchFile* batch = CurrentBatch();
  if (!batch) return;
  std::string_view text = TrimLeft(label);
  while (!text.empty() && text.front() == ':') text.remove_prefix(1);
  size_t end = 0;
  while (end < text.size() && !IsDelimiter(text[end])) ++end;
  if (!batch->Goto(text.substr(0, end))) {
    OutError(msg::kLabelNotFound);
    EndBatch();
  }
}

std::string Shell::Prompt() const {
  std::string format = ProcessEnvironment("PROMPT").value_or("$p$g");
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '$' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    switch (Upper(format.substr(++i, 1))[0]) {
      case 'P': out += CurrentDirectoryPath(); break;
      case 'N': out += static_cast<char>('A' + dos::CurrentDrive()); break;
      case 'G': out += '>'; break;
      case 'L': out += '<'; break;
      case 'B': out += '|'; break;
      case 'Q': out += '='; break;
      case '$': out += '$'; break;
      case '_': out += "\r\n"; break;
      case 'E': out += '\x1b'; break;
      case 'H': out += '\b'; break;
      case 'T': out += DosTime(); break;
      case 'D': out += DosDate(); break;
      case 'V': out += msg::kVersion; break;
      default: break;
    }
  }
  return out;
}

void Shell::Interactive() {
  for (;;) {
    if (echo) Out("\r\n" + Prompt());
    std::string line;
    LineRead read = ReadInputLine(line, &history_);
    if (read == LineRead::EndOfInput) return;
    if (read == LineRead::Cancelled) continue;
    RunLine(line);
    RunBatches();
    if (exitRequested) return;
  }
}

bool Shell::AskTerminateBatch() {
  if (!InBatch()) return false;
  for (;;) {
    Out(msg::kTerminateBatch);
    KeyPress key;
    if (!ReadInputKey(key)) key.character = 'Y';
    char answer = static_cast<char>(key.character & ~0x20);
    if (answer != 'Y' && answer != 'N') {
      Out("\r\n");
      continue;
    }
    Out(std::string(1, static_cast<char>(key.character)) + "\r\n");
    if (answer == 'N') return false;
    while (InBatch()) EndBatch();
    return true;
  }
}

}  // namespace shell
