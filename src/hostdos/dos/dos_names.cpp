/*
 * Turns DOS names into a fixed form of 8 name and 3 extension characters, and does matching and
 * renaming on that form. ElevenCharForm splits a name at its first dot and has each half
 * upper-cased, padded or cut; matching and rename templates then work position by position, with
 * no dot to look for. The conversions do not validate: what is too long is cut silently, so a
 * caller that must refuse such a name asks IsShortName first. No state is kept between calls.
 */
#include "dos/dos_names.h"

#include <cstring>

namespace hostdos::dos {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes an unsigned char so that bytes from 128 up are not seen as negative and refused by the
// first test. That test also keeps 0 away from strchr, which would find it as the string's
// terminator.
bool IsNameCharacter(unsigned char c, bool allowWildcards) {
  if (c < 32) return false;
  if (c >= 128) return true;
  if (allowWildcards && (c == '*' || c == '?')) return true;
  return std::strchr(" \"*+,./:;<=>?[\\]|", c) == nullptr;
}

// Fills `field` (8 or 3 characters) from `part` as DOS parses a name into its FCB form.
void FillField(std::string_view part, char* field, size_t width) {
  size_t out = 0;
  for (size_t i = 0; i < part.size() && out < width; ++i) {
    if (part[i] == '*') {
      while (out < width) field[out++] = '?';
      return;
    }
    field[out++] = Upper(part[i]);
  }
  while (out < width) field[out++] = ' ';
}

}  // namespace

std::string UpperName(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = Upper(c);
  return result;
}

bool IsShortName(std::string_view name, bool allowWildcards) {
  if (name.empty() || name == "." || name == "..") return false;
  // Only the first dot splits the name. The dot is itself a forbidden character, so "A.B.C" fails
  // on its extension "B.C".
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > 3)) return false;
  for (unsigned char c : base)
    if (!IsNameCharacter(c, allowWildcards)) return false;
  for (unsigned char c : extension)
    if (!IsNameCharacter(c, allowWildcards)) return false;
  return true;
}

std::string ElevenCharForm(std::string_view name) {
  std::string result(11, ' ');
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  FillField(base, result.data(), 8);
  FillField(extension, result.data() + 8, 3);
  return result;
}

std::string FromElevenCharForm(std::string_view eleven) {
  std::string base(eleven.substr(0, 8));
  // substr throws when it starts past the end, hence the length test for short input.
  std::string extension(eleven.size() > 8 ? eleven.substr(8, 3) : std::string_view());
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!extension.empty() && extension.back() == ' ') extension.pop_back();
  return extension.empty() ? base : base + "." + extension;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  std::string p = ElevenCharForm(pattern);
  std::string n = ElevenCharForm(name);
  // "*.*" becomes eleven '?' and matches every name, while "*" alone leaves the extension blank
  // and so matches only names without one.
  for (size_t i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::string DeviceName(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  // Cutting at the first dot makes "nul.txt" the device NUL.
  std::string base = UpperName(name.substr(0, name.find('.')));
  static constexpr const char* kDevices[] = {"CON",  "NUL",  "PRN",  "AUX",  "COM1",  "COM2", "COM3",
                                             "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (const char* device : kDevices) {
    if (base == device) return base;
  }
  return std::string();
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

std::string ApplyRenameTemplate(std::string_view templ, std::string_view oldName) {
  std::string t = ElevenCharForm(templ);
  std::string o = ElevenCharForm(oldName);
  for (size_t i = 0; i < 11; ++i)
    if (t[i] == '?') t[i] = o[i];
  // A blank taken over from a shorter name ends its field, as DOS truncates there.
  std::string base = t.substr(0, 8), extension = t.substr(8, 3);
  auto cut = [](std::string& field) {
    size_t blank = field.find(' ');
    if (blank != std::string::npos) field.resize(blank);
  };
  cut(base);
  cut(extension);
  return extension.empty() ? base : base + "." + extension;
}

}  // namespace hostdos::dos
