#include "frontend/config_file.h"

#include <filesystem>
#include <fstream>

namespace hostdos::frontend {

namespace {

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

bool ParseYesNo(const std::string& text, bool& value) {
  std::string t = Lower(text);
  if (t == "yes" || t == "on" || t == "true" || t == "1") return value = true, true;
  if (t == "no" || t == "off" || t == "false" || t == "0") return value = false, true;
  return false;
}

bool ReadSessionConfig(const std::string& file, SessionConfig& config, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the session config " + file;
    return false;
  }
  std::filesystem::path base = std::filesystem::absolute(file).parent_path();
  std::string section, line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string text = Trim(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    auto fail = [&](const std::string& why) {
      error = file + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    if (text.front() == '[') {
      if (text.back() != ']') return fail("a section name ends with ]");
      section = Lower(Trim(text.substr(1, text.size() - 2)));
      continue;
    }
    size_t equals = text.find('=');
    if (equals == std::string::npos) return fail("expected key = value");
    std::string key = Lower(Trim(text.substr(0, equals)));
    std::string value = Trim(text.substr(equals + 1));
    bool flag = false;
    if (section == "drives") {
      if (key.size() != 1 || key[0] < 'a' || key[0] > 'y') return fail("a drive is a letter from A to Y");
      std::filesystem::path folder(value);
      if (folder.is_relative()) folder = base / folder;
      config.drives[static_cast<char>(key[0] - 'a' + 'A')] = folder.lexically_normal().string();
    } else if (section == "machine") {
      if (!ParseYesNo(value, flag)) return fail("expected yes or no");
      if (key == "cdrom") config.cdrom = flag;
      else if (key == "ipx") config.ipx = flag;
      else if (key == "ansi") config.ansi = flag;
      else if (key == "mouse") config.mouse = flag;
      else return fail("unknown machine setting " + key);
    } else if (section == "display") {
      if (key == "scale") {
        try {
          config.scale = std::stoi(value);
        } catch (...) {
          return fail("scale is a whole number");
        }
        if (config.scale < 1 || config.scale > 10) return fail("scale is 1 to 10");
      } else if (key == "aspect" && ParseYesNo(value, flag)) {
        config.aspect = flag;
      } else if (key == "headless" && ParseYesNo(value, flag)) {
        config.headless = flag;
      } else {
        return fail("unknown display setting " + key);
      }
    } else if (section == "dos") {
      if (key == "cd") config.currentDirectory = value;
      else if (key == "emulator") config.emulator = value;
      else if (key == "path") config.path = value;
      else if (key == "command") config.command = value;
      else if (key.rfind("set ", 0) == 0) config.environment.emplace_back(Trim(text.substr(4, equals - 4)), value);
      else return fail("unknown dos setting " + key);
    } else {
      return fail("setting outside a known section");
    }
  }
  return true;
}

}  // namespace hostdos::frontend
