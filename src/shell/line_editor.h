// The line editing of the DOS prompt: a line typed key by key, with the previous line as the
// template (F1 one character of it, F3 the rest, Right at the end of the line as F1), Backspace, Del,
// Left, Right, Home, End, Insert (insert or overwrite), Esc (the line emptied) and the history of
// entered lines on Up and Down. It knows nothing of the keyboard or the screen: it takes keys and
// says what to write to the console to show the change, so that it runs the same on any console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// Lines entered at the prompt, oldest first, and the walk through them with Up and Down.
class LineHistory {
 public:
  static constexpr size_t kLines = 50;
  void Add(const std::string& line);
  const std::vector<std::string>& lines() const { return lines_; }
  // The last line entered: the template of the next one.
  std::string Template() const { return lines_.empty() ? std::string() : lines_.back(); }

 private:
  std::vector<std::string> lines_;
};

class LineEditor {
 public:
  enum class Result { Editing, Entered, Cancelled };

  LineEditor(const LineHistory* history, size_t maxLength);

  // One key: `character` as the keyboard buffer gives it, `scan` the scan code of an extended key
  // (character 0). Appends to `echo` what the console must be sent: characters, and BS to step left.
  // Entered after Enter (echo ends with CR LF), Cancelled after Ctrl+C (echo "^C" and CR LF).
  Result Key(uint8_t character, uint8_t scan, std::string& echo);

  const std::string& line() const { return line_; }
  size_t cursor() const { return cursor_; }
  bool insert() const { return insert_; }

 private:
  void Put(char c, std::string& echo);
  // Shows `text` from the cursor's place on, blanks over what is left of a longer line shown before,
  // and steps back to `cursorAfter`.
  void Redraw(size_t from, size_t shownBefore, size_t cursorAfter, std::string& echo);
  void Replace(const std::string& text, std::string& echo);
  void CopyFromTemplate(size_t count, std::string& echo);

  const LineHistory* history_;
  std::string template_;
  size_t maxLength_;
  std::string line_;
  size_t cursor_ = 0;
  bool insert_ = false;
  size_t historyPlace_;  // the history's line on show; its size for the line being typed
  std::string typed_;    // the line being typed, kept while Up and Down show older ones
};

}  // namespace shell
