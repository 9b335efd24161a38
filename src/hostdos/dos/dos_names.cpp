/*
 * Converts file names between UTF-8 and code page 437, tests them for the 8.3 form, builds ~N
 * aliases and matches wildcards. Both directions of conversion rest on HighCharacter, so that a
 * character mapped one way maps back the other. An alias takes two steps: AliasStemOf reduces the
 * name once, then AliasName fits that stem to each number tried. Patterns and rename templates are
 * first spread over eleven blank-padded positions, which turns matching and renaming into a
 * comparison place by place.
 */
#include "dos/dos_names.h"

#include <array>
#include <cstring>
#include <unordered_map>

#include "console/console.h"

namespace hostdos::dos {

namespace {

using ascii::Upper;

bool IsNameCharacter(unsigned char c, bool allowWildcards) {
  // Refusing control characters first also keeps 0 away from strchr below, which would find the
  // string's terminator.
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

// The code point of the UTF-8 sequence of more than one byte at `text`, and its length; 0 when
// there is none (a plain byte, or bytes that are not UTF-8).
size_t DecodeSequence(std::string_view text, char32_t& point) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  // C0h, C1h and F5h up are no lead bytes: they could only start an overlong form or a point past
  // 10FFFFh. The text must not be empty, as its first byte is read unchecked.
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || text.size() < length) return 0;
  point = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3h A9h gives 3, then 3 * 64 + 29h = E9h.
    point = (point << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms such as E0h 80h 80h are refused, as are surrogates. `point` has been written by
  // then, so callers must go by the returned length.
  bool shortest = length == 2 || (length == 3 && point >= 0x800) || (length == 4 && point >= 0x10000);
  if (!shortest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

// The UTF-8 form of a code-page-437 character from 128 up: the console's, but for FFh, which the
// console shows as a blank and a name holds as the no-break space it is.
std::string_view HighCharacter(uint8_t byte) { return byte == 0xFF ? "\xc2\xa0" : console::Cp437ToUtf8(byte); }

// Code page 437's characters from 128 up by their code points.
const std::unordered_map<char32_t, char>& HighCharacters() {
  // Built once at the first call and never freed, so references to it stay good until the process
  // ends.
  static const auto* table = [] {
    auto* map = new std::unordered_map<char32_t, char>;
    for (unsigned byte = 128; byte < 256; ++byte) {
      std::string_view utf8 = HighCharacter(static_cast<uint8_t>(byte));
      char32_t point = 0;
      if (DecodeSequence(utf8, point) == utf8.size()) map->emplace(point, static_cast<char>(byte));
    }
    return map;
  }();
  return *table;
}

size_t DecimalDigits(unsigned number) {
  size_t digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

std::string DosCharacters(std::string_view name, bool* unmapped) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    char32_t point = 0;
    size_t length = static_cast<unsigned char>(name[i]) >= 0x80 ? DecodeSequence(name.substr(i), point) : 0;
    if (length == 0) {
      // Bytes that are not UTF-8 pass through one at a time and do not count as unmapped.
      out += name[i++];
      continue;
    }
    auto found = HighCharacters().find(point);
    if (found != HighCharacters().end()) {
      out += found->second;
    } else {
      // One "_" stands for the whole sequence, not for each of its bytes. `unmapped` is only ever
      // set, so the caller must start it as false.
      out += '_';
      if (unmapped) *unmapped = true;
    }
    i += length;
  }
  return out;
}

std::string HostCharacters(std::string_view dosName) {
  std::string out;
  out.reserve(dosName.size());
  for (char c : dosName) {
    auto byte = static_cast<uint8_t>(c);
    if (byte >= 128) {
      out += HighCharacter(byte);
    } else {
      out += c;
    }
  }
  return out;
}

// "My Long File.text" becomes the name "MYLONGFILE.TEXT" with base length 10 and extension ".TEX";
// ".gitignore" becomes "GITIGNORE" with no extension.
AliasStem AliasStemOf(std::string_view dosCharacters) {
  AliasStem stem;
  for (char c : dosCharacters) {
    if (c == ' ') continue;
    stem.name += (c == '.' || IsNameCharacter(static_cast<unsigned char>(c), false)) ? Upper(c) : '_';
  }
  // Leading dots go when what follows the first dot is no extension, or nothing comes before it.
  size_t dot = stem.name.find('.');
  if (dot == 0 || (dot != std::string::npos && stem.name.size() - dot > 4)) {
    // A name of dots alone is erased whole here, since the search then returns npos; the "_" below
    // stands in for it.
    stem.name.erase(0, stem.name.find_first_not_of('.'));
    dot = stem.name.find('.');
  }
  if (stem.name.empty()) stem.name = "_";
  stem.baseLength = dot == std::string::npos ? stem.name.size() : dot;
  if (dot != std::string::npos) {
    // The base ends at the first dot but the extension starts after the last: "archive.tar.gz"
    // gives "ARCHIVE" and ".GZ".
    std::string_view extension = std::string_view(stem.name).substr(stem.name.rfind('.') + 1).substr(0, 3);
    if (!extension.empty()) stem.extension = "." + std::string(extension);
  }
  return stem;
}

std::string AliasPrefix(const AliasStem& stem, unsigned number) {
  size_t digits = DecimalDigits(number);
  // Base, "~" and digits share 8 places: a base of 10 keeps 6 characters for number 1 and 5 for
  // number 10. Numbers must stay below eight digits, or the subtraction wraps.
  size_t kept = stem.baseLength + digits + 1 > 8 ? 8 - digits - 1 : stem.baseLength;
  return stem.name.substr(0, kept);
}

std::string AliasName(const AliasStem& stem, unsigned number) {
  return AliasPrefix(stem, number) + "~" + std::to_string(number) + stem.extension;
}

bool IsShortName(std::string_view name, bool allowWildcards) {
  if (name.empty() || name == "." || name == "..") return false;
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > 3)) return false;
  // A second dot ends up in the extension and is refused there, as in "A.B.C". Small letters pass,
  // so callers capitalize the name themselves.
  for (unsigned char c : base)
    if (!IsNameCharacter(c, allowWildcards)) return false;
  for (unsigned char c : extension)
    if (!IsNameCharacter(c, allowWildcards)) return false;
  return true;
}

// Checks nothing and cuts what is too long: "*.C" gives eight "?", then "C" and two blanks.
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
  // The size test matters because substr throws when its start lies past the end.
  std::string extension(eleven.size() > 8 ? eleven.substr(8, 3) : std::string_view());
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!extension.empty() && extension.back() == ' ') extension.pop_back();
  return extension.empty() ? base : base + "." + extension;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  std::string p = ElevenCharForm(pattern);
  std::string n = ElevenCharForm(name);
  for (size_t i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::string DeviceName(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  // Only the part before the first dot counts, so "NUL.TXT" is the device NUL just as "nul:" is.
  std::string base = UpperName(name.substr(0, name.find('.')));
  static constexpr const char* kDevices[] = {"CON",  "NUL",  "PRN",  "AUX",  "COM1", "COM2",
                                             "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (const char* device : kDevices) {
    if (base == device) return base;
  }
  return std::string();
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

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
