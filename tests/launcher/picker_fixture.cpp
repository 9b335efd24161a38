#include <gtest/gtest.h>

#include "game_tree_fixture.h"
#include "picker_fixture.h"

namespace test_support {

namespace {

std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

}  // namespace

PickerTree::PickerTree() {
  SetIniValue(ini, "#autostart", "cd");
  SetIniValue(ini, "#autouse_game.dat", "pick");
  WriteIni();
  Defaults("1");
}

void PickerTree::Describe(const std::string& file, const std::vector<int>& entries, const std::string& text) const {
  std::vector<std::string> lines = {"Entries of the test"};
  for (int n : entries) lines.push_back(TwoDigits(n) + ":" + text + " " + std::to_string(n));
  WriteLines(program / file, lines);
}

void PickerTree::GameDats(const std::vector<int>& entries) const {
  for (const auto& file : fs::directory_iterator(Game("HH/GAMEDATS"))) fs::remove(file.path());
  for (int n : entries) WriteFile(Game("HH/GAMEDATS/GAME" + std::to_string(n) + ".DAT"), "game " + std::to_string(n));
  Describe("GAMEDATS.DES", entries, "game data");
}

void PickerTree::Defaults(const std::string& gameDat, const std::string& multi, const std::string& single,
                          const std::string& socket) const {
  WriteLines(program / "ZANTOLIX.SYS", {"defaults of the test", "#default_game_dat=" + gameDat,
                                        "#default_multimapcoll=" + multi, "#default_singlemisscoll=" + single,
                                        "#socket=" + socket, "#messages=on", "#stealth=off", "#compatability=off"});
}

std::string PickerTree::DefaultsFile() const { return ReadFile(program / "ZANTOLIX.SYS"); }

std::string PickerTree::WrittenDefaults(const std::string& gameDat, const std::string& multi, const std::string& single,
                                        const std::string& socket, bool messages, bool stealth, bool compatability) {
  auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
  return "#default_game_dat=" + gameDat + "\r\n#default_multimapcoll=" + multi +
         "\r\n#default_singlemisscoll=" + single + "\r\n#socket=" + socket + "\r\n#messages=" + onOff(messages) +
         "\r\n#stealth=" + onOff(stealth) + "\r\n#compatability=" + onOff(compatability) + "\r\n";
}

const std::vector<std::string> kThenGdi = {"wait 30", "key g"};

std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace test_support
