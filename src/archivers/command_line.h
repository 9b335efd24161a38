// The command lines of PKZIP.EXE and PKUNZIP.EXE: options (with "-" or "/"), the ZIP file, the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace archivers {

// pkzip [-a|-u|-f|-d|-v] [-m] [-r] [-p] [-ex|-en|-ef|-es|-e0] zipfile [files...]
// Options may come in any order, and several letters may share one word ("-am", "-rp").
enum class ZipAction {
  Add,      // -a (the default): add the files, replacing members of the same name
  Update,   // -u: add new files and those newer than their member
  Freshen,  // -f: replace only members that the files are newer than
  Delete,   // -d: delete the members that the patterns match
  View,     // -v: list the members
};

struct ZipCommand {
  ZipAction action = ZipAction::Add;
  bool move = false;     // -m: delete each file once the archive holding it is written
  bool recurse = false;  // -r: the patterns match in the subdirectories too
  bool paths = false;    // -p: store the path below the pattern's directory with each name
  int level = 6;         // deflate level: -ex 9, -en 6, -ef 2, -es 1; -e0 stores (0)
  std::string archive;   // as given, with ".ZIP" appended when it has no extension
  std::vector<std::string> files;
};

// pkunzip [-v|-t] [-o] [-d] [-n|-f] [-x<pattern>]... zipfile [target] [members...]
// The word after the ZIP file is the target when it ends in "\" or ":" or names an existing
// directory (decided by the caller, which can resolve it); otherwise it is a member pattern.
struct UnzipCommand {
  bool overwrite = false;             // -o
  bool keepPaths = false;             // -d: recreate stored directories below the target
  bool list = false;                  // -v: list the members instead of extracting them
  bool test = false;                  // -t: check every member's data and CRC, write nothing
  bool newer = false;                 // -n: only members that are missing or newer than the file (overwriting it)
  bool freshen = false;               // -f: only members newer than a file that exists (overwriting it)
  std::vector<std::string> excludes;  // -x<pattern>
  std::string archive;                // as given, with ".ZIP" appended when it has no extension
  std::vector<std::string> rest;      // target and member patterns, in order
};

// Both return "" when the words are valid, else a message naming the fault. No words at all asks
// for the usage screen, which the caller shows.
std::string ParseZipCommand(const std::vector<std::string>& words, ZipCommand& command);
std::string ParseUnzipCommand(const std::vector<std::string>& words, UnzipCommand& command);

// "d:\hh\gamedats\game3" -> "d:\hh\gamedats\game3.zip"; a name that has an extension (or ends in a
// dot, DOS's way of saying "none") is kept. The extension follows the case of the name.
std::string WithZipExtension(std::string_view archive);

}  // namespace archivers
