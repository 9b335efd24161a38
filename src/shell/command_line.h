// Taking a command line apart as COMMAND.COM does: pipe stages, redirections, the command word and
// the words of its parameters. Only | < > >> are operators; & ^ and every other character that DOS
// allows in names belong to the names. Inside double quotes the operators are text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/ascii.h"

namespace shell {

// Longest command line DOS keeps (its 128-byte buffer ends with the CR). A typed line and a batch line
// as expanded are cut there; MS-DOS expands a batch line while it fills that buffer, so a long line
// whose parameters expand to less still fits.
constexpr size_t kMaxCommandLine = 127;

struct Redirection {
  std::string input;    // "< FILE", empty when none
  std::string output;   // "> FILE" or ">> FILE", empty when none
  bool append = false;  // ">>"
};

struct PipeStage {
  std::string command;  // the stage's text without its redirections
  Redirection redirection;
};

// Splits a line into its pipe stages and takes the redirections out of each. A later redirection of
// the same kind wins, as on DOS. `error` is set (and the result empty) when an operator lacks its
// file name or a stage is empty.
std::vector<PipeStage> ParsePipeline(std::string_view line, bool& error);

// The command word and the rest of the line, which keeps its leading delimiter ("echo." gives
// "echo" and "."). `isInternal` tells whether a word is an internal command, so that "cd.." and
// "cd\dir" split before the dot or backslash while "zantolix.exe" stays one word.
struct CommandWord {
  std::string name;
  std::string rest;
};
template <typename IsInternal>
CommandWord SplitCommandWord(std::string_view line, IsInternal isInternal);

// DOS parameter delimiters: blank, tab, comma, semicolon, equals sign.
bool IsDelimiter(char c);

// The blank-separated words of a parameter text (delimiters as above). A switch glued to a word is a
// word of its own ("a.txt/y" gives "a.txt" and "/y"), since '/' never belongs to a DOS name.
std::vector<std::string> SplitWords(std::string_view text, bool splitSwitches = true);

// The next word of `text` up to a blank or tab, leading ones skipped; `text` then starts after it.
std::string_view TakeWord(std::string_view& text);

// Blanks and tabs trimmed; ASCII-only case handling, as DOS compares names and commands.
using ascii::EqualsNoCase;
using ascii::Lower;
using ascii::Trim;
using ascii::TrimLeft;
using ascii::TrimRight;
using ascii::Upper;

// ---- template implementation

template <typename IsInternal>
CommandWord SplitCommandWord(std::string_view line, IsInternal isInternal) {
  size_t start = 0;
  while (start < line.size() &&
         (line[start] == ' ' || line[start] == '\t' || line[start] == ',' || line[start] == ';' || line[start] == '='))
    ++start;
  size_t end = start;
  while (end < line.size()) {
    char c = line[end];
    if (c == ' ' || c == '\t' || c == '/' || c == '=' || c == ',' || c == ';' || c == '+') break;
    if ((c == '.' || c == '\\' || c == '"') && end > start &&
        isInternal(std::string_view(line.substr(start, end - start))))
      break;
    ++end;
  }
  return {std::string(line.substr(start, end - start)), std::string(line.substr(end))};
}

}  // namespace shell
