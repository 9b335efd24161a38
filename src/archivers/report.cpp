#include "report.h"

#include <unistd.h>

#include <cerrno>

#include "console/console.h"

namespace archivers {

namespace {

void WriteAll(const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(1, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Lines for a file or pipe are written in pieces rather than one system call each (thousands of
// members make thousands of lines); what is left goes out when the program ends.
class PipedLines {
 public:
  ~PipedLines() { Flush(); }
  void Add(const std::string& text) {
    pending_ += text;
    if (pending_.size() >= kPiece) Flush();
  }
  void Flush() {
    WriteAll(pending_);
    pending_.clear();
  }

 private:
  static constexpr size_t kPiece = 16384;
  std::string pending_;
};

PipedLines pipedLines;

}  // namespace

Report ConsoleReport() {
  // An archiver never changes its standard output, so whether it is the console is asked once, not
  // for each of thousands of lines.
  return [toConsole = -1](std::string_view line) mutable {
    std::string text(line);
    text += "\r\n";
    if (toConsole < 0) toConsole = hostdos::console::StdoutIsConsole() ? 1 : 0;
    if (toConsole == 1) {
      hostdos::console::Write(text);
      return;
    }
    pipedLines.Add(text);
  };
}

std::string Printable(std::string_view name) {
  std::string out;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u > 0x7e) ? '?' : c;
  }
  return out;
}

}  // namespace archivers
