#include "command_line.h"

#include <cctype>

#include "text/ascii.h"
#include "text/dos_path.h"

namespace archivers {

namespace {

bool IsOption(const std::string& word) { return word.size() >= 2 && (word[0] == '-' || word[0] == '/'); }

int LevelFor(char letter) {
  switch (ascii::Lower(letter)) {
    case 'x': return 9;
    case 'n': return 6;
    case 'f': return 2;
    case 's': return 1;
    case '0': return 0;
    default: return -1;
  }
}

}  // namespace

std::string WithZipExtension(std::string_view archive) {
  std::string result(archive);
  std::string_view name = dospath::NamePart(archive);
  if (name.empty() || name.find('.') != std::string_view::npos) return result;
  bool lower = false;
  for (char c : name) lower = lower || std::islower(static_cast<unsigned char>(c));
  return result + (lower ? ".zip" : ".ZIP");
}

std::string ParseZipCommand(const std::vector<std::string>& words, ZipCommand& command) {
  for (const std::string& word : words) {
    if (word.empty()) continue;
    if (!IsOption(word)) {
      if (command.archive.empty()) {
        command.archive = WithZipExtension(word);
      } else {
        command.files.push_back(word);
      }
      continue;
    }
    for (size_t i = 1; i < word.size(); ++i) {
      char letter = ascii::Lower(word[i]);
      if (letter == 'm') {
        command.move = true;
        continue;
      }
      if (letter == 'r' || letter == 'p') {
        (letter == 'r' ? command.recurse : command.paths) = true;
        continue;
      }
      if (letter == 'a' || letter == 'u' || letter == 'f' || letter == 'd' || letter == 'v') {
        command.action = letter == 'a'   ? ZipAction::Add
                         : letter == 'u' ? ZipAction::Update
                         : letter == 'f' ? ZipAction::Freshen
                         : letter == 'd' ? ZipAction::Delete
                                         : ZipAction::View;
        continue;
      }
      if (letter == 'e' && i + 1 < word.size() && LevelFor(word[i + 1]) >= 0) {
        command.level = LevelFor(word[++i]);
        continue;
      }
      return "Invalid option: " + word;
    }
  }
  if (command.archive.empty()) return "No ZIP file given";
  if (command.files.empty() && command.action != ZipAction::View) return "No files given";
  return "";
}

std::string ParseUnzipCommand(const std::vector<std::string>& words, UnzipCommand& command) {
  for (size_t w = 0; w < words.size(); ++w) {
    const std::string& word = words[w];
    if (word.empty()) continue;
    if (!IsOption(word)) {
      if (command.archive.empty()) {
        command.archive = WithZipExtension(word);
      } else {
        command.rest.push_back(word);
      }
      continue;
    }
    for (size_t i = 1; i < word.size(); ++i) {
      char letter = ascii::Lower(word[i]);
      if (letter == 'o') {
        command.overwrite = true;
      } else if (letter == 'd') {
        command.keepPaths = true;
      } else if (letter == 'v') {
        command.list = true;
      } else if (letter == 't') {
        command.test = true;
      } else if (letter == 'n') {
        command.newer = true;
      } else if (letter == 'f') {
        command.freshen = true;
      } else if (letter == 'x') {
        // The pattern is the rest of the word ("-x*.txt"), or the next word when nothing follows.
        std::string pattern = word.substr(i + 1);
        if (pattern.empty() && w + 1 < words.size()) pattern = words[++w];
        if (pattern.empty()) return "No file pattern after -x";
        command.excludes.push_back(pattern);
        break;
      } else {
        return "Invalid option: " + word;
      }
    }
  }
  if (command.archive.empty()) return "No ZIP file given";
  return "";
}

}  // namespace archivers
