#pragma once
// The settings of ZANTOLIX.INI, one table for the launcher, which reads the file, and the setup, which
// writes it: each setting's name, the two words of a switch, and what the setup writes when the game
// folder does not show it. The standard library only, so that the launcher may include it beside the
// machine interface.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace inikeys {

enum class Key : uint8_t {
  Autostart,
  GameDrive,
  HarddiskPath,
  CdromPath,
  GdiPath,
  GdiMixName,
  NodPath,
  NodMixName,
  CovPath,
  CovMixName,
  MixFilesPath,
  SeparateSavegames,
  CompressSavegames,
  AutouseSingleCollection,
  SingleCollectionPath,
  CompressSingleMissions,
  AutouseMultiCollection,
  MultiCollectionPath,
  CompressMultiMaps,
  GameDatPath,
  CompressGameDats,
  AutouseGameDat,
  CompressGeneralMix,
};

struct Setting {
  Key key;
  std::string_view name;     // after the '#', in lower case (the launcher takes any case)
  std::string_view on, off;  // a switch's two words; empty for a setting of another kind
  // What the setup writes when the game folder does not show it: the value, or for a directory its
  // place below the game folder ("" the game folder itself; for the hard-disk version, none).
  std::string_view fallback;
};

// In the order the setup writes them, which is one the launcher can read: the drive before every
// path, the hard-disk version before the sides, which it needs, and each side's directory before the
// name of its general.mix.
inline constexpr std::array<Setting, 23> kSettings = {{
    {Key::Autostart, "autostart", "", "", "pick"},
    {Key::GameDrive, "harrowandhold_drive", "", "", "c"},
    {Key::HarddiskPath, "harddisk-version_path", "", "", ""},
    {Key::CdromPath, "cdrom-version_path", "", "", "\\HHCD"},
    {Key::GdiPath, "gdi_path", "", "", "\\SIDES\\GDI"},
    {Key::GdiMixName, "gdi_general.mix_name", "", "", "GENERAL"},
    {Key::NodPath, "nod_path", "", "", "\\SIDES\\NOD"},
    {Key::NodMixName, "nod_general.mix_name", "", "", "GENERAL"},
    {Key::CovPath, "cov_path", "", "", "\\SIDES\\COV"},
    {Key::CovMixName, "cov_general.mix_name", "", "", "GENERAL"},
    {Key::MixFilesPath, "mix-files_path", "", "", ""},
    {Key::SeparateSavegames, "seperate_savegames", "on", "off", "on"},
    {Key::CompressSavegames, "compress_savegames", "yes", "no", "no"},
    {Key::AutouseSingleCollection, "autouse_singleplayermission_collection", "", "", "pick"},
    {Key::SingleCollectionPath, "singleplayermission_collection_path", "", "", "\\SPCOLL"},
    {Key::CompressSingleMissions, "compress_singleplayermissions", "yes", "no", "no"},
    {Key::AutouseMultiCollection, "autouse_multiplayermap_collection", "", "", "pick"},
    {Key::MultiCollectionPath, "multiplayermap_collection_path", "", "", "\\MPCOLL"},
    {Key::CompressMultiMaps, "compress_multimaps", "yes", "no", "no"},
    {Key::GameDatPath, "game.dat_path", "", "", "\\GAMEDATS"},
    {Key::CompressGameDats, "compress_game.dats", "yes", "no", "no"},
    {Key::AutouseGameDat, "autouse_game.dat", "", "", "pick"},
    {Key::CompressGeneralMix, "compress_general.mix_files", "yes", "no", "no"},
}};

constexpr const Setting& SettingOf(Key key) { return kSettings[static_cast<size_t>(key)]; }

// The setting named `name` (after the '#', in lower case), if there is one.
constexpr std::optional<Key> FindKey(std::string_view name) {
  for (const Setting& setting : kSettings)
    if (setting.name == name) return setting.key;
  return std::nullopt;
}

// A switch's word for `on`.
constexpr std::string_view SwitchWord(Key key, bool on) { return on ? SettingOf(key).on : SettingOf(key).off; }

// Each setting at its own key's place, so that SettingOf may index the table.
constexpr bool InKeyOrder() {
  for (size_t i = 0; i < kSettings.size(); ++i)
    if (static_cast<size_t>(kSettings[i].key) != i) return false;
  return true;
}
static_assert(InKeyOrder(), "kSettings lists the settings in the order of Key");

}  // namespace inikeys
