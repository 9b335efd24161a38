#include "game_tree_fixture.h"

#include "support/session_fixture.h"

namespace test_support {

namespace {

void Touch(const fs::path& file, const std::string& bytes = "x") {
  fs::create_directories(file.parent_path());
  WriteFile(file, bytes);
}

}  // namespace

std::vector<std::string> DemoIniLines(char drive) {
  return {
      "#autostart=pick",
      std::string("#harrowandhold_drive=") + drive,
      "#harddisk-version_path=\\hh",
      "#cdrom-version_path=\\hhcd",
      "#gdi_path=\\hh\\gdi",
      "#gdi_general.mix_name=general",
      "#nod_path=\\hh\\nod",
      "#nod_general.mix_name=general",
      "#cov_path=\\hh\\cov",
      "#cov_general.mix_name=general",
      "#mix-files_path=\\hh",
      "#seperate_savegames=on",
      "#compress_savegames=yes",
      "#autouse_singleplayermission_collection=pick",
      "#singleplayermission_collection_path=\\hh\\single",
      "#compress_singleplayermissions=no",
      "#autouse_multiplayermap_collection=pick",
      "#multiplayermap_collection_path=\\hh\\multi",
      "#compress_multimaps=no",
      "#game.dat_path=\\hh\\gamedats",
      "#compress_game.dats=no",
      "#autouse_game.dat=pick",
      "#compress_general.mix_files=no",
  };
}

std::string SetIniValue(std::vector<std::string>& lines, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  for (std::string& existing : lines) {
    if (existing.compare(0, existing.find('='), key) == 0) {
      existing = line;
      return line;
    }
  }
  lines.push_back(line);
  return line;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines, std::string_view lineEnd) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + std::string(lineEnd);
  fs::create_directories(file.parent_path());
  WriteFile(file, bytes);
}

fs::path LayOutGameTree(const fs::path& root, char drive) {
  fs::path program = root / "ZANTOLIX";
  WriteLines(program / "ZANTOLIX.INI", DemoIniLines(drive));
  WriteLines(program / "ZANTOLIX.SYS", {"#default_game_dat=1", "#default_multimapcoll=2", "#default_singlemisscoll=0",
                                        "#socket=15", "#messages=on", "#stealth=off", "#compatability=off"});
  WriteLines(program / "GAMEDATS.DES", {"Game data files", "01:Harder units", "02:Cheap buildings"});
  WriteLines(program / "SINGLCOL.DES", {"Single-player mission collections", "01:First campaign"});
  WriteLines(program / "MULTICOL.DES", {"Multiplayer map collections", "01:Islands", "02:Deserts"});

  Touch(root / "HHCD" / "H&H.EXE");
  Touch(root / "HH" / "H&H.EXE");
  fs::create_directories(root / "HH" / "AUD1");
  for (const char* side : {"GDI", "NOD", "COV"}) Touch(root / "HH" / side / "GENERAL.MIX");
  Touch(root / "HH" / "GAMEDATS" / "GAME1.DAT");
  Touch(root / "HH" / "GAMEDATS" / "GAME2.ZIP");
  fs::create_directories(root / "HH" / "SINGLE" / "COLL1");
  fs::create_directories(root / "HH" / "MULTI" / "COLL1");
  fs::create_directories(root / "HH" / "MULTI" / "COLL2");
  return program;
}

}  // namespace test_support
