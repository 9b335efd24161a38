// ATTRIB [+R|-R] [+A|-A] [+S|-S] [+H|-H] [path] [/S]: sets or clears attributes of every matching
// file, hidden and system ones included; without flags it lists them ("A  SHR     C:\DIR\NAME").
#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

namespace {

constexpr uint8_t kFileMask = dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;

std::string Listing(uint8_t attributes, const std::string& path) {
  std::string line = "           ";
  if (attributes & dos::kArchive) line[0] = 'A';
  if (attributes & dos::kSystem) line[3] = 'S';
  if (attributes & dos::kHidden) line[4] = 'H';
  if (attributes & dos::kReadOnly) line[5] = 'R';
  return line + path;
}

// Applies the change to the matches of `name` in one directory, and to its subdirectories with /S.
// Returns whether anything matched.
bool ApplyIn(uint8_t drive, const std::string& dosDir, const std::string& name, uint8_t set, uint8_t clear,
             bool recurse) {
  bool any = false;
  std::vector<dos::FindResult> matches;
  std::string pattern = JoinDosPath(drive, dosDir, name);
  if (dos::FindAll(pattern, kFileMask, matches) == dos::kOk) {
    for (const dos::FindResult& match : matches) {
      any = true;
      std::string path = JoinDosPath(drive, dosDir, match.name);
      uint8_t attributes = match.attributes & kFileMask;
      if (set == 0 && clear == 0) {
        OutLine(Listing(attributes, path));
        continue;
      }
      uint8_t changed = static_cast<uint8_t>((attributes & ~clear) | set);
      if (changed != attributes && dos::SetAttributes(path, changed) != dos::kOk)
        OutLine(std::string(msg::kAccessDenied) + " - " + path);
    }
  }
  if (recurse) {
    std::vector<dos::FindResult> directories;
    if (dos::FindAll(JoinDosPath(drive, dosDir, "*.*"), dos::kDirectory | dos::kHidden | dos::kSystem, directories) ==
        dos::kOk) {
      for (const dos::FindResult& entry : directories) {
        if (!(entry.attributes & dos::kDirectory)) continue;
        std::string sub = dosDir.empty() ? entry.name : dosDir + "\\" + entry.name;
        any = ApplyIn(drive, sub, name, set, clear, recurse) || any;
      }
    }
  }
  return any;
}

}  // namespace

void CmdAttrib(Shell&, std::string_view args) {
  uint8_t set = 0, clear = 0;
  bool recurse = false;
  std::string path;
  for (const std::string& word : SplitWords(args)) {
    if ((word.front() == '+' || word.front() == '-') && word.size() == 2) {
      uint8_t bit = 0;
      switch (Upper(word.substr(1))[0]) {
        case 'R': bit = dos::kReadOnly; break;
        case 'H': bit = dos::kHidden; break;
        case 'S': bit = dos::kSystem; break;
        case 'A': bit = dos::kArchive; break;
        default: OutLine(std::string(msg::kInvalidSwitch) + " - " + word); return;
      }
      if (word.front() == '+') {
        set |= bit;
        clear &= static_cast<uint8_t>(~bit);
      } else {
        clear |= bit;
        set &= static_cast<uint8_t>(~bit);
      }
    } else if (EqualsNoCase(word, "/S")) {
      recurse = true;
    } else if (word.front() == '/') {
      OutLine(std::string(msg::kInvalidSwitch) + " - " + word);
      return;
    } else if (path.empty()) {
      path = word;
    } else {
      OutLine("Too many parameters");
      return;
    }
  }
  if (path.empty()) path = "*.*";
  dos::Location where;
  uint16_t error = dos::Resolve(path, where);
  if (error) {
    OutLine(std::string(PathErrorMessage(error)) + " - " + path);
    return;
  }
  std::string name = where.name.empty() ? "*.*" : where.name;
  if (!ApplyIn(where.drive, where.dosDir, name, set, clear, recurse))
    OutLine(std::string(msg::kFileNotFound) + " - " + JoinDosPath(where.drive, where.dosDir, name));
}

}  // namespace shell
