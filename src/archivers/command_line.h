// The command lines of PKZIP.EXE and PKUNZIP.EXE: options (with "-" or "/"), the ZIP file, the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace archivers {

// pkzip [-a] [-m] [-ex|-en|-ef|-es|-e0] zipfile files...
// Adding is the only action; -a names it explicitly. Options may come in any order, and several
// letters may share one word ("-am").
struct ZipCommand {
  bool move = false;        // -m: delete each file once the archive holding it is written
  int level = 6;            // deflate level: -ex 9, -en 6, -ef 3, -es 1; -e0 stores (0)
  std::string archive;      // as given, with ".ZIP" appended when it has no extension
  std::vector<std::string> files;
};

// pkunzip [-o] [-d] [-x<pattern>]... zipfile [target] [members...]
// The word after the ZIP file is the target when it ends in "\" or ":" or names an existing
// directory (decided by the caller, which can resolve it); otherwise it is a member pattern.
struct UnzipCommand {
  bool overwrite = false;   // -o
  bool keepPaths = false;   // -d: recreate stored directories below the target
  std::vector<std::string> excludes;  // -x<pattern>
  std::string archive;      // as given, with ".ZIP" appended when it has no extension
  std::vector<std::string> rest;      // target and member patterns, in order
};

// Both return "" when the words are valid, else a message naming the fault.
std::string ParseZipCommand(const std::vector<std::string>& words, ZipCommand& command);
std::string ParseUnzipCommand(const std::vector<std::string>& words, UnzipCommand& command);

// "d:\hh\gamedats\game3" -> "d:\hh\gamedats\game3.zip"; a name that has an extension (or ends in a
// dot, DOS's way of saying "none") is kept. The extension follows the case of the name.
std::string WithZipExtension(std::string_view archive);

}  // namespace archivers
