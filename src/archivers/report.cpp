#include "report.h"

#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "dos/dos_names.h"
#include "file_io.h"

namespace archivers {

namespace {

// A report line that cannot be written is lost: the run goes on.
void WriteAll(const std::string& text) { WriteWhole(1, text.data(), text.size()); }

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
  for (char c : hostdos::dos::DosCharacters(name)) {
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  return out;
}

}  // namespace archivers
