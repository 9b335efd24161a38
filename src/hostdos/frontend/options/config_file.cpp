/*
 * Reads the session config line by line into a SessionConfig, remembering the section it is in.
 * Each key = value goes to ApplySetting, which picks the section's rules, checks the value and
 * stores it; only the `set NAME` lines of [dos] are handled in the reader itself. A later value
 * replaces an earlier one, except that trusted programs, variables and file names add up. Settings
 * are stored as they are read, so after a failure the config holds the lines before the bad one.
 */
#include "frontend/options/config_file.h"

#include <fstream>

#include "dos/dos_exec.h"
#include "dos/emulator_run_files.h"
#include "dos/trusted_programs.h"
#include "session/session_environment.h"
#include "text/ascii.h"

namespace hostdos::frontend {

namespace {

// A config line's blanks: a file written on DOS ends its lines with CR LF.
constexpr std::string_view kBlanks = " \t\r";

bool ApplyMachine(const std::string& key, const std::string& value, SessionConfig& config, std::string& why) {
  // Points at the member the key names, so that one parse and one message serve all four switches.
  bool* target = key == "cdrom"   ? &config.cdrom
                 : key == "ipx"   ? &config.ipx
                 : key == "ansi"  ? &config.ansi
                 : key == "mouse" ? &config.mouse
                                  : nullptr;
  if (!target) return why = "unknown machine setting " + key, false;
  if (!ParseYesNo(value, *target)) return why = key + " is yes or no", false;
  return true;
}

bool ApplyDisplay(const std::string& key, const std::string& value, SessionConfig& config, std::string& why) {
  if (key == "scale") {
    if (!ParseWholeNumber(value, 1, 10, config.scale)) return why = "scale is a whole number from 1 to 10", false;
  } else if (key == "idle-limit") {
    // The upper bound is one day: 24 * 3600 = 86400 seconds.
    if (!ParseWholeNumber(value, 0, 86400, config.idleLimitSeconds))
      return why = "idle-limit is a whole number of seconds (0 for none)", false;
  } else if (key == "aspect" || key == "headless" || key == "fullscreen") {
    bool& target = key == "aspect" ? config.aspect : key == "headless" ? config.headless : config.fullscreen;
    if (!ParseYesNo(value, target)) return why = key + " is yes or no", false;
  } else {
    return why = "unknown display setting " + key, false;
  }
  return true;
}

// Every line adds its programs to the ones before.
bool ApplyTrusted(const std::string& value, SessionConfig& config, std::string& why) {
  // All words are checked before the list is touched, so a line with one bad path adds nothing.
  for (const std::string& word : dos::SplitParameters(value))
    if (!dos::ValidTrustedEntry(word))
      return why = "trusted names programs by their whole DOS path (D:\\GAME\\GAME.EXE), not " + word, false;
  // The blank keeps the last path of one line apart from the first of the next.
  if (!config.trusted.empty() && !value.empty()) config.trusted += ' ';
  config.trusted += value;
  return true;
}

}  // namespace

bool ParseYesNo(const std::string& text, bool& value) {
  std::string t = ascii::Lower(text);
  // The comma stores the value first and then returns true; text that is not understood leaves
  // `value` as it was.
  if (t == "yes" || t == "on" || t == "true" || t == "1") return value = true, true;
  if (t == "no" || t == "off" || t == "false" || t == "0") return value = false, true;
  return false;
}

bool ParseWholeNumber(const std::string& text, int low, int high, int& value) {
  // Nine digits reach 999999999 at most, which fits a 32-bit int, so the sum below cannot
  // overflow. Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return false;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // "42" gives 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
    number = number * 10 + (c - '0');
  }
  if (number < low || number > high) return false;
  value = number;
  return true;
}

bool ApplySetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::filesystem::path& base, SessionConfig& config, std::string& why) {
  // Has to come before the general drives branch, which refuses a key longer than one letter.
  if (section == "drives" && key == "cdrom") {
    // Clearing bit 0x20 makes a letter upper case: e (0x65) becomes E (0x45). A value of another
    // length becomes 0 and fails the range test.
    char letter = value.size() == 1 ? static_cast<char>(value[0] & ~0x20) : '\0';
    if (letter < 'A' || letter > 'Y') return why = "cdrom names the CD-ROM drive, a letter from A to Y", false;
    config.cdromDrive = letter;
    return true;
  }
  if (section == "drives") {
    if (key.size() != 1 || key[0] < 'a' || key[0] > 'y') return why = "a drive is a letter from A to Y", false;
    if (value.empty()) return why = "drive " + key + " needs a folder", false;
    std::filesystem::path folder(value);
    if (folder.is_relative()) folder = base / folder;
    // The path is tidied as text only, without looking at the disk: ../cd under /games/one becomes
    // /games/cd, whether or not that folder exists.
    config.drives[ascii::Upper(key[0])] = folder.lexically_normal().string();
    return true;
  }
  if (section == "machine") return ApplyMachine(key, value, config, why);
  if (section == "display") return ApplyDisplay(key, value, config, why);
  if (section == "dos") {
    if (key == "cd") config.currentDirectory = value;
    else if (key == "emulator") config.emulator = value;
    else if (key == "path") config.path = value;
    else if (key == "command") config.command = value;
    else if (key == "trusted") return ApplyTrusted(value, config, why);
    else if (key == "emulator config" && !value.empty())
      config.emulatorConfig = (base / value).lexically_normal().string();
    else return why = "unknown dos setting " + key, false;
    return true;
  }
  if (section == "network") {
    if (key != "ipxnet") return why = "unknown network setting " + key, false;
    if (!dos::ValidIpxnet(value)) return why = "ipxnet is \"startserver [PORT]\" or \"connect HOST [PORT]\"", false;
    config.ipxnet = value;
    return true;
  }
  // Settings above the first [section] line end here too, as their section is empty.
  return why = "setting outside a known section", false;
}

bool ReadSessionConfig(const std::string& file, SessionConfig& config, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the session config " + file;
    return false;
  }
  // Made absolute first, since a bare file name has no parent path to resolve folders against.
  std::filesystem::path base = std::filesystem::absolute(file).parent_path();
  config.files.push_back(std::filesystem::absolute(file).string());
  std::string section, line, why;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view text = ascii::Trim(line, kBlanks);
    // A comment has to start its line: in "scale = 2 # big" the value is "2 # big", which is
    // refused.
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    auto fail = [&](const std::string& reason) {
      error = file + ":" + std::to_string(number) + ": " + reason;
      return false;
    };
    if (text.front() == '[') {
      if (text.back() != ']') return fail("a section name ends with ]");
      // The text starts with [ and ends with ], so it has at least two characters and size() - 2
      // cannot wrap.
      section = ascii::Lower(ascii::Trim(text.substr(1, text.size() - 2), kBlanks));
      continue;
    }
    // The first = divides the line, so a value may hold more of them: "set A=B=C" gives A the
    // value "B=C".
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) return fail("expected key = value");
    std::string key = ascii::Lower(ascii::Trim(text.substr(0, equals), kBlanks));
    std::string value(ascii::Trim(text.substr(equals + 1), kBlanks));
    if (section == "dos" && key.rfind("set ", 0) == 0) {
      // The variable keeps the case it was written in.
      std::string name(ascii::Trim(text.substr(4, equals - 4), kBlanks));
      // Compared in upper case, so that a reserved name is refused however it is written.
      if (name.empty() || IsPlumbingVariable(ascii::Upper(name)))
        return fail("set needs a variable name of DOS's own (HOSTDOS_ names belong to the session)");
      config.environment.emplace_back(name, value);
      continue;
    }
    if (!ApplySetting(section, key, value, base, config, why)) return fail(why);
  }
  return true;
}

}  // namespace hostdos::frontend
