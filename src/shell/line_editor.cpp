#include "line_editor.h"

#include <algorithm>

namespace shell {

namespace {

// Scan codes of the editing keys.
constexpr uint8_t kF1 = 59, kF3 = 61, kHome = 71, kUp = 72, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                  kInsert = 82, kDelete = 83;

}  // namespace

void LineHistory::Add(const std::string& line) {
  if (line.empty()) return;
  if (!lines_.empty() && lines_.back() == line) return;
  if (lines_.size() == kLines) lines_.erase(lines_.begin());
  lines_.push_back(line);
}

LineEditor::LineEditor(const LineHistory* history, size_t maxLength)
    : history_(history),
      template_(history ? history->Template() : std::string()),
      maxLength_(maxLength),
      historyPlace_(history ? history->lines().size() : 0) {}

void LineEditor::Redraw(size_t from, size_t shownBefore, size_t cursorAfter, std::string& echo) {
  // The console's cursor stands at `cursor_` when this is called.
  echo.append(cursor_ - std::min(cursor_, from), '\b');
  echo.append(line_, from, std::string::npos);
  size_t end = line_.size();
  if (shownBefore > end) {
    echo.append(shownBefore - end, ' ');
    end = shownBefore;
  }
  echo.append(end - cursorAfter, '\b');
  cursor_ = cursorAfter;
}

void LineEditor::Put(char c, std::string& echo) {
  if (insert_ || cursor_ == line_.size()) {
    if (line_.size() >= maxLength_) return;
    size_t shown = line_.size();
    line_.insert(cursor_, 1, c);
    size_t at = cursor_;
    Redraw(at, shown, at + 1, echo);
    return;
  }
  line_[cursor_++] = c;
  echo += c;
}

void LineEditor::Replace(const std::string& text, std::string& echo) {
  size_t shown = line_.size();
  line_ = text.substr(0, maxLength_);
  Redraw(0, shown, line_.size(), echo);
}

void LineEditor::CopyFromTemplate(size_t count, std::string& echo) {
  // The template's characters from the cursor's column on, each over the line's own.
  while (count-- > 0 && cursor_ < template_.size()) {
    char c = template_[cursor_];
    if (cursor_ == line_.size()) {
      if (line_.size() >= maxLength_) return;
      line_ += c;
    } else {
      line_[cursor_] = c;
    }
    ++cursor_;
    echo += c;
  }
}

LineEditor::Result LineEditor::Key(uint8_t character, uint8_t scan, std::string& echo) {
  if (character != 0) {
    switch (character) {
      case '\r':
        echo.append(line_, cursor_, std::string::npos);
        cursor_ = line_.size();
        echo += "\r\n";
        return Result::Entered;
      case 3: echo += "^C\r\n"; return Result::Cancelled;
      case 8:
        if (cursor_ > 0) {
          size_t shown = line_.size();
          size_t at = cursor_ - 1;
          line_.erase(at, 1);
          Redraw(at, shown, at, echo);
        }
        return Result::Editing;
      case 27: Replace(std::string(), echo); return Result::Editing;
      default:
        if (character >= 32 && character != 127) Put(static_cast<char>(character), echo);
        return Result::Editing;
    }
  }
  switch (scan) {
    case kLeft:
      if (cursor_ > 0) {
        --cursor_;
        echo += '\b';
      }
      break;
    case kRight:
      if (cursor_ < line_.size()) {
        echo += line_[cursor_++];
      } else {
        CopyFromTemplate(1, echo);
      }
      break;
    case kHome:
      echo.append(cursor_, '\b');
      cursor_ = 0;
      break;
    case kEnd:
      echo.append(line_, cursor_, std::string::npos);
      cursor_ = line_.size();
      break;
    case kF1: CopyFromTemplate(1, echo); break;
    case kF3: CopyFromTemplate(template_.size(), echo); break;
    case kInsert: insert_ = !insert_; break;
    case kDelete:
      if (cursor_ < line_.size()) {
        size_t shown = line_.size();
        line_.erase(cursor_, 1);
        Redraw(cursor_, shown, cursor_, echo);
      }
      break;
    case kUp:
    case kDown: {
      if (!history_) break;
      const std::vector<std::string>& lines = history_->lines();
      if (historyPlace_ == lines.size()) typed_ = line_;
      if (scan == kUp && historyPlace_ > 0) --historyPlace_;
      else if (scan == kDown && historyPlace_ < lines.size()) ++historyPlace_;
      else break;
      Replace(historyPlace_ == lines.size() ? typed_ : lines[historyPlace_], echo);
      break;
    }
    default: break;
  }
  return Result::Editing;
}

}  // namespace shell
