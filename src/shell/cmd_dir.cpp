// DIR [PATTERN] [/W] [/P] [/B] [/S] [/L] [/A[:]ATTRIBUTES] [/O[:]ORDER]: the DOS listing, switches
// from the DIRCMD variable first ("/-W" undoes one). A name without an extension lists NAME.*, a
// directory lists its files. Hidden and system entries only with /A.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include "command_line.h"
#include "command_table.h"
#include "dir_listing.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "dos/dos_paths.h"
#include "expansion.h"
#include "key_wait.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

namespace {

struct DirOptions {
  bool wide = false, page = false, bare = false, subdirectories = false, lower = false;
  bool allAttributes = false;  // /A given: hidden and system entries are found too
  AttributeFilter filter;
  std::string order;  // empty: as found
  std::string pattern;
};

bool ParseOptions(const std::vector<std::string>& words, DirOptions& options) {
  for (const std::string& word : words) {
    if (word.front() != '/') {
      if (!options.pattern.empty()) {
        OutLine("Too many parameters - " + word);
        return false;
      }
      options.pattern = word;
      continue;
    }
    std::string text = Upper(word.substr(1));
    bool off = !text.empty() && text.front() == '-';
    if (off) text.erase(0, 1);
    std::string_view value = text.size() > 1 ? std::string_view(text).substr(text[1] == ':' ? 2 : 1) : "";
    bool known = !text.empty();
    switch (known ? text.front() : '?') {
      case 'W':
        options.wide = !off;
        known = text.size() == 1;
        break;
      case 'P':
        options.page = !off;
        known = text.size() == 1;
        break;
      case 'B':
        options.bare = !off;
        known = text.size() == 1;
        break;
      case 'S':
        options.subdirectories = !off;
        known = text.size() == 1;
        break;
      case 'L':
        options.lower = !off;
        known = text.size() == 1;
        break;
      case 'A':
        options.allAttributes = !off;
        known = off || ParseAttributeFilter(value, options.filter);
        if (off) options.filter = {};
        break;
      case 'O':
        known = off || ParseSortOrder(value, options.order);
        if (off) options.order.clear();
        break;
      default: known = false; break;
    }
    if (!known) {
      OutLine(std::string(msg::kInvalidSwitch) + " - " + word.substr(1));
      return false;
    }
  }
  return true;
}

// The packed DOS date and time of a directory, for its "." and ".." lines.
void DirectoryTime(const dos::Location& where, uint16_t& date, uint16_t& time) {
  tm local{};
  dos::EntryFacts facts;
  time_t when = dos::FactsOf(where, facts) ? static_cast<time_t>(facts.modified) : 0;
  localtime_r(&when, &local);
  int year = std::max(local.tm_year + 1900, 1980);
  date = static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

class Listing {
 public:
  explicit Listing(const DirOptions& options) : options_(options) {}

  void Line(const std::string& text) {
    OutLine(options_.lower ? Lower(text) : text);
    if (options_.page && ++lines_ >= 23) {
      PressAnyKey();
      OutLine("(continuing " + directory_ + ")");
      lines_ = 1;
    }
  }

  // Lists the matches of `name` in one directory; returns false when there were none.
  bool Directory(const dos::Location& where, const std::string& name) {
    directory_ = DirectoryDosPath(where);
    std::vector<dos::FindResult> entries;
    uint8_t mask = dos::kDirectory | (options_.allAttributes ? dos::kHidden | dos::kSystem : 0);
    dos::FindAll(JoinDosPath(where.drive, where.dosDir, name), mask, entries);
    if (!where.dosDir.empty() && !options_.bare && dos::ElevenCharForm(name) == std::string(11, '?')) {
      dos::FindResult dot;
      dot.name = ".";
      dot.attributes = dos::kDirectory;
      dot.drive = where.drive;
      DirectoryTime(where, dot.date, dot.time);
      dos::FindResult dotdot = dot;
      dotdot.name = "..";
      entries.insert(entries.begin(), {dot, dotdot});
    }
    std::erase_if(entries, [&](const dos::FindResult& entry) { return !options_.filter.Admits(entry.attributes); });
    if (!options_.order.empty()) SortEntries(entries, options_.order);
    if (entries.empty()) return false;

    uint64_t bytes = 0;
    if (!options_.bare) {
      if (headerDone_) Line("");
      Line(" Directory of " + directory_);
      Line("");
    }
    headerDone_ = true;
    std::string row;
    int column = 0;
    for (const dos::FindResult& entry : entries) {
      bytes += entry.size;
      if (options_.bare) {
        Line(options_.subdirectories ? JoinDosPath(where.drive, where.dosDir, entry.name) : entry.name);
      } else if (options_.wide) {
        std::string cell = (entry.attributes & dos::kDirectory) ? "[" + entry.name + "]" : entry.name;
        if (++column == 5) {
          Line(row + cell);
          row.clear();
          column = 0;
        } else {
          cell.resize(16, ' ');
          row += cell;
        }
      } else {
        Line(ListingLine(entry));
      }
    }
    if (!row.empty()) Line(std::string(TrimRight(row)));
    totalFiles_ += entries.size();
    totalBytes_ += bytes;
    if (!options_.bare) Line(Summary(entries.size(), bytes));
    return true;
  }

  // The directory and, with /S, every directory below it.
  bool Tree(const dos::Location& where, const std::string& name) {
    bool any = Directory(where, name);
    if (!options_.subdirectories) return any;
    std::vector<dos::FindResult> subdirectories;
    uint8_t mask = dos::kDirectory | (options_.allAttributes ? dos::kHidden | dos::kSystem : 0);
    dos::FindAll(JoinDosPath(where.drive, where.dosDir, "*.*"), mask, subdirectories);
    for (const dos::FindResult& entry : subdirectories) {
      if (!(entry.attributes & dos::kDirectory)) continue;
      dos::Location inside;
      if (dos::ResolveDirectory(JoinDosPath(where.drive, where.dosDir, entry.name), inside) != dos::kOk) continue;
      any = Tree(inside, name) || any;
    }
    return any;
  }

  void Totals(uint8_t drive) {
    if (options_.bare) return;
    if (options_.subdirectories) {
      Line("");
      Line("     Total files listed:");
      Line(Summary(totalFiles_, totalBytes_));
    }
    int32_t free = dos::FreeSpace(static_cast<uint8_t>(drive + 1));
    char line[64];
    std::snprintf(line, sizeof line, "%32s bytes free", GroupedNumber(free < 0 ? 0 : free).c_str());
    Line(line);
  }

 private:
  static std::string Summary(uint64_t files, uint64_t bytes) {
    char line[64];
    std::snprintf(line, sizeof line, "%9llu file(s) %14s bytes", static_cast<unsigned long long>(files),
                  GroupedNumber(bytes).c_str());
    return line;
  }

  const DirOptions& options_;
  std::string directory_;
  int lines_ = 0;
  bool headerDone_ = false;
  uint64_t totalFiles_ = 0, totalBytes_ = 0;
};

}  // namespace

void CmdDir(Shell&, std::string_view args) {
  std::vector<std::string> words;
  if (std::optional<std::string> preset = ProcessEnvironment("DIRCMD")) words = SplitWords(*preset);
  for (std::string& word : SplitWords(args)) words.push_back(std::move(word));
  DirOptions options;
  if (!ParseOptions(words, options)) return;

  // The directory and the name pattern within it.
  dos::Location where;
  uint16_t error = dos::Resolve(options.pattern.empty() ? std::string("*.*") : options.pattern, where);
  std::string name = where.name;
  if (!error && (name.empty() || (where.exists && where.isDirectory && !dos::HasWildcards(name)))) {
    error = dos::ResolveDirectory(name.empty() ? DirectoryDosPath(where) : where.DosPath(), where);
    name = "*.*";
  } else if (!error) {
    if (name.front() == '.') name = "*" + name;
    else if (name.find('.') == std::string::npos) name += ".*";
    error = dos::ResolveDirectory(DirectoryDosPath(where), where);
  }
  if (error == dos::kInvalidDrive) {
    OutLine(msg::kInvalidDrive);
    return;
  }
  Listing listing(options);
  if (!options.bare) {
    listing.Line("");
    listing.Line(std::string(" Volume in drive ") + static_cast<char>('A' + where.drive) + " has no label");
  }
  if (error) {
    listing.Line(PathErrorMessage(error));
    return;
  }
  if (!listing.Tree(where, name)) {
    if (!options.bare && !options.subdirectories) {
      listing.Line(" Directory of " + DirectoryDosPath(where));
      listing.Line("");
    }
    listing.Line(msg::kFileNotFound);
    return;
  }
  listing.Totals(where.drive);
}

}  // namespace shell
