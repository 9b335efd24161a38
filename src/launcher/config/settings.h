// The program-wide record of settings and choices. Every field starts zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/fixed_text.h"

// Byte switch of the settings files: On for "on"/"yes", Off for "off"/"no". Readers test for On.
enum Toggle : uint8_t { On = 0, Off = 1 };

// Which installation of the game to run.
enum GameVersion : uint8_t { Pick = 0, CdRom = 1, HardDisk = 2 };

// "GDI", "NOD", "COV", "UNT", "MUL", "NOR", "HHM" or empty.
using GameTypeCode = Text<3>;

constexpr uint8_t kDescriptionSlots = 99;
constexpr const char* kVacantSlot = "!N/A!";

// 99 slots of text[49], numbered 1..99 (index 0 unused); a vacant slot holds "!N/A!".
struct DescriptionList {
  Text<49> slots[kDescriptionSlots + 1];
};

constexpr uint8_t ExitCodeAbort = 100;

struct LaunchSettingsRecord {
  // From ZANTOLIX.INI
  GameVersion version;
  char gameDrive;
  Text<80> harddiskDir;
  Text<80> cdromDir;
  Text<80> gdiDir;
  Text<12> gdiMixName;
  Text<80> nodDir;
  Text<12> nodMixName;
  Text<80> covDir;
  Text<12> covMixName;
  Text<80> mixFilesDir;
  Toggle separateSavegames;
  Toggle compressSavegames;
  uint8_t autouseSingleCollection;
  Text<6> singleCollection;
  Text<80> singleCollectionDir;
  Toggle compressSingleMissions;
  uint8_t autouseMultiCollection;
  Text<6> multiCollection;
  Text<80> multiCollectionDir;
  Toggle compressMultiMaps;
  Text<80> gameDatDir;
  Toggle compressGameDats;
  Text<6> autouseGameDat;
  Toggle compressGeneralMix;
  uint8_t noHarddiskVersion;

  // From the rest of start-up and the defaults file
  GameVersion startVersion;
  uint8_t covertAbsent;
  uint8_t moviesZipAbsent;
  Text<80> startDir;
  Text<80> gameDriveDir;
  DescriptionList gameDatDescriptions;
  Text<3> defaultGameDat;
  Text<3> defaultMultiCollection;
  Text<3> defaultSingleCollection;
  Text<5> socket;
  Toggle messages;
  Toggle stealth;
  Toggle compatability;

  // The running program
  GameTypeCode gameType;
  uint8_t backRequested;
  uint8_t exitRequested;
  uint8_t ipxPresent;
  char lastKey;
  uint8_t movieAnswer;
  uint8_t multiCollectionNumber;
  Text<6> savedGameDat;
  Text<3> savedMultiDefault;
  Text<3> entryDefaultGameDat;
  Text<3> entryDefaultSingleCollection;
  Text<3> entryDefaultMultiCollection;
  Text<39> multiCollectionLabel;

  // Menu screen state
  uint8_t currentItem;
  uint8_t drawnItem;
};

extern LaunchSettingsRecord LaunchSettings;

// Sets every field back to zero (the state at program start; tests start each case from it).
void ResetLaunchSettings();

// The number value of a collection or game-data number stored as text: its decimal value when the text
// is nothing but digits, else 0 (text that is not a number counts as 0).
uint32_t NumberValue(std::string_view text);

// The socket number as the game line and the defaults file take it: a field emptied with Backspace
// counts as 0, so that no empty word reaches the game or ZANTOLIX.SYS.
inline std::string_view SocketOrZero(const Text<5>& socket) { return socket.Empty() ? "0" : socket.View(); }
