#include "command_line.h"

namespace shell {

namespace {

// A quote opens a quoted section only when a partner follows; a lone quote is an ordinary character,
// so a redirection after it still counts.
bool TogglesQuote(std::string_view line, size_t pos, bool quoted) {
  return line[pos] == '"' && (quoted || line.find('"', pos + 1) != std::string_view::npos);
}

// Reads the file name after a redirection operator: blanks skipped, then up to the next blank or
// operator. Quotes are kept as they are.
std::string TakeFileName(std::string_view line, size_t& pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  size_t start = pos;
  bool quoted = false;
  while (pos < line.size()) {
    char c = line[pos];
    if (TogglesQuote(line, pos, quoted)) quoted = !quoted;
    else if (!quoted && (c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|')) break;
    ++pos;
  }
  std::string name(line.substr(start, pos - start));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return name;
}

}  // namespace

std::vector<PipeStage> ParsePipeline(std::string_view line, bool& error) {
  error = false;
  std::vector<PipeStage> stages(1);
  bool quoted = false;
  size_t pos = 0;
  while (pos < line.size()) {
    char c = line[pos];
    PipeStage& stage = stages.back();
    if (TogglesQuote(line, pos, quoted)) {
      quoted = !quoted;
      stage.command += c;
      ++pos;
    } else if (quoted) {
      stage.command += c;
      ++pos;
    } else if (c == '|') {
      if (Trim(stage.command).empty()) {
        error = true;
        return {};
      }
      stages.emplace_back();
      ++pos;
    } else if (c == '<') {
      ++pos;
      stage.redirection.input = TakeFileName(line, pos);
      if (stage.redirection.input.empty()) {
        error = true;
        return {};
      }
    } else if (c == '>') {
      ++pos;
      bool append = pos < line.size() && line[pos] == '>';
      if (append) ++pos;
      std::string name = TakeFileName(line, pos);
      if (name.empty()) {
        error = true;
        return {};
      }
      stage.redirection.output = name;
      stage.redirection.append = append;
    } else {
      stage.command += c;
      ++pos;
    }
  }
  if (stages.size() > 1 && Trim(stages.back().command).empty()) {
    error = true;
    return {};
  }
  return stages;
}

bool IsDelimiter(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; }

std::vector<std::string> SplitWords(std::string_view text, bool splitSwitches) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && IsDelimiter(text[pos])) ++pos;
    if (pos >= text.size()) break;
    size_t start = pos;
    ++pos;
    while (pos < text.size() && !IsDelimiter(text[pos]) && !(splitSwitches && text[pos] == '/')) ++pos;
    words.emplace_back(text.substr(start, pos - start));
  }
  return words;
}

std::string_view TakeWord(std::string_view& text) {
  text = TrimLeft(text);
  size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  std::string_view word = text.substr(0, end);
  text = text.substr(end);
  return word;
}

}  // namespace shell
