#pragma once
// ASCII text helpers shared by the launcher and hostdos: case folding as DOS folds names, commands and
// settings (A-Z and a-z only, whatever the locale), and trimming of blanks. The standard library only,
// so that the launcher may include it beside the machine interface.

#include <string>
#include <string_view>

namespace ascii {

constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Upper(c);
  return result;
}

inline std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Lower(c);
  return result;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Leading / trailing / both ends' characters of `blanks` removed (blank and tab unless told).
constexpr std::string_view TrimLeft(std::string_view text, std::string_view blanks = " \t") {
  size_t start = text.find_first_not_of(blanks);
  return text.substr(start == std::string_view::npos ? text.size() : start);
}

constexpr std::string_view TrimRight(std::string_view text, std::string_view blanks = " \t") {
  size_t end = text.find_last_not_of(blanks);
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

constexpr std::string_view Trim(std::string_view text, std::string_view blanks = " \t") {
  return TrimRight(TrimLeft(text, blanks), blanks);
}

}  // namespace ascii
